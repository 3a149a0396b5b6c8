#include "ui/shell/session/ClearingWatch.h"

#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "foundation/messages/PostMessage.h"
#include "foundation/translation/WordForms.h"
#include "foundation/utils/Utils.h"
#include "platform/Clock.h"
#include "settings/Edition.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/dialogs/ServerInfoDialog.h"
#include "ui/shell/session/SessionFlow.h"
#include "ui/shell/signals/SignalCommands.h"

namespace salvent {
namespace {

/// How long a lost clearing session goes before its signal calls again.
constexpr std::uint32_t FailureRepeatMs = 10 * 60 * 1000;

}  // namespace

TClearingWatch::TClearingWatch(TfmBaseMain& main) : TShellModule(main) {
  // Each is offered by its signal alone.
  const auto signal = [this](const char* name, const char* caption) {
    return Browse(name,
                  {.caption = caption,
                   .category = "Session",
                   .image = imgServerFailure,
                   .onUpdate =
                       [this](TAction& action) {
                         const auto& signal = static_cast<TVynBrowseAction&>(action);
                         action.setEnabled(Main.Module<TSignalCommands>().Signals().Item(signal) != nullptr);
                       },
                   .onExecute = [](const PVynContext&) { ShowConnectionInfo(UlmarManager().Secondary()); }},
                  {.table = "BCMESSAGES"});
  };
  SecondaryFailure = signal("SecondaryFailure", "Error connecting to Clearing System");
  SecondaryUnavail = signal("SecondaryUnavail", "Clearing System temporarily  unavailable");
}

void TClearingWatch::FormCreate() {
  TQelClient& secondary = UlmarManager().Secondary();
  TSessionFlow& flow = Main.Module<TSessionFlow>();
  secondary.OnJobDone = [this](TQelClient& sender, TKelmaJob& job) { OnSecondaryJobDone(sender, job); };
  secondary.OnStateChanged = [this](TQelClient& sender, TKelmaClientState state, TKelmaJob* job) {
    OnSecondaryStateChanged(sender, state, job);
  };
  secondary.OnProblems = [this](TQelClient& sender) { ColorizeSysTime(sender, *Main.SecondaryState); };
  secondary.OnTableOverflow = [&flow](TKelmaMessage* table) { flow.OnKelmaTableOverflow(table); };
  secondary.OnSessionUIDChange = [this](TQelClient& sender) { Main.OnKelmaSessionUIDChange(sender); };
  secondary.OnCanConnect = [this](TQelClient& sender) { return OnSecondaryCanConnect(sender); };
  On(Main.SecondaryState, &TStatusPanel::DoubleClicked, [this] {
    if (Main.Session.Opened) ShowConnectionInfo(UlmarManager().Secondary());
  });
}

void TClearingWatch::TradeEngineReady() {
  fCertificateAccepted.reset();
}

QString TClearingWatch::NotConnectedText() const {
  const TQelClient& secondary = UlmarManager().Secondary();
  return Format(Genderize(TranslateQELConst("ClearingNotConnected"), secondary.NameGender()), secondary.Name());
}

void TClearingWatch::OnSecondaryJobDone(TQelClient& sender, TKelmaJob& job) {
  const bool shown = job.JobType == kjtLoadTable || job.JobType == kjtExecute ||
                     (job.JobType == kjtRefresh && sender.State() == kcsConnected);
  if (shown) Main.Module<TSessionFlow>().OnKelmaJobDone(sender, job);
}

void TClearingWatch::OnSecondaryStateChanged(TQelClient& sender, TKelmaClientState state, TKelmaJob* job) {
  ColorizeSysTime(sender, *Main.SecondaryState);
  if (state == kcsConnected) {
    TSignalManager& signals = Main.Module<TSignalCommands>().Signals();
    signals.DeleteEvent(*SecondaryUnavail);
    signals.DeleteEvent(*SecondaryFailure);
  }
  if (state != kcsDisconnected) return;
  const bool byError = !(job && job->JobType == kjtDisconnect);
  if (!byError || UlmarManager().State() != kcsConnected) return;
  // A connection that failed makes the client's error fatal once its job is done, after this report.
  SignalSecondaryLoss(sender.FatalError() || (job && job->JobType == kjtConnect && !job->Success));

  // A link that broke by itself comes without a job: the client's last error tells why.
  auto report = std::make_shared<TKelmaJob>(job ? job->JobType : kjtConnect);
  if (job) {
    report->SetResult(job->Success, job->ErrorCode, NotConnectedText(), job->ErrorMsg, job->ErrorSource);
  } else {
    report->SetResult(false, QEL_CONNBROKEN, NotConnectedText(), sender.ErrorMessage(), sender.ID());
  }
  PostMessage(this, [this, report] { NoSecondaryConnection(report); });
}

void TClearingWatch::SignalSecondaryLoss(bool fatal) {
  TSignalManager& signals = Main.Module<TSignalCommands>().Signals();
  TVynBrowseAction& shown = fatal ? *SecondaryFailure : *SecondaryUnavail;
  signals.DeleteEvent(fatal ? *SecondaryUnavail : *SecondaryFailure);
  const auto now = static_cast<std::uint32_t>(TickCount());
  if (signals.AppendEvent(shown, csJustText, nullptr, -1, spAfter, true)) SecondaryFailureTime = now;
  // The loss signals once; forgotten, it signals anew.
  if (now - SecondaryFailureTime > FailureRepeatMs) {
    signals.RemoveEvent(shown, nullptr, true);
    SecondaryFailureTime = now;
  }
  signals.SignalEvent(shown, nullptr, false);
}

bool TClearingWatch::OnSecondaryCanConnect(TQelClient& sender) {
  // The clearing session reconnects by itself, and the user is asked about its certificate once a logon.
  const TKelmaChannelStatus channel = sender.ChannelStatus();
  const bool doubtful = channel == kchCertError || channel == kchCertRevoked || channel == kchCertExpired;
  if (!doubtful) return true;
  if (!fCertificateAccepted) fCertificateAccepted = ConfirmBridgeConnection(sender);
  return *fCertificateAccepted;
}

void TClearingWatch::SessionOpened() {
  const TUlmarManager& manager = UlmarManager();
  if (!manager.MultiConnectRequired()) return;
  if (!MultiConnectSupport || !manager.IsSecondaryConfigured() || manager.Secondary().FatalError()) {
    PostMessage(this, [this] { NoSecondaryConnection(nullptr); });
  }
}

void TClearingWatch::KelmaSessionOnline(bool online, bool /*byError*/) {
  if (!online) fNoSecondaryFired = false;
}

void TClearingWatch::HalfSecondTimer(unsigned /*tick*/) {
  Main.SecondaryState->setVisible(UlmarManager().MultiConnected());
}

void TClearingWatch::NoSecondaryConnection(const TKelmaJobPtr& job) {
  if (!Main.Session.Opened || std::exchange(fNoSecondaryFired, true)) return;
  if (job) return Main.Module<TSessionFlow>().DisplayJobError(*job);

  const TUlmarManager& manager = UlmarManager();
  QString reason;
  if (!MultiConnectSupport) {
    reason = TranslateQELConst("ClearingNotSupported");
  } else if (manager.IsSecondaryConfigured()) {
    reason = manager.Secondary().ErrorMessage();
  } else {
    reason = TranslateQELConst("ClearingNotConfigured");
  }
  MessageDlg(&Main, NotConnectedText(), mtError, {mrClose}, {.contentText = reason});
}

}  // namespace salvent
