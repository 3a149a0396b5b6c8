#include "admin/dialogs/SuspUnsuspDialogs.h"

#include <QEvent>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/QELTables.h"
#include "foundation/translation/Texts.h"
#include "store/VynData.h"
#include "ui/controls/basic/TabSheet.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText SuspendTab{"BaseTESuspUnsusp", "SuspendTab", "Suspend"};
constexpr TText UnsuspendTab{"BaseTESuspUnsusp", "UnsuspendTab", "Unsuspend"};
constexpr TText BlockTab{"BaseTESuspUnsusp", "BlockTab", "Block"};
constexpr TText UnblockTab{"BaseTESuspUnsusp", "UnblockTab", "Unblock"};
constexpr TText DisableTab{"BaseTESuspUnsusp", "DisableTab", "Disable"};
constexpr TText EnableTab{"BaseTESuspUnsusp", "EnableTab", "Enable"};
constexpr TText FirmPrompt{"BaseTESuspUnsusp", "FirmPrompt", "Firm:"};
constexpr TText UserIdPrompt{"BaseTESuspUnsusp", "UserIdPrompt", "User ID:"};
constexpr TText FirmSuspCaption{"FirmUserSusp", "FirmCaption", "Suspend/Unsuspend Firm"};
constexpr TText UserSuspCaption{"FirmUserSusp", "UserCaption", "Suspend/Unsuspend User"};

/// The directions whose colours tint the panel: that of selling for suspending, that of buying for undoing it.
constexpr QChar DirectionColors[] = {u'S', u'B'};

QString YesNo(bool yes) {
  return yes ? "Y" : "N";
}

/// The texts of the combos within the widget, or within its first frame when it has one.
QString CombosText(const QWidget* container) {
  QString text;
  for (QObject* child : container->children()) {
    if (auto* frame = qobject_cast<TfrmBaseTransElem*>(child)) return CombosText(frame);
    auto* combo = qobject_cast<TVynLookupCombo*>(child);
    if (!combo || combo->Text().isEmpty()) continue;
    if (!text.isEmpty()) text += ' ';
    text += combo->Text();
  }
  return text;
}

}  // namespace

TdlgBaseTESuspUnsusp::TdlgBaseTESuspUnsusp(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SuspUnsuspPanel->setFrameShape(QFrame::StyledPanel);
  SuspUnsusp->setFocusPolicy(Qt::NoFocus);
  SuspUnsusp->setExpanding(false);
  SuspUnsusp->setDrawBase(false);
  SuspUnsusp->installEventFilter(this);
  SuspUnsusp->addTab(SuspendTab());
  SuspUnsusp->addTab(UnsuspendTab());
  On(SuspUnsusp, &QTabBar::currentChanged, [this] { SuspUnsuspChange(); });
  Cancel->setText("Close");
}

void TdlgBaseTESuspUnsusp::SetTabTexts(const QString& first, const QString& second) {
  SuspUnsusp->setTabText(0, first);
  SuspUnsusp->setTabText(1, second);
}

void TdlgBaseTESuspUnsusp::SetContent(const TLayoutItem& content) {
  TdlgBaseTE::SetContent(Spaced(Column{SuspUnsusp, Inside(SuspUnsuspPanel, content, FormMargin)}, 0));
}

void TdlgBaseTESuspUnsusp::SetDirection(int index) {
  SuspUnsusp->setCurrentIndex(index);
}

void TdlgBaseTESuspUnsusp::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  IndicateSuspUnsusp();
}

void TdlgBaseTESuspUnsusp::SuspUnsuspChange() {
  IndicateSuspUnsusp();
}

void TdlgBaseTESuspUnsusp::IndicateSuspUnsusp() {
  const int index = Direction();
  const QColor neutral(0xD3, 0xD3, 0xD3);
  SetBackColor(SuspUnsuspPanel, index == 0 || index == 1 ? EntryColor(DirectionColors[index], neutral) : neutral);
  Ok->setText(SuspUnsusp->tabText(index));
}

bool TdlgBaseTESuspUnsusp::Confirm(const TVynParams& params) {
  const QString prompt = SuspUnsusp->tabText(Direction()).toLower() + ' ' + ConfirmMessage;
  return DoConfirmTransaction(prompt, TransactionName, params, GetConfirmFlags());
}

QString TdlgBaseTESuspUnsusp::GetMainFrameValue() const {
  return CombosText(SuspUnsuspPanel);
}

QString TdlgBaseTESuspUnsusp::WindowMenuCaption() const {
  const QString value = GetMainFrameValue();
  if (value.isEmpty()) return TdlgBaseTE::WindowMenuCaption();
  return TdlgBaseTE::WindowMenuCaption() + " - " + SuspUnsusp->tabText(Direction()) + ' ' + value;
}

