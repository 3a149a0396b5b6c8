#include "edition/negdeals/OtctResponseManager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "market/rules/Boards.h"
#include "store/tables/VynTable.h"
#include "ui/toolkit/forms/Handlers.h"

namespace salvent {
namespace {

constexpr TText OtcNegdealRejected{"OtcNegdealRejected",
                                   "The central counterparty has rejected negotiated deal #%s, as it does a deal whose "
                                   "price is too far from the market's. Check the price and enter the deal again."};

/// The exchange's code of a deal sent over the counter, which the central counterparty is still to answer.
constexpr int SentOverTheCounter = 123;
constexpr std::chrono::milliseconds CheckInterval{50};

bool IsNegdealTransaction(QString name) {
  if (name.startsWith("OPR_")) name.remove(0, 4);
  return name == "NEGDEAL" || name == "NEGDEAL_SWAP";
}

/// The number of the deal that the job has sent over the counter; empty for any other job.
QString DealSentOverTheCounter(TKelmaJob& job) {
  auto* execute = dynamic_cast<TKelmaExecuteJob*>(&job);
  if (!execute || !job.Success || !IsNegdealTransaction(execute->MessageName) || !execute->HasReply()) return {};
  const TVynParams* params = execute->Params();
  if (!params || !IsOTCT(VarToStr(params->Get("SECBOARD")))) return {};
  const TKelmaExecuteReply& reply = execute->Reply();
  return reply.MsgCode == SentOverTheCounter ? reply.GetParam("ON").trimmed() : QString();
}

}  // namespace

TOtctResponseManager& TOtctResponseManager::Instance() {
  // It lives as long as the application, as do the dialogs whose jobs it holds.
  static QPointer<TOtctResponseManager> instance;
  if (!instance) instance = new TOtctResponseManager();
  return *instance;
}

TOtctResponseManager::TOtctResponseManager() : QObject(QCoreApplication::instance()) {
  fTimer.setInterval(CheckInterval);
  Connect(&fTimer, &QTimer::timeout, this, [this] { Check(); });
}

bool TOtctResponseManager::Handle(TKelmaJob& job) {
  if (&job == fDelivering) return false;
  const QString dealNo = DealSentOverTheCounter(job);
  if (dealNo.isEmpty()) return false;
  fFollowed.push_back({job.shared_from_this(), dealNo, QDeadlineTimer(Timeout)});
  fTimer.start();
  return true;
}

void TOtctResponseManager::Check() {
  const TUlmarManager* manager = TUlmarManager::Instance();
  const bool connected = manager && manager->State() == kcsConnected;
  const TVynTable* deals = manager ? manager->Store().Tables().Find("NEGDEALS") : nullptr;
  std::vector<TFollowed> due;
  std::erase_if(fFollowed, [&](TFollowed& followed) {
    const TVynRecord* deal = deals ? deals->Records().Find({followed.dealNo.toLongLong()}) : nullptr;
    const QChar status = deal ? deal->AsChar("STATUS") : QChar();
    const bool answered = status == u'M' || status == u'R' || status == u'W';
    // Without the link nothing more is heard of the deal; the dialog learns what the job said.
    if (!connected || answered || followed.deadline.hasExpired()) {
      if (status == u'R') {
        followed.job->Failed(QEL_TSREJECTED, followed.job->ErrorClass, OtcNegdealRejected(followed.dealNo), {});
      }
      due.push_back(std::move(followed));
      return true;
    }
    return false;
  });
  if (fFollowed.empty()) fTimer.stop();
  // One completion that fails keeps none of the others from being called.
  for (const TFollowed& followed : due) Guarded([&] { Deliver(*followed.job); });
}

void TOtctResponseManager::Deliver(TKelmaJob& job) {
  const TKelmaJob* previous = std::exchange(fDelivering, &job);
  const auto restore = qScopeGuard([this, previous] { fDelivering = previous; });
  job.OnDone(job);
}

}  // namespace salvent
