#include "ui/shell/dialogs/LogonDialog.h"

#include <algorithm>

#include <QDir>
#include <QLineEdit>
#include <QValidator>

#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/options/SetupDialog.h"
#include "ui/shell/session/Connecting.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {
namespace {

constexpr TText ConfirmDeleteUser{"ConfirmDeleteUser", "Delete user profile?"};
constexpr TText DeleteUserDetails{"DeleteUserDetails", "Warning! All settings for \"%s\" user will be deleted."};
constexpr TText SelectSnapshotPath{"SelectSnapshotPath", "Saved session folder"};
constexpr TText ChannelInTheClear{"ChannelInTheClear",
                                  "This connection is not encrypted: your password and orders can be read on the way."};
constexpr TText ChannelIfOffered{"ChannelIfOffered",
                                 "This connection is encrypted only if the server offers it. A server that doesn't "
                                 "gets your password and orders unencrypted."};

constexpr int MaxUserIdLength = 12;
constexpr int MaxPasswordLength = 10;
constexpr int LimitedPasswordLength = 8;
constexpr int ComboItems = 30;
constexpr int LogonImageSize = 48;
constexpr QRgb LinkColor = 0xFF0000FF;
constexpr QRgb WarningColor = 0xFF800000;

TdlgBaseLogon* gInstance = nullptr;
const TdlgBaseLogon::TClass* LogonDialogClass = nullptr;
/// The logon dialogs of the main window so far: the first takes the logon arguments of the command line. The program
/// has one main window; a test run makes many, one after another.
int LogonCount = 0;
QPointer<const QObject> LogonCountWindow;
QString LogonInterfaceID;
QString LogonRiskIfaceID;

/// Shapes what is typed or pasted into a user id: a blank becomes "_", a Latin letter its capital, and any character
/// that can't be part of an id refuses the whole input. An id pasted or dropped comes without the blanks around it,
/// which would make another id of it.
class TUserIdValidator : public QValidator {
public:
  explicit TUserIdValidator(QLineEdit* edit) : QValidator(edit), fShown(edit->text()) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { fShown = text; });
  }

  State validate(QString& input, int& position) const override {
    DropBlanksAroundPaste(input, position);
    for (QChar& c : input) {
      if (c == ' ') c = '_';
      if (c >= 'a' && c <= 'z') c = c.toUpper();
      if (!c.isLetterOrNumber() && c != '_') return Invalid;
    }
    return input.size() <= MaxUserIdLength ? Acceptable : Invalid;
  }

private:
  /// What came in at once, more than a key's one character, loses the blanks at its ends.
  void DropBlanksAroundPaste(QString& input, int& position) const {
    qsizetype head = 0;
    while (head < fShown.size() && head < input.size() && fShown[head] == input[head]) ++head;
    qsizetype tail = 0;
    while (tail < fShown.size() - head && tail < input.size() - head &&
           fShown[fShown.size() - 1 - tail] == input[input.size() - 1 - tail])
      ++tail;
    const QString pasted = input.mid(head, input.size() - head - tail);
    if (pasted.size() < 2) return;
    const QString bare = pasted.trimmed();
    const auto leading = static_cast<int>(bare.isEmpty() ? pasted.size() : pasted.indexOf(bare));
    const auto trailing = static_cast<int>(pasted.size() - bare.size()) - leading;
    input = input.left(head) + bare + input.right(tail);
    if (position >= head + pasted.size()) {
      position -= leading + trailing;
    } else if (position > head) {
      position = std::max(static_cast<int>(head), position - leading);
    }
  }

  QString fShown;
};

bool StartsWithIdLetter(QChar c) {
  c = c.toUpper();
  return (c >= 'A' && c <= 'Z') || c == '_';
}

TAction* MainAction(const QString& name) {
  TfmBaseMain* main = TfmBaseMain::MainForm();
  return main ? main->FindAction(name) : nullptr;
}

/// The hourglass for the time of a scope.
struct TBusyCursor {
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  Q_DISABLE_COPY_MOVE(TBusyCursor)
};

}  // namespace

// The base.

TdlgBaseLogon::TdlgBaseLogon(QObject* owner) : TdlgBaseMoreOptions(owner) {
  gInstance = this;
  SetCaption("Login");
  cbProfile->setMaxVisibleItems(ComboItems);
  SetupConn->setToolTip("Setup connection options");
  SetupConn->setIcon(Images().Icon(imgSetup));
  SetupConn->setAutoRaise(true);
  FootnoteIcon->setPixmap(Images().Icon(imgHelp).pixmap(16, 16));
  FootnoteIcon->setCursor(Qt::PointingHandCursor);
  FootnoteText->setCursor(Qt::PointingHandCursor);
  Image->setFixedSize(LogonImageSize, LogonImageSize);
  lbConnectTo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FootnoteLine->setFrameShape(QFrame::HLine);
  FootnoteLine->setFrameShadow(QFrame::Sunken);
  Image->setAlignment(Qt::AlignTop);
  InstallLayout(FootnotePane, Row{FootnoteIcon, Grow(FootnoteText)}, 0);

  On(cbProfile, &QComboBox::currentIndexChanged, [this] {
    if (TTEConnection* profile = SelectedProfile()) Settings().Globals().Connections().SetCurrent(*profile);
    if (!fUpdatingProfiles) UpdateConnectTo();
  });
  WhenClicked(SetupConn, &TdlgBaseLogon::SetupConnClick);
}