bool TdlgBaseTESuspUnsusp::KeyDown(const TKeyStroke& stroke) {
  if (!stroke.Is(Qt::Key_Tab, Qt::ControlModifier) || !MayChangeDirection() || Executing())
    return TdlgBaseTE::KeyDown(stroke);
  SetDirection((Direction() + 1) % 2);
  return true;
}

bool TdlgBaseTESuspUnsusp::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SuspUnsusp) {
    if (event->type() == QEvent::Wheel) return true;
    const bool pressed = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (pressed && !MayChangeDirection()) return true;
  }
  return TdlgBaseTE::eventFilter(watched, event);
}

TdlgBankAccSusp::TdlgBankAccSusp(const TTransDialogArgs& args) : TdlgBaseTESuspUnsusp(args) {
  SetCaption("Suspend/Unsuspend ${Bankacc} Account");
  edBankAccID->setReadOnly(true);
  SetContent(Field(BankAccID, Width(edBankAccID, 20)));
}

void TdlgBankAccSusp::FormCreate() {
  TdlgBaseTESuspUnsusp::FormCreate();
  SaveLastUsedParams = false;
}

void TdlgBankAccSusp::DisplayParams(TVynParams& params) {
  edBankAccID->setText(VarToStr(params.Get("BANKACCID")));
  SetDirection(VarToStr(params.Get("STATUS")) == "A" ? 0 : 1);
  TdlgBaseTESuspUnsusp::DisplayParams(params);
}

void TdlgBankAccSusp::GatherParams(TVynParams& params) {
  TransactionName = Direction() == 0 ? "OPR_BANKACC_SUSP" : "OPR_BANKACC_UNSUSP";
  TdlgBaseTESuspUnsusp::GatherParams(params);
  params.Put("BANKACCID", edBankAccID->text());
}

TdlgSecSusp::TdlgSecSusp(const TTransDialogArgs& args) : TdlgBaseTESuspUnsusp(args) {
  SetCaption("Suspend/Unsuspend Security");
  SetContent(frmSec);
}

void TdlgSecSusp::FormCreate() {
  TdlgBaseTESuspUnsusp::FormCreate();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
}

void TdlgSecSusp::GatherParams(TVynParams& params) {
  TransactionName = Direction() == 0 ? "OPR_SEC_SUSP" : "OPR_SEC_UNSUSP";
  TdlgBaseTESuspUnsusp::GatherParams(params);
}

TdlgSecBlock::TdlgSecBlock(const TTransDialogArgs& args) : TdlgBaseTESuspUnsusp(args) {
  SetCaption("Block/Unblock Security for Trading");
  SetTabTexts(BlockTab(), UnblockTab());
  lcSec->SetStyle(lcsDropDownList);
  lcSec->SetKeyField("SECCODE");
  lcSec->SetListFields("SHORTNAME;SECCODE");
  lcSec->SetSortable(true);
  SetContent(Column{Field(Sec, Width(lcSec, 20)), BlockTrading});
  WhenChanged({lcSec}, [this] { UpdateActions(); });
}

void TdlgSecBlock::FormCreate() {
  TdlgBaseTESuspUnsusp::FormCreate();
  TransactionName = DefaultTransName();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
  const TKelmaIface* market = Market();
  TVynTable* securities = market && market->UniqueSecsTable ? market->UniqueSecsTable->Table() : nullptr;
  if (!securities) securities = NeedTable(*Store(), "SECURITIES");
  Manager()->LoadTable(securities->Name());
  lcSec->SetListSource(securities->Select("SHORTNAME"));
  FitDropDownCount(lcSec);
}

void TdlgSecBlock::BeforeDestruction() {
  FreeVynLookup(lcSec);
  TdlgBaseTESuspUnsusp::BeforeDestruction();
}

void TdlgSecBlock::DisplayParams(TVynParams& params) {
  TdlgBaseTESuspUnsusp::DisplayParams(params);
  if (const TVynParam* code = params.Find("SECCODE")) lcSec->SetKeyValue(code->Value());
  SuspUnsuspChange();
}

void TdlgSecBlock::SuspUnsuspChange() {
  TdlgBaseTESuspUnsusp::SuspUnsuspChange();
  BlockTrading->setVisible(Direction() == 0);
}

void TdlgSecBlock::GatherParams(TVynParams& params) {
  TdlgBaseTESuspUnsusp::GatherParams(params);
  params.Put("SECCODE", VarToStr(lcSec->KeyValue()));
  params.Put("STATUS", Direction() != 0 ? "A" : BlockTrading->isChecked() ? "N" : "S");
}

bool TdlgSecBlock::InputAccepted() const {
  return TdlgBaseTESuspUnsusp::InputAccepted() && !VarToStr(lcSec->KeyValue()).isEmpty();
}

