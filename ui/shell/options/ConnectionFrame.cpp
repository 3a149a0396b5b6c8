#include "ui/shell/options/ConnectionFrame.h"

#include <QApplication>
#include <QKeyEvent>

#include "engine/UlmarManager.h"
#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "settings/Edition.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {
namespace {

constexpr TText InvalidName{"InvalidName", "Profile should have a unique name"};
constexpr TText TradingSession{"Connection", "TradingSession", "Trading System"};
constexpr TText ClearingSession{"Connection", "ClearingSession", "Clearing System"};
constexpr TText NewProfile{"BaseSetup", "NewProfile", "New Connection Profile"};
constexpr TText EditProfile{"BaseSetup", "EditProfile", "Edit Connection Profile"};

/// Filters what is typed into one of the frame's edits: a blank becomes "_", and a character outside the edit's set
/// is refused with a beep. Keys that type no character, and control characters, always pass.
class TConnectionKeyFilter final : public QObject {
public:
  TConnectionKeyFilter(QLineEdit* edit, QString allowed, bool commaForQuestion)
      : QObject(edit), fAllowed(std::move(allowed)), fCommaForQuestion(commaForQuestion) {
    edit->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->text().size() != 1 || key->text()[0].unicode() < u' ') return false;
    QChar typed = key->text()[0];
    if (typed == u' ') typed = u'_';
    if (fCommaForQuestion && typed == u'?') typed = u',';
    const QChar tested = typed >= u'a' && typed <= u'z' ? typed.toUpper() : typed;
    if (!fAllowed.isEmpty() && !fAllowed.contains(tested)) {
      QApplication::beep();
      return true;
    }
    if (typed == key->text()[0]) return false;
    static_cast<QLineEdit*>(watched)->insert(typed);
    return true;
  }

private:
  QString fAllowed;
  bool fCommaForQuestion;
};

const QString RouterNameCharacters = "/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_";

}  // namespace

