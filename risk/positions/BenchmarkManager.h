#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include <QString>

#include "engine/jobs/KelmaJob.h"
#include "risk/calculator/orders/Order.h"
#include "risk/positions/InfoRequest.h"
#include "store/VynFwd.h"

namespace salvent {

class TUlmarManager;
class TVynParams;

/// What the engine works out for a floating-rate repo order.
struct TBenchmarkReply {
  TBenchmarkPoints BenchmarkPoints;
  TPaymentPoints PaymentPoints;
  TOpenRepoInfo OpenRepoInfo;
};

/// Asks the engine's request table REPOORDER_PARAMS for the benchmark fixings, interim payments and open-repo figures
/// of a floating-rate repo order that the caller describes by its parameters. Main thread only.
class TBenchmarkManager {
public:
  TBenchmarkManager() = delete;

  static constexpr char TableName[] = "REPOORDER_PARAMS";

  static bool CanQueryBenchmark(const TUlmarManager& manager) { return BenchmarkTable(manager) != nullptr; }
  /// The request table of the main store; null when the engine has none.
  static TVynTable* BenchmarkTable(const TUlmarManager& manager);

  /// Empties the request table, so that it holds the rows of this reply alone, and asks the engine. Returns the
  /// request's reference; empty when there is no request table and nothing was sent.
  static QString SendBenchmarkRequest(TUlmarManager& manager, TVynParams params, TKelmaJobDoneEvent done,
                                      std::int64_t userRef = 0);
  /// What a finished request brought: none when the job failed or the engine gave no rows. Throws NameNotFound when
  /// the table lacks a column that every reply has.
  static std::optional<TBenchmarkReply> HandleBenchmarkReply(const TUlmarManager& manager, const TKelmaJob& job);
  /// The rows of one reference, in key order, with their days counted from the session date. None without rows.
  static std::optional<TBenchmarkReply> ReadBenchmarkReply(const TVynTable& table, const QString& reference,
                                                           TDateTime sessionDate);
  /// Sends a request and waits for its reply while the main thread's other handlers run. None when it doesn't come
  /// in time or the session drops; the reply's errors are thrown from here.
  static std::optional<TBenchmarkReply> QueryBenchmark(TUlmarManager& manager, const TVynParams& params,
                                                       std::chrono::milliseconds timeout = InfoRequestTimeout);

  /// The reference of a request made at `ticks`, the tick count in milliseconds, as decimal text: the engine reads
  /// it so. A request in the same millisecond as the one before, or earlier, takes the count after that one's.
  static QString NewReference(std::uint32_t ticks);
};

}  // namespace salvent