TdlgBaseLogon::~TdlgBaseLogon() {
  if (gInstance == this) gInstance = nullptr;
}

void TdlgBaseLogon::FormCreate() {
  TdlgBaseMoreOptions::FormCreate();
  SetBold(lbConnectTo);
  const TAction* support = MainAction("HelpSupport");
  FootnotePane->setVisible(support);
  FootnoteLine->setVisible(support);
  if (support) FootnoteText->setText(support->text());
  SetupConn->setVisible(MainAction("Preferences"));

  if (Prepare()) {
    SetModalResult(mrOk);
  } else {
    SetOptionsHidden(true);
    Image->setPixmap(LoadPicture("pictures/LogonImage"));
  }
}

void TdlgBaseLogon::SetOptionsHidden(bool hidden) {
  if (hidden == OptionsHidden()) return;
  cbProfile->setVisible(!hidden);
  SetupConn->setVisible(!hidden && MainAction("Preferences"));
  lbConnectTo->setVisible(hidden);
  TdlgBaseMoreOptions::SetOptionsHidden(hidden);
}

void TdlgBaseLogon::UpdateConnectTo() {
  const TTEConnection* profile = SelectedProfile();
  lbConnectTo->setText(profile ? profile->Name : QString());
}

TTEConnection* TdlgBaseLogon::SelectedProfile() const {
  const int index = cbProfile->currentIndex();
  if (index < 0) return nullptr;
  TTEConnections& profiles = Settings().Globals().Connections();
  return profiles.Find(cbProfile->itemText(index));
}

void TdlgBaseLogon::UpdateActions() {
  TdlgBaseMoreOptions::UpdateActions();
  Ok->setEnabled(OkEnabled() && !FindRefusedBox(this));
}

void TdlgBaseLogon::InitProfileCombo() {
  if (IsTerminating()) return;
  fUpdatingProfiles = true;
  cbProfile->clear();
  const TTEConnections& profiles = Settings().Globals().Connections();
  QStringList names;
  for (int i = 0; i < profiles.Count(); ++i) names << profiles[i].Name;
  std::ranges::sort(names, [](const QString& a, const QString& b) { return AnsiCompareText(a, b) < 0; });
  cbProfile->addItems(names);
  const QString current = profiles.Current().Name;
  cbProfile->setCurrentIndex(static_cast<int>(
      std::ranges::find_if(names, [&](const QString& name) { return SameText(name, current); }) - names.begin()));
  if (cbProfile->currentIndex() >= names.size()) cbProfile->setCurrentIndex(-1);
  fUpdatingProfiles = false;
  UpdateConnectTo();
}

void TdlgBaseLogon::SetupConnClick() {
  TAction* preferences = MainAction("Preferences");
  if (!preferences) return;
  InitialSetupPage = "GeneralPage";
  preferences->Execute();
  InitProfileCombo();
  if (Translator().Language() != Settings().Globals().Language) SetModalResult(mrCancel);
}

// The trading engine's.

TdlgTELogon::TdlgTELogon(QObject* owner) : TdlgBaseLogon(owner) {
  cbUser->setEditable(true);
  cbUser->setInsertPolicy(QComboBox::NoInsert);
  cbUser->setMaxVisibleItems(ComboItems);
  cbUser->lineEdit()->setValidator(new TUserIdValidator(cbUser->lineEdit()));
  TTextLimit::Set(cbUser->lineEdit(), MaxUserIdLength);
  DeleteUser->setToolTip("Delete user profile");
  DeleteUser->setIcon(Images().Icon(imgDelete));
  DeleteUser->setAutoRaise(true);
  LoadOffline->setCursor(Qt::PointingHandCursor);
  LoadOffline->setFlat(true);
  ChannelWarning->setWordWrap(true);
  SetTextColor(ChannelWarning, QColor::fromRgba(WarningColor));
  ChannelWarning->hide();

  SetContent(Row{Aligned(Image, Qt::AlignTop),
                 Grow(Column{Field(ConnectTo, Row{Grow(cbProfile), Grow(lbConnectTo), SetupConn}),
                             Field(UserId, Row{Grow(cbUser), DeleteUser}),
                             Field(PasswordLabel, MinWidth(edPassword, 18)), ChannelWarning})},
             Row{Space(LogonImageSize), Column{NoCache, NoLayout, TurnOnLogging, Indent(LoadOffline)}},
             Column{FootnoteLine, FootnotePane});

  WhenClicked(DeleteUser, &TdlgTELogon::DeleteUserClick);
  WhenClicked(LoadOffline, &TdlgTELogon::LoadOfflineClick);
}