TfrmConnection::TfrmConnection(QWidget* owner) : TfrBase(owner) {
  Profile->setBuddy(edName);
  TTextLimit::Set(edName, 30);
  for (auto [edit, length] : {std::pair{edDirectServer, 32},
                              {edDirectService, 32},
                              {edDirectBroadcast, 1024},
                              {edDirectPrefBcast, 255},
                              {edBridgeHosts, 1024},
                              {edBridgeServer, 32}}) {
    TTextLimit::Set(edit, length);
  }
  for (auto [label, edit] : {std::pair{DirectServer, edDirectServer},
                             {DirectService, edDirectService},
                             {DirectBroadcast, edDirectBroadcast},
                             {DirectPrefBcast, edDirectPrefBcast},
                             {BridgeHosts, edBridgeHosts},
                             {BridgeServer, edBridgeServer}}) {
    label->setBuddy(edit);
  }
  for (QLineEdit* edit : {edDirectServer, edDirectService}) new TConnectionKeyFilter(edit, RouterNameCharacters, false);
  for (QLineEdit* edit : {edDirectBroadcast, edDirectPrefBcast}) new TConnectionKeyFilter(edit, {}, true);
  for (QLineEdit* edit : {edBridgeHosts, edBridgeServer}) new TConnectionKeyFilter(edit, {}, false);
  // The router's names are upper case, and its services lower case.
  On(edDirectServer, &QLineEdit::textEdited, [this](const QString& text) {
    if (text != text.toUpper()) edDirectServer->setText(text.toUpper());
  });
  On(edDirectService, &QLineEdit::textEdited, [this](const QString& text) {
    if (text != text.toLower()) edDirectService->setText(text.toLower());
  });
  Sessions->setFocusPolicy(Qt::NoFocus);
  Sessions->setExpanding(false);
  PasteError->hide();
  CopyConfig->setToolTip("Copy connection settings to the clipboard");
  CopyConfig->setIcon(Images().Icon(imgCopy));
  PasteConfig->setToolTip("Paste connection settings from the clipboard");
  PasteConfig->setIcon(Images().Icon(imgPaste));
  for (QToolButton* button : {CopyConfig, PasteConfig}) button->setAutoRaise(true);
  rbtnDirect->setChecked(true);
  gbBridge->hide();

  InstallLayout(
      paName,
      Column{Row{Profile, Grow(edName)}, Space(),
             Inside(DllKind, Row{rbtnDirect, Space(ControlSpacing * 3), rbtnBridge, Stretch()}, ControlSpacing * 2)},
      0);
  frmKavrCryptoConfig = CreateCryptoFrame(dllLocal, "KavrCryptoConfig");
  frmBridgeCryptoConfig = CreateCryptoFrame(dllBridge, "BridgeCryptoConfig");
  InstallLayout(gbDirect,
                Column{Grid{{DirectServer, Grow(edDirectServer)},
                            {DirectService, Grow(edDirectService)},
                            {DirectBroadcast, Grow(edDirectBroadcast)},
                            {DirectPrefBcast, Grow(edDirectPrefBcast)}},
                       frmKavrCryptoConfig ? Column{Space(), frmKavrCryptoConfig} : TLayoutItem()},
                0);
  InstallLayout(
      gbBridge,
      Column{Grid{{BridgeHosts, Grow(edBridgeHosts)}, {BridgeServer, Grow(edBridgeServer)}}, ConfirmConnection,
             frmBridgeCryptoConfig ? Column{Space(), frmBridgeCryptoConfig} : TLayoutItem()},
      0);
  InstallLayout(pnContent, Column{ConnectEnabled, gbDirect, gbBridge}, FormMargin);
  pnContent->setObjectName("pnContent");
  pnContent->setAutoFillBackground(false);
  SetLayout(Column{paName, Row{Grow(Sessions), CopyConfig, PasteConfig}, Grow(pnContent), Stretch()});
  pnContent->setStyleSheet("#pnContent { border: 1px solid palette(mid); }");

  SetSessions({{"TE"}, {"RE"}}, {TradingSession(), ClearingSession()});

  On(rbtnDirect, &QRadioButton::toggled, [this](bool direct) {
    gbDirect->setVisible(direct);
    gbBridge->setVisible(!direct);
  });
  On(Sessions, &QTabBar::currentChanged, [this] { ShowSession(); });
  WhenClicked(ConnectEnabled, [this] { EnabledConnection(ConnectEnabled->isChecked()); });
  WhenClicked(CopyConfig, &TfrmConnection::CopyToClipboard);
  WhenClicked(PasteConfig, &TfrmConnection::PasteFromClipboard);
}

TFrame* TfrmConnection::CreateCryptoFrame(TVandrelDllType kind, const QString& name) {
  if (!CryptoConfigFrameClass || !CryptoConfigEnabledDll.Has(kind)) return nullptr;
  TFrame* frame = CryptoConfigFrameClass->Create(kind == dllLocal ? gbDirect : gbBridge);
  frame->setObjectName(name);
  return frame;
}

void TfrmConnection::ShowCrypto(TFrame* frame, const TCryptoConfig& settings) {
  if (!frame) return;
  frame->setVisible(fShownTab == 0);
  if (auto* editor = dynamic_cast<ICryptoConfig*>(frame)) editor->Load(settings);
}

void TfrmConnection::SaveCrypto(TFrame* frame, TCryptoConfig& settings) {
  if (auto* editor = dynamic_cast<ICryptoConfig*>(frame)) editor->Save(settings);
}

