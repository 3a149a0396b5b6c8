#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/model/KelmaFwd.h"
#include "store/VynFwd.h"

namespace salvent {

enum class TUpdateReason { urInsert, urUpdate };
using enum TUpdateReason;

/// At umBefore the row holds its new values and may be written, but isn't yet added or posted. A row restored from the
/// cache is told once, with umCache.
enum class TUpdateMoment { umBefore, umAfter, umCache };
using enum TUpdateMoment;

/// Watches the rows of an engine table as they arrive, and has a say in whether the table is refreshed.
class IMessageObserver {
public:
  virtual ~IMessageObserver() = default;

  /// `changedFields` joins the change indexes of the fields that the row carried.
  virtual void Updated(TKelmaMessage* sender, TVynRecord* row, TUpdateReason reason, TUpdateMoment moment,
                       std::uint32_t changedFields) = 0;
  /// Whether the opening with the handle `tag` is still wanted.
  virtual bool Refresh(TKelmaMessage* sender, std::int64_t tag) = 0;
};

using TUpdateEvent = std::function<void(TKelmaMessage* sender, TVynRecord* row, TUpdateReason reason,
                                        TUpdateMoment moment, std::uint32_t changedFields)>;
using TRefreshEvent = std::function<bool(TKelmaMessage* sender, std::int64_t tag)>;

/// An observer made of functions, either of which may be empty.
class TMessageObserver final : public IMessageObserver {
public:
  TMessageObserver(TUpdateEvent onUpdate, TRefreshEvent onRefresh)
      : fOnUpdate(std::move(onUpdate)), fOnRefresh(std::move(onRefresh)) {}
  TMessageObserver(TUpdateEvent onUpdate, bool autoRefresh)
      : fOnUpdate(std::move(onUpdate)), fAutoRefresh(autoRefresh) {}

  void Updated(TKelmaMessage* sender, TVynRecord* row, TUpdateReason reason, TUpdateMoment moment,
               std::uint32_t changedFields) override {
    if (fOnUpdate) fOnUpdate(sender, row, reason, moment, changedFields);
  }
  bool Refresh(TKelmaMessage* sender, std::int64_t tag) override {
    return fOnRefresh ? fOnRefresh(sender, tag) : fAutoRefresh;
  }

private:
  TUpdateEvent fOnUpdate;
  TRefreshEvent fOnRefresh;
  bool fAutoRefresh = true;
};

}  // namespace salvent
