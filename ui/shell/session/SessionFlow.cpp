#include "ui/shell/session/SessionFlow.h"

#include <QFileInfo>

#include "engine/UlmarManager.h"
#include "engine/jobs/ConnectJob.h"
#include "engine/jobs/MessageJobs.h"
#include "engine/library/UlmarBridge.h"
#include "foundation/messages/PostMessage.h"
#include "foundation/translation/Texts.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "settings/storage/NamedStorages.h"
#include "settings/valuesets/ValueSets.h"
#include "store/model/VynStore.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/access/BrokerRefs.h"
#include "ui/shell/dialogs/LogonDialog.h"
#include "ui/shell/dialogs/ServerInfoDialog.h"
#include "ui/shell/passwords/PasswordCommands.h"
#include "ui/shell/plugins/UICustomizer.h"
#include "ui/shell/session/Connecting.h"
#include "ui/shell/status/StatusPanel.h"
#include "ui/toolkit/forms/Application.h"

namespace salvent {
namespace {

constexpr TText ShowLogButton{"ShowLogButton", "Show Log..."};
constexpr TText PwdChangeNow{"PwdChangeNow", "Change Password Now..."};
constexpr TText PwdChangeLater{"PwdChangeLater", "Later"};
constexpr TText LoadTableError{"LoadTableError", "Error loading table \"%s\" for \"%s\" security"};
constexpr TText SecNotFoundError{"SecNotFoundError", "Probably, security has expired."};
constexpr TText MissingLibraryHint{
    "MissingLibraryHint",
    "The terminal looks for \"%s\" in \"%s\", and can't reach the exchange without this part of it. Install the "
    "terminal again, or ask your administrator to, then log in again."};
constexpr TText DirectLibraryHint{
    "DirectLibraryHint",
    "The connection profile \"%s\" in \"%s\" names no gateway server, so the terminal looked for the library of a "
    "direct connection, \"%s\", in \"%s\". This terminal connects through a gateway, with the library in \"%s\". Give "
    "the profile a gateway in Preferences, or ask your administrator for the connection settings, then log in again."};
constexpr TText UntrustedCertificate{"UntrustedCertificate", "The server's certificate is not trusted"};
constexpr TText UntrustedCertificateHint{
    "UntrustedCertificateHint",
    "The terminal did not connect, as it can't confirm that the server is the one it should be. Ask your administrator "
    "to install the certificate of the authority that signed the server's on this computer, then log in again."};
constexpr TText TableLowMemCaption{"TableLowMemCaption", "Number of records in the \"%s\" table reached the limit"};
constexpr TText TableLowMemDescrip{"TableLowMemDescrip",
                                   "Obsolete records will be replaced with new ones as long as possible. Then addition "
                                   "of the new records will be stopped."};
constexpr TText TableOverflowCaption{"TableOverflowCaption", "'%s' table overflow"};
constexpr TText TableOverflowDescrip{"TableOverflowDescrip",
                                     "Number of records exceeded %d. New records can not be added, but existing ones "
                                     "will be updated."};
constexpr TText InvalidUserTypeMain{"InvalidUserTypeMain", "Unable to recognize user role"};
constexpr TText InvalidUserTypeText{"InvalidUserTypeText",
                                    "User ID: %s\nFirm ID: %s\nUser type: 0x%s\nFirm type: 0x%s\nEngine role: %s"};
constexpr TText NotSuppUserTypeMain{"NotSuppUserTypeMain", "User role is not supported by %s"};
constexpr TText NotSuppUserTypeText{"NotSuppUserTypeText",
                                    "You're trying to logon as a \"%s\" while this version of the terminal supports "
                                    "only the following roles: %s"};
constexpr TText ServerUnavailText{"ServerUnavailText", "Server unavailable at %s"};
constexpr TText ServerUnavailFoot{"ServerUnavailFoot",
                                  "Perhaps, trading session has ended or network problems caused connection with the "
                                  "server to break."};
constexpr TText ServerUnavailMain{"ServerUnavailMain", "Would you like to save windows opened so far?"};

constexpr TQELResult QEL_QUITREQUESTED = -101;
constexpr TQELResult QEL_NOTSUPPORTED = -34;
constexpr TQELResult QEL_LIBRARYERROR = -16;
constexpr TQELResult QEL_ENGINEERROR = -8;
constexpr std::int64_t RefreshErrorPauseMs = 60000;
constexpr TModalResult mrKeep = mrYes;
constexpr TModalResult mrDiscard = mrNo;

bool IsInsignificant(const TKelmaJob& job) {
  if (job.JobType != kjtExecute) return false;
  const QString& name = static_cast<const TKelmaParamedJob&>(job).MessageName;
  return SameText(name, u"CHANGE_LANGUAGE") || SameText(name, u"USER_HEARTBEAT");
}

bool IsBadSecurityCode(const TKelmaJob& job) {
  const int code = job.ErrorMsgCode();
  return code == 76 || code == 305;
}

/// The security that a failed load names after its last colon, board and code apart.
QString SecurityCodeOf(const TKelmaJob& job, bool singleBoard) {
  const qsizetype colon = job.ErrorMsg.lastIndexOf(':');
  if (colon < 0) return {};
  QString code = job.ErrorMsg.mid(colon + 1).trimmed();
  if (code.startsWith('0') || code.startsWith('1')) code.remove(0, 1);
  if (code.size() > 4) {
    if (singleBoard) {
      code.remove(0, 4);
    } else {
      code.insert(4, ' ');
    }
  }
  return code;
}

/// The failed table load, when the engine refused it for a security that it doesn't know.
const TKelmaLoadTableJob* BadSecurityLoad(const TKelmaJob& job) {
  if (job.JobType != kjtLoadTable || job.ErrorCode != QEL_ENGINEERROR || !IsBadSecurityCode(job)) return nullptr;
  const auto& load = static_cast<const TKelmaLoadTableJob&>(job);
  return load.KelmaMsg ? &load : nullptr;
}

/// Which file was looked for where, and, for a profile that names no gateway, what its settings lack.
QString MissingLibraryText(const TKelmaJob& job) {
  const auto* connect = dynamic_cast<const TKelmaConnectJob*>(&job);
  const bool offline = connect && !GetParam(connect->ConnectParams, "OfflinePath").isEmpty();
  const QFileInfo file(QELLibraryPath(connect ? connect->DllKind : dllBridge, offline));
  const QString folder = file.path() + '/';
  if (!connect || connect->DllKind != dllLocal || offline) return MissingLibraryHint(file.fileName(), folder);
  const QString gateway = QFileInfo(QELLibraryPath(dllBridge, false)).path() + '/';
  return DirectLibraryHint(Settings().Globals().Connections().Current().Name, Settings().Globals().FullName(),
                           file.fileName(), folder, gateway);
}

QString BeforeBlankLine(const QString& text) {
  const qsizetype blank = text.indexOf("\r\n\r\n");
  return blank < 0 ? text : text.left(blank);
}

}  // namespace

TSessionFlow::TSessionFlow(TfmBaseMain& main) : TShellModule(main) {}

void TSessionFlow::FormCreate() {
  TQelClient& principal = UlmarManager().Principal();
  principal.OnStateChanged = [this](TQelClient& sender, TKelmaClientState state, TKelmaJob* job) {
    OnKelmaStateChanged(sender, state, job);
  };
  principal.OnJobDone = [this](TQelClient& sender, TKelmaJob& job) { OnKelmaJobDone(sender, job); };
  principal.OnStoreReset = [this](TQelClient&, TVynStore& store) { Main.OnKelmaStoreReset(store); };
  principal.OnStoreCreate = [this](TQelClient&, TVynStore& store) { Main.OnKelmaStoreCreate(store); };
  principal.OnUserTypeKnown = [this](TQelClient&) { Main.InitializationDone(imUserTypeKnown); };
  principal.OnProblems = [this](TQelClient& sender) { ColorizeSysTime(sender, *Main.SysTime); };
  principal.OnSessionUIDChange = [this](TQelClient& sender) { Main.OnKelmaSessionUIDChange(sender); };
  principal.OnCanConnect = [](TQelClient& sender) { return ConfirmBridgeConnection(sender); };
  principal.OnTableOverflow = [this](TKelmaMessage* table) { OnKelmaTableOverflow(table); };
}

void TSessionFlow::OnKelmaTableOverflow(const TKelmaMessage* table) {
  // The table is looked up again when the message comes: the interface may be gone by then.
  PostMessage(this, [this, name = table->Name, overflow = table->Flags.Has(kmfOverflow)] {
    ShowTableOverflow(name, overflow);
  });
}

// States.

void TSessionFlow::OnKelmaStateChanged(TQelClient& sender, TKelmaClientState state, TKelmaJob* job) {
  TSessionState& session = Main.Session;
  Main.UpdateStatusText({});
  ColorizeSysTime(sender, *Main.SysTime);
  switch (state) {
    case kcsConnecting:
    case kcsLoadingMetadata:
    case kcsRestoringSeqNums:
    case kcsDisconnecting: Main.SetInitState(isInitializing); break;

    case kcsConnected:
      if (session.QuitPending) UlmarManager().Disconnect();
      Main.GlobalParams.Put("FIRMID", sender.FirmID());
      Main.GlobalParams.Put("USERID", sender.UserID());
      Main.KelmaSessionOnline(true, false);
      break;

    case kcsDisconnected: {
      const bool byError = !(job && job->JobType == kjtDisconnect);
      Main.SetInitState(isNone);
      Main.KelmaSessionOnline(false, byError);
      if (session.Opened) {
        session.Opened = false;
        if (byError && !session.QuitPending && PreserveOpenedTables(job) != mrDiscard) {
          session.OfflineMode = true;
          CancelModalForms(session.Good, false);
          Main.ModifyMainFormCaption(true);
        } else {
          CloseKelmaSession(byError);
        }
        session.Good = false;
      } else {
        Main.ValueSets().Clear();
        if (session.QuitPending) {
          fAppClosed = true;
        } else {
          CancelModalForms(false, true);
        }
        CloseKelmaConnection();
      }
      break;
    }
  }
}

// Jobs.

void TSessionFlow::OnKelmaJobDone(TQelClient& sender, TKelmaJob& job) {
  TSessionState& session = Main.Session;
  if (job.Success && !session.QuitPending) {
    switch (job.JobType) {
      case kjtConnect:
        if (PasswordExpires(job.As<TKelmaConnectJob>())) {
          Main.Module<TConnecting>().Disconnect();
          fRelogonPending = true;
        } else {
          Main.TradeEngineReady();
        }
        break;
      case kjtSelectBoards: Main.InitializationDone(imBoardsSelected); break;
      case kjtLoadTable: {
        const auto& load = job.As<TKelmaLoadTableJob>();
        if (load.TEAccessed && load.KelmaMsg && load.KelmaMsg->Flags.Has(kmfLookup)) session.ChildrenUpdate = true;
        break;
      }
      default: break;
    }
  } else if (!job.Success && !session.QuitPending) {
    ReportJobFailure(sender, job);
  }

  if (job.JobType == kjtDisconnect) {
    Settings().SetUserID({});
    if (session.QuitPending) {
      CloseMainWindow();
    } else if (fRelogonPending) {
      Main.ShowLogonDialog();
    }
    fRelogonPending = false;
  } else if (&sender == &UlmarManager().Principal() && fAppClosed) {
    CloseMainWindow();
  }
}

void TSessionFlow::ReportJobFailure(TQelClient& sender, TKelmaJob& job) {
  TSessionState& session = Main.Session;
  if (job.ErrorCode == QEL_QUITREQUESTED) session.QuitPending = true;
  if (&sender == &UlmarManager().Principal() && session.InitState != isInitialized && !session.OfflineMode &&
      !IsInsignificant(job)) {
    Main.Module<TConnecting>().Disconnect();
  }

  const bool refresh = job.JobType == kjtRefresh;
  const bool shown =
      !fAbnormalTerminationJob && job.ErrorCode != QEL_REJECTEDBYUSER && job.ErrorCode != QEL_QUITREQUESTED &&
      (!refresh || (!fDisplayingRefreshError && TickCount() - session.LastRefreshErrorTime > RefreshErrorPauseMs));
  if (!shown) return;
  if (job.JobType == kjtLoadTable) {
    if (const TTableHandle view = job.As<TKelmaLoadTableJob>().ViewId) Main.MDIManager().FailViews(view);
  }
  fDisplayingRefreshError = refresh;
  if (!job.Silent) DisplayJobError(job);
  if (refresh) session.LastRefreshErrorTime = TickCount();
  fDisplayingRefreshError = false;
  if (job.JobType == kjtConnect && job.ErrorCode != QEL_NOTSUPPORTED && job.ErrorCode != QEL_LIBRARYERROR) {
    Main.ShowLogonDialog();
  }
}

void TSessionFlow::DisplayJobError(TKelmaJob& job) {
  QString instruction = job.ErrorClass;
  QString content = job.ErrorMsg == job.ErrorClass ? QString() : job.ErrorMsg;
  QString details = job.ErrorDetails();
  // The system's and the cipher's own words go to the details; the user is told what they mean.
  if (job.ErrorSource == "LoadQELApi") {
    content = MissingLibraryText(job);
    details = job.ErrorMsg + '\n' + details;
  } else if (job.JobType == kjtConnect && job.ErrorMsg.contains("certificate verify failed")) {
    instruction = UntrustedCertificate();
    content = UntrustedCertificateHint();
    details = job.ErrorMsg + '\n' + details;
  }
  if (const TKelmaLoadTableJob* load = BadSecurityLoad(job)) {
    const QString code = SecurityCodeOf(job, UlmarManager().SingleBoardMarket());
    instruction = LoadTableError(load->TableCaption(), code);
    if (!code.isEmpty()) content = SecNotFoundError();
  }

  bool warning = IsBadSecurityCode(job);
  if (job.JobType == kjtRefresh && job.ErrorMsgCode() == 998) {
    const TQelClient* session = UlmarManager().Sessions().at(0);
    for (TQelClient* candidate : UlmarManager().Sessions()) {
      if (candidate->SystemIndex() == job.SystemIndex) session = candidate;
    }
    warning = warning || (session->Market() && session->Market()->MarketType.Has(mktFO));
  }

  ShowSessionReport({.mainInstruction = instruction,
                     .text = BeforeBlankLine(content),
                     .icon = warning ? mtWarning : mtError,
                     .moreParameter = std::make_unique<TdpDetails>(details)},
                    job.JobType == kjtConnect);
}

TModalResult TSessionFlow::ShowSessionReport(TTaskDialogInfo info, bool withSupport) {
  info.buttons = Main.Module<TConnecting>().MsgDlgButtons();
  info.buttonNames = {{}, ShowLogButton()};
  if (withSupport) {
    const TSupportInfo& support = UlmarManager().Principal().SupportInfo;
    info.footnote = support.HelpText;
    info.helpContext = support.HelpCtx;
    if (!support.HelpIcon.isEmpty()) info.footnoteIcon = QIcon(support.HelpIcon);
  }
  const TModalResult answer = TaskDialog(std::move(info));
  if (answer == mrOk) UlmarManager().OpenLoggingFolder();
  return answer;
}

bool TSessionFlow::PasswordExpires(const TKelmaConnectJob& job) {
  if (job.PwdExpIn < 0) return false;
  bool expired = job.PwdExpIn == 0;
  const qsizetype start = std::max(job.ErrorMsg.lastIndexOf("(11"), job.ErrorMsg.lastIndexOf("(12"));
  const QString text = start < 0 ? job.ErrorMsg : job.ErrorMsg.mid(start);

  // The password can be changed here only where the window has the command for it.
  auto* changePassword = Main.FindModule<TPasswordCommands>();
  TTaskDialogInfo info{.mainInstruction = text, .icon = expired ? mtWarning : mtInformation};
  if (changePassword) {
    info.buttons = {mrOk, mrCancel};
    info.buttonNames = {PwdChangeNow(), expired ? QString() : PwdChangeLater()};
  } else {
    info.buttons = {mrClose};
  }
  if (TaskDialog(std::move(info)) == mrOk && changePassword && changePassword->ChangePwdExecute() != mrOk) {
    expired = true;
  }
  return expired;
}

void TSessionFlow::ShowTableOverflow(const QString& table, bool overflow) {
  Main.Session.ChildrenUpdate = true;
  const TKelmaMessage* message = UlmarManager().FindTable(table);
  if (!message || !message->VynTable) return;
  const QString caption = message->VynTable->Caption();
  if (overflow) {
    MessageDlg(&Main, TableOverflowCaption(caption), mtWarning, {mrClose},
               {.contentText = TableOverflowDescrip(message->VynTable->MaxRecords())});
  } else {
    MessageDlg(&Main, TableLowMemCaption(caption), mtWarning, {mrClose}, {.contentText = TableLowMemDescrip()});
  }
}

void TSessionFlow::CloseMainWindow() {
  PostMessage(this, [this] { Main.Close(); });
}

// The opening.

void TSessionFlow::TradeEngineReady() {
  TTEProfile& profile = Settings().Profile();
  if (!Main.Session.LastUsedLayout) profile.UseValueSets = false;
  if (Settings().Datasets().ReadOnly()) profile.UseValueSets = true;
  if (TdlgBaseLogon* dialog = LogonDialog(false)) dialog->Release();
}

void TSessionFlow::RequestUserType() {
  TUlmarManager& manager = UlmarManager();
  TVynParams params;
  params.Put("FIRMID", manager.FirmID());
  manager.LoadTable("USERS", params, manager.MarketType().Has(mktFO));
  if (const TKelmaIface* market = manager.Market()) {
    for (const TKelmaMessage* table : market->Tables) {
      if (table->SystemIndex != 0 && SameText(table->GetIfaceName(), u"USERS")) manager.LoadTable(table->Name, params);
    }
  }
}

bool TSessionFlow::IsValidUserType() {
  const TAccessManager& access = AccessManager();
  const QString& role = access.UserRoleSafe();
  if (role.isEmpty()) {
    const TUlmarManager& manager = UlmarManager();
    ReportUserType(InvalidUserTypeMain(),
                   InvalidUserTypeText(manager.UserID(), manager.FirmID(), QString::number(access.UserType(), 16),
                                       QString::number(access.FirmType(), 16), access.RawRole()));
    return false;
  }
  if (UserRoleAllowed(role)) return true;
  ReportUserType(NotSuppUserTypeMain(Settings().ApplicationTitle()),
                 NotSuppUserTypeText(role, Main.Options.AllowedUserRoles));
  return false;
}

bool TSessionFlow::UserRoleAllowed(const QString& role) {
  TShellOptions& options = Main.Options;
  if (const qsizetype colon = options.AllowedUserRoles.indexOf(':'); colon >= 0) {
    options.UserRoleOverride = options.AllowedUserRoles.mid(colon + 1);
    options.AllowedUserRoles.truncate(colon);
  }
  const QStringList allowed = options.AllowedUserRoles.split(',', Qt::SkipEmptyParts);
  return allowed.isEmpty() || IndexText(role, allowed) >= 0;
}

void TSessionFlow::ReportUserType(const QString& instruction, const QString& details) {
  Main.Module<TConnecting>().Disconnect();
  ShowSessionReport(
      {.mainInstruction = instruction, .icon = mtError, .moreParameter = std::make_unique<TdpMemo>(details, true)},
      true);
  LogOnAgain();
}

void TSessionFlow::LogOnAgain() {
  // Logging on is offered only once the principal session has ended.
  if (UlmarManager().State() == kcsDisconnected) {
    Main.ShowLogonDialog();
  } else {
    fRelogonPending = true;
  }
}

void TSessionFlow::RegisterRelations() {
  TMasterPeer* firmMaster = nullptr;
  if (Main.IsAdministrator() || Main.Behaves(ibClearingFirmFilter)) {
    if (TVynContextAction* firms = Main.FindContextAction("Firms"))
      firmMaster = &Main.RelationsManager().RegisterMaster(firms, "FIRMID");
  }
  Main.Module<TBrokerRefs>().FirmMaster = firmMaster;
  Main.BroadcastManager().Broadcast(
      TRegisterRelationsBroadcast(Main.RelationsManager(), Main.IsAdministrator(), firmMaster));
}

// The closing.

TModalResult TSessionFlow::PreserveOpenedTables(TKelmaJob* job) {
  fAbnormalTerminationJob = job ? job->shared_from_this() : nullptr;
  bool keep = true;
  if (job && job->JobType == kjtGoOffline) return mrKeep;
  // A link that broke by itself comes without a job: the client's last error tells why.
  const QString details = job ? job->ErrorDetails() : UlmarManager().Principal().ErrorMessage();
  ShowSessionReport({.mainInstruction = ServerUnavailText(DateTimeToStr(Now())),
                     .icon = mtError,
                     .alwaysVisibleParameter = std::make_unique<TdpCheckbox>(ServerUnavailMain(), &keep),
                     .moreParameter = std::make_unique<TdpDetails>(details),
                     .footnote = ServerUnavailFoot()},
                    false);
  return keep ? mrKeep : mrDiscard;
}

void TSessionFlow::CloseOfflineMode() {
  if (!std::exchange(Main.Session.OfflineMode, false)) return;
  CloseKelmaSession(true);
  Main.Session.WantOffline = false;
}

void TSessionFlow::CloseKelmaSession(bool byError) {
  Main.KelmaSessionClosed(byError);
  Main.RelationsManager().ClearRelations();
  Main.BroadcastManager().Broadcast(TKelmaSessionClosedBroadcast(byError));
  fAbnormalTerminationJob.reset();
  if (byError) {
    Settings().SetUserID({});
    if (Main.Session.QuitPending) CloseMainWindow();
  }
  CloseKelmaConnection();
}

void TSessionFlow::CloseKelmaConnection() {
  Main.KelmaConnectionClosed();
  TUICustomizer::Reset(Main);
}

}  // namespace salvent
