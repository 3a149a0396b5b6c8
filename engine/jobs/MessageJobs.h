#pragma once

#include <vector>

#include <QStringList>

#include "engine/jobs/KelmaJob.h"
#include "engine/model/KelmaFwd.h"
#include "store/criteria/VynParams.h"
#include "store/model/VynPointer.h"

namespace salvent {

/// Parameters passed for the length of a call, or none: a list, a pointer to one, or null.
class TParamsRef {
public:
  TParamsRef(const TVynParams* params = nullptr) : fParams(params) {}
  TParamsRef(const TVynParams& params) : fParams(&params) {}

  operator const TVynParams*() const { return fParams; }

private:
  const TVynParams* fParams;
};

/// A job about one table or transaction. It copies what the worker needs, as the model belongs to the main thread.
class TKelmaParamedJob : public TKelmaJob {
public:
  /// The job's own copy; null when there were none.
  const TVynParams* Params() const { return fParams ? &*fParams : nullptr; }
  const QString& TableCaption() const { return fCaption; }
  QString GetJobTitle(bool translated) const override;

  TKelmaMessage* const KelmaMsg;  ///< Null for a transaction that the interface doesn't know.
  const QString MessageName;      ///< As the engine knows it.

protected:
  TKelmaParamedJob(TKelmaJobType type, TKelmaMessage& message, const TVynParams* params);
  TKelmaParamedJob(TKelmaJobType type, const QString& name, const TVynParams* params);

private:
  QString fCaption;
  std::optional<TVynParams> fParams;
};

/// Opens a table and brings its first rows.
class TKelmaLoadTableJob final : public TKelmaParamedJob {
public:
  TKelmaLoadTableJob(TKelmaMessage& table, const TVynParams* params, bool complete, TTableLoadType loadType);

  /// Has the job only pass through the worker's queue, behind the loads that it waits for.
  void DelayLoad(bool waitForExternalLookup);

  const bool Updateable;
  const bool Complete;      ///< The whole table is asked for in one reply.
  const bool CompleteWait;  ///< Nothing else may run until the table is whole.
  const bool CloseOnExit;   ///< Its handle is left out of snapshots.
  const TTableLoadType LoadType;
  bool InfoRequest = false;
  bool WaitForExternalLookup = false;
  bool TEAccessed = false;  ///< False when the request was answered without asking the engine.
  bool JoinedLoad = false;  ///< It waits on a load of the same table that is under way.
  TTableHandle ViewId = 0;
  std::uint32_t JobUID = 0;  ///< The worker's number of a load whose reply was partial.
};

/// One line of the answer to a transaction.
struct TKelmaExecuteReply {
  explicit TKelmaExecuteReply(const TQELTransReply& reply);

  /// Empty when there is none of exactly this name.
  QString GetParam(const QString& name) const;

  TQELResult ErrCode;
  int MsgCode;
  QString MsgText;
  QStringList Params;  ///< name=value
};

/// Runs a transaction.
class TKelmaExecuteJob : public TKelmaParamedJob {
public:
  TKelmaExecuteJob(TKelmaMessage& transaction, const TVynParams* params, TKelmaJobFlags flags);
  /// For a transaction without a description.
  TKelmaExecuteJob(const QString& name, const TVynParams* params, TKelmaJobFlags flags);

  int ReplyCount() const { return static_cast<int>(Replies.size()); }
  bool HasReply() const { return !Replies.empty(); }
  /// Throws EListError outside the list.
  const TKelmaExecuteReply& Reply(int index = 0) const;

  /// Null when the transaction wasn't logged, or its row is gone.
  TVynRecord* TransLogRow() const;
  void SetTransLogRow(const TVynRecord& row);

  const TKelmaJobFlags Flags;
  const bool MultiReply;  ///< The answer is asked for as `Replies` too.
  /// The request left, and the link was lost before its answer came: it may have run. Such a job has failed, but only
  /// the exchange's tables can tell whether the transaction did.
  bool OutcomeUnknown = false;
  std::vector<TKelmaExecuteReply> Replies;

private:
  TVynPointer<TVynTable> fTransLog;
  std::uint32_t fTransLogRowID = 0;
};

/// Tells the engine that the terminal is alive.
class TKelmaHeartbeatJob final : public TKelmaExecuteJob {
public:
  static constexpr char Transaction[] = "USER_HEARTBEAT";

  TKelmaHeartbeatJob() : TKelmaExecuteJob(Transaction, nullptr, {kjfNotWaitable, kjfSilent}) {}
};

}  // namespace salvent
