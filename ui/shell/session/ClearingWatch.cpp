#include "ui/shell/session/ClearingWatch.h"

#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "foundation/messages/PostMessage.h"
#include "foundation/translation/WordForms.h"
#include "foundation/utils/Utils.h"
#include "settings/Edition.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/dialogs/ServerInfoDialog.h"
#include "ui/shell/session/SessionFlow.h"

namespace salvent {

TClearingWatch::TClearingWatch(TfmBaseMain& main) : TShellModule(main) {}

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
  if (state != kcsDisconnected) return;
  const bool byError = !(job && job->JobType == kjtDisconnect);
  if (!byError || UlmarManager().State() != kcsConnected) return;

  // A link that broke by itself comes without a job: the client's last error tells why.
  auto report = std::make_shared<TKelmaJob>(job ? job->JobType : kjtConnect);
  if (job) {
    report->SetResult(job->Success, job->ErrorCode, NotConnectedText(), job->ErrorMsg, job->ErrorSource);
  } else {
    report->SetResult(false, QEL_CONNBROKEN, NotConnectedText(), sender.ErrorMessage(), sender.ID());
  }
  PostMessage(this, [this, report] { NoSecondaryConnection(report); });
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