void TfrmConnection::SetSessions(const TConnectionTextSessions& sessions, const QStringList& captions) {
  TConnectionTextSessions list = sessions;
  QStringList names = captions;
  // Without a clearing session beside the trading one, a profile has only the session that this edition uses.
  if (!MultiConnectSupport && list.size() >= 2) {
    const int dropped = SupportedMarketTypes.Has(mktClearing) ? 0 : 1;
    list.erase(list.begin() + dropped);
    names.removeAt(dropped);
  }
  const QSignalBlocker blocker(Sessions);
  while (Sessions->count() > 0) Sessions->removeTab(Sessions->count() - 1);
  for (const QString& name : names) Sessions->addTab(name);
  fSessions = list;
  Sessions->setCurrentIndex(0);
  fShownTab = 0;
  if (fConnection) Load(*fConnection);
}

const TConnectionTextSession& TfrmConnection::Selected() const {
  return fSessions.at(std::max(0, fShownTab));
}

void TfrmConnection::SelectSession(const QString& id) {
  for (int index = 0; index < static_cast<int>(fSessions.size()); ++index) {
    if (fSessions[index].id.compare(id, Qt::CaseInsensitive) == 0) Sessions->setCurrentIndex(index);
  }
}

void TfrmConnection::ShowSession() {
  SaveChanges();
  fShownTab = Sessions->currentIndex();
  if (fConnection) Load(*fConnection);
}

void TfrmConnection::SetProfileName(const QString& name) {
  if (edName->text() != name) edName->setText(name);
}

void TfrmConnection::SetConnectDllKind(TVandrelDllType kind) {
  (kind == dllLocal ? rbtnDirect : rbtnBridge)->setChecked(true);
  gbDirect->setVisible(kind == dllLocal);
  gbBridge->setVisible(kind == dllBridge);
}

void TfrmConnection::EnabledConnection(bool enabled) {
  for (QWidget* panel : {gbDirect, gbBridge}) {
    panel->setEnabled(enabled);
  }
}

void TfrmConnection::Load(TTEConnection& profile) {
  fConnection = &profile;
  edName->setText(profile.Name);
  SetConnectDllKind(profile.Kind);
  const TConnectionTextSession& session = Selected();
  ConfirmConnection->setVisible(fShownTab == 0);
  ConnectEnabled->setVisible(session.auxiliary);
  const TTESessionConfig& config = SessionConfig(profile, session);
  ConnectEnabled->setChecked(config.Enabled);
  EnabledConnection(!session.auxiliary || config.Enabled);
  edDirectServer->setText(config.KAVR.Server());
  edDirectService->setText(config.KAVR.Service());
  edDirectBroadcast->setText(config.KAVR.Broadcast());
  edDirectPrefBcast->setText(config.KAVR.PrefBroadcast());
  edBridgeHosts->setText(config.Bridge.Hosts());
  edBridgeServer->setText(config.Bridge.Server());
  ConfirmConnection->setChecked(config.Bridge.ConfirmConnection());
  ShowCrypto(frmKavrCryptoConfig, config.KAVR.CryptoConfig());
  ShowCrypto(frmBridgeCryptoConfig, config.Bridge.CryptoConfig());
}

void TfrmConnection::Save(TTEConnection& profile) {
  fConnection = nullptr;
  profile.Name = edName->text();
  profile.Kind = ConnectDllKind();
  const TConnectionTextSession& session = Selected();
  TTESessionConfig& config = SessionConfig(profile, session);
  if (session.auxiliary) config.Enabled = ConnectEnabled->isChecked();
  config.KAVR.SetServer(edDirectServer->text());
  config.KAVR.SetService(edDirectService->text());
  config.KAVR.SetBroadcast(edDirectBroadcast->text().replace('?', ','));
  config.KAVR.SetPrefBroadcast(edDirectPrefBcast->text().replace('?', ','));
  config.Bridge.SetHosts(edBridgeHosts->text());
  config.Bridge.SetServer(edBridgeServer->text());
  config.Bridge.SetConfirmConnection(ConfirmConnection->isChecked());
  SaveCrypto(frmKavrCryptoConfig, config.KAVR.CryptoConfig());
  SaveCrypto(frmBridgeCryptoConfig, config.Bridge.CryptoConfig());
}

