#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QPointer>
#include <QString>

#include "libvandrel/common/vandrel.h"
#include "platform/FlagSet.h"

namespace salvent {

enum class TKelmaJobType {
  kjtConnect,
  kjtDisconnect,
  kjtSelectBoards,
  kjtLoadTable,
  kjtRefresh,
  kjtExecute,
  kjtCloseTable,
  kjtDelayedLoadTable,
  kjtExtData,
  kjtClearJobQueue,
  kjtCertInfo,
  kjtGoOffline,
};
using enum TKelmaJobType;

enum class TKelmaJobState { kjsNew, kjsExecuted, kjsCancelled };
using enum TKelmaJobState;

enum class TKelmaJobFlag {
  kjfEmergentRefresh,  ///< The tables that the transaction affects are refreshed without waiting for their turn.
  kjfNotWaitable,      ///< It shows no busy cursor.
  kjfSilent,
  kjfDoNotLog,
};
using enum TKelmaJobFlag;
using TKelmaJobFlags = FlagSet<TKelmaJobFlag>;

enum class TTableLoadType {
  tltLoad,
  tltInfoRequest,  ///< The table is closed as soon as it has been read.
  tltReload,
};
using enum TTableLoadType;

// The terminal's own result codes, beside those of the library.
inline constexpr TQELResult QEL_REJECTEDBYUSER = -100;
inline constexpr TQELResult QEL_CANCELLED = -102;

/// Names one opening of an engine table; 0 is none. The handle of an opening that is gone finds nothing.
using TTableHandle = std::int64_t;

class TKelmaJob;
using TKelmaJobPtr = std::shared_ptr<TKelmaJob>;

/// The completion of a job: `{this, [this](TKelmaJob& job) {…}}` or `{this, &TMyForm::JobDone}`. It runs on the main
/// thread, unless its receiver is gone by then.
class TKelmaJobDoneEvent {
public:
  TKelmaJobDoneEvent() = default;
  TKelmaJobDoneEvent(const QObject* receiver, std::function<void(TKelmaJob&)> handler)
      : fReceiver(receiver), fHandler(std::move(handler)) {}
  template <class Receiver, class Owner>
  TKelmaJobDoneEvent(Receiver* receiver, void (Owner::*method)(TKelmaJob&))
      : TKelmaJobDoneEvent(receiver, std::bind_front(method, receiver)) {}

  /// True also when the receiver is gone.
  explicit operator bool() const { return static_cast<bool>(fHandler); }
  const QObject* Receiver() const { return fReceiver; }
  void operator()(TKelmaJob& job) const {
    if (fReceiver) fHandler(job);
  }

private:
  QPointer<const QObject> fReceiver;
  std::function<void(TKelmaJob&)> fHandler;
};

/// A request to the engine, and later its outcome. From being queued until it is posted back, only the worker writes
/// it. To keep one beyond its completion, take `shared_from_this()`.
class TKelmaJob : public std::enable_shared_from_this<TKelmaJob> {
public:
  explicit TKelmaJob(TKelmaJobType type) : JobType(type) {}
  virtual ~TKelmaJob() = default;
  Q_DISABLE_COPY_MOVE(TKelmaJob)

  /// This job as the subclass that its type implies.
  template <class T>
  T& As() {
    return dynamic_cast<T&>(*this);
  }

  /// An empty text is replaced by the class; an empty source keeps the former one.
  void SetResult(bool success, TQELResult code, const QString& errorClass, const QString& text, const QString& source);
  void Failed(TQELResult code, const QString& errorClass, const QString& text, const QString& source);
  /// Has the job come back failed without being performed. Throws unless it is new.
  void Cancel(const QString& errorClass, const QString& text, bool silent);
  bool Cancelled() const { return JobState == kjsCancelled; }
  void TryAgain() { JobState = kjsNew; }
  bool OnDoneDead() const { return OnDone && !OnDone.Receiver(); }

  /// Copies a reply out of the library's memory.
  void SetKelmaData(const TQELMsg* reply);
  /// False when the reply is so long that more must follow.
  bool AllDataGot() const;
  /// Whether it loads or closes a table.
  bool IsTableJob() const;

  virtual QString GetJobTitle(bool translated) const;
  /// The brief form is for the status line, the other for reports.
  QString JobDetails(bool brief) const;
  /// The report of a failure, in five lines.
  QString ErrorDetails() const;
  /// The engine's message number in the text; 0 without one.
  int ErrorMsgCode() const;

  TKelmaJobType JobType;
  TKelmaJobState JobState = kjsNew;
  bool CanCancel = true;
  bool Silent = false;
  int SystemIndex = 0;
  QString ParamString;
  std::int64_t UserRef = 0;  ///< For the job's creator.
  TKelmaJobDoneEvent OnDone;

  bool Success = false;
  TQELResult ErrorCode = QEL_OK;  ///< The handle, after a connect or a load that succeeded.
  QString ErrorClass;             ///< The title of a failure.
  QString ErrorMsg;               ///< The full text of a failure, or the engine's answer.
  QString ErrorSource;
  std::optional<QByteArray> KelmaData;  ///< The reply, without its length.
  std::uint32_t KavrPacketSize = 0;     ///< The transport's packet size; 0 when it is unknown.
  std::uint32_t KavrDataSize = 0;       ///< The bytes that the transport received.
  std::int64_t KavrExecTime = 0;        ///< Microseconds spent in the library.
};

}  // namespace salvent
