#pragma once

#include <array>
#include <cstdint>

#include "engine/jobs/KelmaJob.h"
#include "platform/Variant.h"

namespace salvent {

class TKelmaLoadTableJob;

/// Asks the engine for the lowest and highest price that an order for a security may carry, and reads the answer. An
/// identical question within a second is not sent again.
class TPriceMoveLimit {
public:
  /// Null for a term that the transaction lacks. Sends nothing, and calls nothing back, when the same question was
  /// sent less than a second ago: its answer serves.
  void Query(const Variant& secBoard, const Variant& secCode, const Variant& settleCode, const Variant& discount,
             const Variant& repoTerm, const Variant& openRepo, const Variant& benchmark, TKelmaJobDoneEvent onDone,
             std::int64_t tag);
  /// Reads the answer of the job that Query() sent; both limits are Null when it has none.
  void Get(const TKelmaLoadTableJob* job);

  Variant Upper;
  Variant Lower;

private:
  static constexpr std::int64_t RepeatInterval = 1000;

  std::array<Variant, 7> fQuery;
  std::uint32_t fLastQueryTime = 0;
};

}  // namespace salvent