void TfrmConnection::SaveChanges() {
  if (TTEConnection* shown = fConnection) {
    Save(*shown);
    fConnection = shown;
  }
}

void TfrmConnection::CopyToClipboard() {
  SaveChanges();
  if (!fConnection) return QApplication::beep();
  ClipboardCopy(ConnectionToText(*fConnection, fSessions));
}

void TfrmConnection::PasteFromClipboard() {
  SaveChanges();
  QString text;
  if (fConnection) ClipboardPaste(text);
  const TParsedConnection parsed = ParseConnectionText(text, fSessions);
  if (!fConnection || !parsed.valid) {
    MessageDlg(this, PasteError->text(), mtInformation, {mrClose});
    return;
  }
  bool takeName = false;
  QStringList engines = parsed.engines;
  TOwned<TdlgPasteConnection> dialog(Create<TdlgPasteConnection>(this));
  if (!dialog->Execute(Editable() && !parsed.name.isEmpty(), takeName, engines)) return;
  ApplyConnectionText(text, parsed, takeName, engines, fSessions, *fConnection);
  Load(*fConnection);
}

TdlgPasteConnection::TdlgPasteConnection(QObject* owner) : TdlgBaseOkCancel(owner) {
  SetCaption("Paste Connection Settings");
}

void TdlgPasteConnection::Loaded() {
  TdlgBaseOkCancel::Loaded();
  fPastePrompt = PasteEngine->text();
}

bool TdlgPasteConnection::Execute(bool canPasteName, bool& doPasteName, QStringList& pasteEngines) {
  PasteName->setEnabled(canPasteName);
  PasteName->setChecked(canPasteName);
  TLayoutItems boxes{PasteOptions, Space(), PasteName};
  for (int index = 0; index < pasteEngines.size(); ++index) {
    QCheckBox* box = index == 0 ? PasteEngine : Add<QCheckBox>(QString("PasteEngine%1").arg(index));
    box->setText(QString(fPastePrompt).replace("%s", pasteEngines[index]));
    box->setChecked(true);
    fEngines.push_back(box);
    boxes.push_back(box);
  }
  PasteEngine->setVisible(!pasteEngines.isEmpty());
  SetContent(Column(boxes));
  if (ShowModal() != mrOk) return false;
  doPasteName = PasteName->isChecked();
  QStringList chosen;
  for (int index = 0; index < static_cast<int>(fEngines.size()); ++index) {
    if (fEngines[index]->isChecked()) chosen << pasteEngines[index];
  }
  pasteEngines = chosen;
  return true;
}

TdlgEditConnection::TdlgEditConnection(QObject* owner, bool adding) : TdlgBaseOkCancel(owner) {
  SetCaption(adding ? NewProfile() : EditProfile());
  frmConnection->SetEditable(true);
  frmConnection->setMinimumWidth(fontMetrics().averageCharWidth() * 72);
  SetContent(Grow(frmConnection));
}

void TdlgEditConnection::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  Ok->setEnabled(!frmConnection->ProfileName().trimmed().isEmpty() && !FindRefusedBox(this));
}

bool TdlgEditConnection::KeyDown(const TKeyStroke& stroke) {
  return EnterGoesToRefusal(this, stroke) || EnterGoesToEmptyBox(this, stroke, frmConnection->edName) ||
         TdlgBaseOkCancel::KeyDown(stroke);
}

bool TdlgEditConnection::CloseQuery() {
  if (ModalResult() == mrOk) {
    QLineEdit* edName = frmConnection->edName;
    const QString name = edName->text().trimmed();
    edName->setText(name);
    if (name.isEmpty() || (NameTaken && NameTaken(name))) {
      MessageDlg(this, InvalidName(), mtError, {mrClose});
      edName->setFocus();
      return false;
    }
  }
  return TdlgBaseOkCancel::CloseQuery();
}

}  // namespace salvent