bool TdlgTELogon::Prepare() {
  InitProfileCombo();
  const TfmBaseMain* main = TfmBaseMain::MainForm();
  if (LogonCountWindow != main) {
    LogonCountWindow = main;
    LogonCount = 0;
    LogonInterfaceID.clear();
    LogonRiskIfaceID.clear();
  }
  const auto [userGiven, passwordGiven] = LogonCount == 0 ? ReadCommandLine() : std::pair{false, false};
  ++LogonCount;

  const bool maxOrders = FindCmdLineSwitch("maxorders", "-");
  NoCache->setChecked(maxOrders || FindCmdLineSwitch("noloadcache", "-"));
  NoCache->setEnabled(!maxOrders);
  TurnOnLogging->setChecked(FindCmdLineSwitch("logging", "-"));
  LoadOffline->setVisible(main && main->Options.AllowSnapshot);
  if (!LoadOffline->isHidden()) {
    LoadOffline->setStyleSheet(
        QString("color: %1; text-decoration: underline; border: none; text-align: left; padding: 0")
            .arg(QColor::fromRgba(LinkColor).name()));
  }
  TTextLimit::Set(edPassword, main && main->Behaves(ibLimitPasswordLength) ? LimitedPasswordLength : MaxPasswordLength);

  if (!userGiven) cbUser->setEditText(Settings().Globals().LastUser);
  // A password longer than the gateway takes is not sent, neither whole nor cut, but shown in the dialog in red.
  if (userGiven && passwordGiven && !TTextLimit::Exceeded(edPassword)) return true;
  const QString shown = cbUser->currentText();
  cbUser->setCurrentIndex(cbUser->findText(shown, Qt::MatchFixedString));
  cbUser->setEditText(shown);
  SetOptionsHidden(true);
  return false;
}

std::pair<bool, bool> TdlgTELogon::ReadCommandLine() {
  bool userGiven = false;
  bool passwordGiven = false;
  const QStringList& arguments = CommandLine();
  for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument.isEmpty() || (argument[0] != '-' && argument[0] != '/')) continue;
    const QString name = argument.mid(1);
    const QString& value = arguments[i + 1];
    if (SameText(name, u"user")) {
      cbUser->setEditText(value);
      userGiven = true;
    } else if (SameText(name, u"password")) {
      const bool quoted = value.startsWith('"') || value.startsWith('\'');
      edPassword->setText(quoted ? DequotedStr(value, value[0]) : value);
      ForgetCmdLineArgument(i + 1);
      passwordGiven = true;
    } else if (SameText(name, u"interface")) {
      LogonInterfaceID = value;
    } else if (SameText(name, u"riskiface")) {
      LogonRiskIfaceID = value;
    } else if (SameText(name, u"config")) {
      if (const int index = cbProfile->findText(value, Qt::MatchFixedString); index >= 0)
        cbProfile->setCurrentIndex(index);
    }
  }
  return {userGiven, passwordGiven};
}

void TdlgTELogon::SetOptionsHidden(bool hidden) {
  if (hidden == OptionsHidden()) return;
  DeleteUser->setVisible(!hidden);
  cbUser->lineEdit()->deselect();
  TdlgBaseLogon::SetOptionsHidden(hidden);
}

void TdlgTELogon::UpdateConnectTo() {
  TdlgBaseLogon::UpdateConnectTo();
  PopulateUserList();
  ShowChannelWarning();
}

/// The password goes to the gateway over the channel that the profile asks for, so the user learns before sending it
/// when that may be one in the clear.
void TdlgTELogon::ShowChannelWarning() {
  const TfmBaseMain* main = TfmBaseMain::MainForm();
  const TConnecting* connecting = main ? main->FindModule<TConnecting>() : nullptr;
  const TTEConnection* profile = SelectedProfile();
  QString warning;
  if (connecting && profile && profile->Kind == dllBridge) {
    const QString encryption = connecting->Encryption(*profile);
    if (encryption.isEmpty()) {
      warning = ChannelInTheClear();
    } else if (encryption.compare("Any", Qt::CaseInsensitive) == 0) {
      warning = ChannelIfOffered();
    }
  }
  ChannelWarning->setText(warning);
  ChannelWarning->setVisible(!warning.isEmpty());
}