TdlgBoardSusp::TdlgBoardSusp(const TTransDialogArgs& args) : TdlgBaseTESuspUnsusp(args) {
  SetCaption("Suspend/Unsuspend Board");
  SetContent(frmBoard);
}

void TdlgBoardSusp::FormCreate() {
  TdlgBaseTESuspUnsusp::FormCreate();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
}

void TdlgBoardSusp::GatherParams(TVynParams& params) {
  TransactionName = Direction() == 0 ? "OPR_BOARD_SUSP" : "OPR_BOARD_UNSUSP";
  TdlgBaseTESuspUnsusp::GatherParams(params);
}

TdlgFirmUserSusp::TdlgFirmUserSusp(const TTransDialogArgs& args) : TdlgBaseTESuspUnsusp(args) {
  SetCaption("Suspend/Unsuspend Firm");
  SetContent(Column{frmSec, WdOrders});
}

void TdlgFirmUserSusp::FormCreate() {
  TdlgBaseTESuspUnsusp::FormCreate();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
}

void TdlgFirmUserSusp::DisplayParams(TVynParams& params) {
  TdlgBaseTESuspUnsusp::DisplayParams(params);
  SetCaption(frmSec->UserIdMode() ? UserSuspCaption() : FirmSuspCaption());
  // One that is suspended already is there to be unsuspended.
  if (const std::optional<bool> active = ActiveOnTheMarket(params)) SetDirection(*active ? 0 : 1);
  SuspUnsuspChange();
}

std::optional<bool> TdlgFirmUserSusp::ActiveOnTheMarket(const TVynParams& params) const {
  for (const char* scope : {"MARKETID", "BOARDID", "INSTRID", "SECCODE"}) {
    if (!VarToStr(params.Get(scope)).trimmed().isEmpty()) return std::nullopt;
  }
  const bool user = frmSec->UserIdMode();
  const QString key = user ? "USERID" : "FIRMID";
  const QString id = VarToStr(params.Get(key)).trimmed();
  TVynTable* table = id.isEmpty() || !Manager() ? nullptr : Manager()->FindVynTable(user ? "USERS" : "FIRMS");
  if (!table) return std::nullopt;
  for (const TVynRecord* row : table->Records()) {
    if (row->AsString(key).trimmed() == id) return row->AsString("STATUS").trimmed() == "A";
  }
  return std::nullopt;
}

void TdlgFirmUserSusp::SuspUnsuspChange() {
  TdlgBaseTESuspUnsusp::SuspUnsuspChange();
  WdOrders->setVisible(Direction() == 0);
}

void TdlgFirmUserSusp::GatherParams(TVynParams& params) {
  const bool user = frmSec->UserIdMode();
  if (Direction() == 0) {
    TransactionName = user ? "OPR_USER_SUSP" : "OPR_FIRM_SUSP";
  } else {
    TransactionName = user ? "OPR_USER_UNSUSP" : "OPR_FIRM_UNSUSP";
  }
  TdlgBaseTESuspUnsusp::GatherParams(params);
  if (Direction() == 0) params.Add("WITHDRAW", YesNo(WdOrders->isChecked()));
}

TdlgTrdAccSusp::TdlgTrdAccSusp(const TTransDialogArgs& args) : TdlgBaseTESuspUnsusp(args) {
  SetCaption("Suspend/Unsuspend Trading Account");
  SetContent(frmTrdAcc);
}

void TdlgTrdAccSusp::FormCreate() {
  TdlgBaseTESuspUnsusp::FormCreate();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
}

void TdlgTrdAccSusp::GatherParams(TVynParams& params) {
  TransactionName = Direction() == 0 ? "OPR_TRDACC_SUSP" : "OPR_TRDACC_UNSUSP";
  TdlgBaseTESuspUnsusp::GatherParams(params);
}

TdlgTransEnableSetLimit::TdlgTransEnableSetLimit(const TTransDialogArgs& args) : TdlgBaseTESuspUnsusp(args) {
  SetCaption("Disable/Enable Set Money Limit Operations");
  SetTabTexts(DisableTab(), EnableTab());
  frmId->SetCaptions(FirmPrompt(), UserIdPrompt());
  frmId->SetListMode(lmUser);
  SetContent(frmId);
}

void TdlgTransEnableSetLimit::FormCreate() {
  TdlgBaseTESuspUnsusp::FormCreate();
  TransactionName = DefaultTransName();
  CloseOnSuccess = false;
}

void TdlgTransEnableSetLimit::GatherParams(TVynParams& params) {
  TdlgBaseTESuspUnsusp::GatherParams(params);
  params.Put("YESNO", YesNo(Direction() != 0)).SetVisible(false);
}

}  // namespace salvent