QString TdlgTELogon::UserID() const {
  return cbUser->currentText();
}

QString TdlgTELogon::Password() const {
  return edPassword->text();
}

void TdlgTELogon::ForgetPassword() {
  edPassword->Wipe();
}

QString TdlgTELogon::InterfaceID() {
  return LogonInterfaceID;
}

QString TdlgTELogon::RiskIfaceID() {
  return LogonRiskIfaceID;
}

bool TdlgTELogon::ValidUserId(const QString& id) {
  if (id.isEmpty() || id.size() > MaxUserIdLength || !StartsWithIdLetter(id[0])) return false;
  if (id.contains('/') || id.contains('\\') || id.contains("..")) return false;
  return Settings().Globals().Connections().Current().HasUser(id);
}

void TdlgTELogon::PopulateUserList() {
  const QString kept = cbUser->currentText();
  const QDir folder(Settings().UserPath(Settings().BasePath(), {}));
  QStringList users;
  for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (ValidUserId(name)) users << name;
  }
  std::ranges::sort(users, [](const QString& a, const QString& b) { return AnsiCompareText(a, b) < 0; });
  cbUser->clear();
  cbUser->addItems(users);
  cbUser->setCurrentIndex(static_cast<int>(users.indexOf(kept)));
  cbUser->setEditText(kept);
}

void TdlgTELogon::DoShow() {
  TdlgBaseLogon::DoShow();
  fOfflinePath.clear();
  edPassword->clear();
  if (!cbUser->currentText().isEmpty()) edPassword->setFocus();
  setTabOrder(DeleteUser, edPassword);
}

bool TdlgTELogon::KeyDown(const TKeyStroke& stroke) {
  // Enter in the user id leads on to the password rather than logging on without one.
  if (stroke.key == Qt::Key_Return && stroke.modifiers == Qt::NoModifier && cbUser->hasFocus() &&
      !cbUser->view()->isVisible()) {
    edPassword->setFocus();
    return true;
  }
  return EnterGoesToRefusal(this, stroke) || EnterGoesToEmptyBox(this, stroke, cbUser) ||
         TdlgBaseLogon::KeyDown(stroke);
}

void TdlgTELogon::UpdateActions() {
  TdlgBaseLogon::UpdateActions();
  DeleteUser->setEnabled(cbUser->currentIndex() >= 0 &&
                         cbUser->itemText(cbUser->currentIndex()) == cbUser->currentText());
  LoadOffline->setEnabled(!cbUser->currentText().isEmpty());
}

void TdlgTELogon::DeleteUserClick() {
  const int index = cbUser->currentIndex();
  if (index < 0) return;
  // Only a listed user, whose name came from a folder that passed ValidUserId, is deleted.
  const QString id = cbUser->itemText(index);
  if (MessageDlg(this, ConfirmDeleteUser(), mtWarning, {mrYes, mrNo},
                 {.contentText = DeleteUserDetails(id), .activeButton = mrNo}) == mrYes) {
    DeleteUserProfile(id);
  }
}

void TdlgTELogon::DeleteUserProfile(const QString& id) {
  cbUser->setFocus();
  const TBusyCursor busy;
  if (QDir settings(Settings().UserPath(Settings().BasePath(), id)); settings.exists()) settings.removeRecursively();
  if (QDir local(Settings().UserPath(Settings().GetAppDataFolder(upfLocal), id)); local.exists())
    local.removeRecursively();
  TTEGlobals& globals = Settings().Globals();
  if (globals.LastUser == id) globals.LastUser.clear();
  globals.Connections().DeleteUser(id);
  if (const int index = cbUser->findText(id); index >= 0) cbUser->removeItem(index);
  cbUser->setCurrentIndex(cbUser->findText(globals.LastUser));
  if (cbUser->currentIndex() < 0) cbUser->setEditText({});
}

void TdlgTELogon::LoadOfflineClick() {
  const QString folder = ChooseFolder(this, SelectSnapshotPath(), Settings().Globals().OfflineDir);
  fOfflinePath = folder;
  if (!folder.isEmpty()) SetModalResult(mrOk);
}

// The one dialog.

TdlgBaseLogon* LogonDialog(bool obligatory) {
  // A released dialog waits for its deletion, and would close as soon as it were shown.
  if (gInstance && gInstance->IsDestroying()) gInstance = nullptr;
  if (!gInstance && obligatory) {
    const TdlgBaseLogon::TClass& dialogClass = LogonDialogClass ? *LogonDialogClass : ClassOf<TdlgTELogon>();
    dialogClass.Create(MainForm());
  }
  return gInstance;
}

void RegisterLogonDialogClass(const TdlgBaseLogon::TClass* dialogClass) {
  if (dialogClass) LogonDialogClass = dialogClass;
}

}  // namespace salvent
