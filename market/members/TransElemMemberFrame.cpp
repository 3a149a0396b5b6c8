#include "market/members/TransElemMemberFrame.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScopeGuard>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "market/members/TransElemCalcProvisionFrame.h"
#include "market/members/UserFirmJunction.h"
#include "store/VynData.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText NoCpFirmMainText{"TransElemMember", "NoCpFirmMain", "Negdeal can not be accepted"};
constexpr TText NoCpFirmTextText{"TransElemMember", "NoCpFirmText",
                                 "Perhaps, the corresponding firm has no special user that can accept negdeals."};
constexpr TText UserFirmMismatchPktEnter{
    "UserFirmMismatchPktEnter",
    "You can't enter the order into the packet from the user specified. Check \"Calculate provision\" options to "
    "calculate provision."};

constexpr int FirmComboWidth = 20;
const QColor LinkColor(0xFF000080);

}  // namespace

TfrmTransElemMember::TfrmTransElemMember(QWidget* owner)
    : TfrmBaseTransElem(owner), NoCpFirmMain(NoCpFirmMainText()), NoCpFirmText(NoCpFirmTextText()) {
  lcFirm->SetStyle(lcsDropDownList);
  lcFirm->SetKeyField("FIRMID");
  lcFirm->SetListFields("FIRMNAME;FIRMID");
  lcFirm->SetSortable(true);
  lcFirm->ChangeDelay = 250;
  lcUser->SetStyle(lcsDropDownList);
  lcUser->SetKeyField("USERID");
  lcUser->SetListFields("USERNAME;USERID");
  lcUser->SetSortable(true);
  lcUser->hide();
  Member->setBuddy(lcFirm);
  User->setBuddy(lcUser);
  User->installEventFilter(this);
  SetLayout(Column{Field(Member, Width(lcFirm, FirmComboWidth)),
                   Field(User, Row{Grow(txUser), Width(lcUser, FirmComboWidth)})});
  WhenChanged({lcFirm}, [this] { FirmChange(); });
  WhenChanged({lcUser}, [this] { UserChange(); });
}

TfrmTransElemMember::~TfrmTransElemMember() {
  DoneUserLookup();
  DoneFirmLookup();
}

TUserFirmJunction* TfrmTransElemMember::BrokerJoin() const {
  // The junction goes with its module, which the main window frees before the dialogs that it still owns.
  return fJunction && fJunction == TUserFirmJunction::Instance() ? fJunction : nullptr;
}

bool TfrmTransElemMember::Shown() const {
  return OwnVisible(this);
}

void TfrmTransElemMember::InitializeControls() {
  if (Shown() && !IsAdministrator()) HideAndAdjustRest();
  lcFirm->AutoDropDown = false;
  lcUser->AutoDropDown = false;
  txUser->clear();
  TfrmBaseTransElem::InitializeControls();
  if (Shown()) {
    if (Dialog()->Mode() == dmPacket) fCalcProvisionFrame = Dialog()->FindFrame<TfrmTransElemCalcProvision>();
    fJunction = TUserFirmJunction::Instance();
    InitFirmLookup();
    InitUserLookup();
  }
  const TDialogMode mode = Dialog()->Mode();
  EnableControl(lcFirm, mode == dmEnter || mode == dmPacket);
  Member->setEnabled(OwnEnabled(lcFirm));
}

void TfrmTransElemMember::InitFirmLookup() {
  if (!BrokerJoin()) return;
  const TFirmListLayout layout = FirmListLayout();
  TVynViewPtr former = std::move(fFirms);
  lcFirm->SetListFields(layout.fields);
  fFirms = BrokerJoin()->SelectFirms(layout.order);
  lcFirm->SetListSource(fFirms.get());
  FitDropDownCount(lcFirm);
  BrokerJoin()->RemoveFirms(former);
}

void TfrmTransElemMember::InitUserLookup() {
  if (!BrokerJoin()) return;
  fUsers = BrokerJoin()->SelectUsers({}, "USERNAME");
  lcUser->SetListSource(fUsers.get());
  FitDropDownCount(lcUser);
}

void TfrmTransElemMember::DoneUserLookup() {
  lcUser->SetListSource(static_cast<TVynView*>(nullptr));
  if (BrokerJoin()) BrokerJoin()->RemoveUsers(fUsers);
  fUsers.reset();
}

void TfrmTransElemMember::DoneFirmLookup() {
  lcFirm->SetListSource(static_cast<TVynView*>(nullptr));
  if (BrokerJoin()) BrokerJoin()->RemoveFirms(fFirms);
  fFirms.reset();
}

void TfrmTransElemMember::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  if (!Shown()) return;
  DoneUserLookup();
  DoneFirmLookup();
}

void TfrmTransElemMember::SettingsChanged() {
  TfrmBaseTransElem::SettingsChanged();
  if (Shown()) InitFirmLookup();
}

void TfrmTransElemMember::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  SetTextColor(txUser, InfoFontColor());
}

void TfrmTransElemMember::DisplayParams(TVynParams& params) {
  if (!Shown() || !BrokerJoin()) return;
  const TVynParam* filter = HasShellServices() ? &ShellServices().FirmFilter() : nullptr;
  const bool filtering = filter && filter->Enabled() && VarAssigned(filter->Value());
  const QString filterFirm = filtering ? VarToStr(filter->Value()) : QString();
  if (const TVynParam* param = params.Find(ParamName)) {
    const QString user = VarToStr(param->Value());
    const QString firm = BrokerJoin()->FirmOfUser(user);
    fNettingFirm = AllowMemberRepeating && firm.isEmpty() ? user : QString();
    // Until a member is chosen the transaction is the central counterparty's, which the empty combo names.
    lcFirm->setPlaceholderText(fNettingFirm);
    if (Dialog()->Repeating() && !AllowMemberRepeating && !(filtering && firm == filterFirm)) {
      lcFirm->SetKeyValue(Variant(Null));
      lcUser->SetKeyValue(Variant(Null));
    } else {
      lcFirm->SetKeyValue(firm);
      FirmChange();
      if (ListHolds(lcUser, user)) lcUser->SetKeyValue(user);
    }
  } else if (ListCount(lcUser) == 1) {
    const Variant user = OnlyKey(lcUser);
    lcUser->SetKeyValue(user);
    lcFirm->SetKeyValue(BrokerJoin()->FirmOfUser(VarToStr(user)));
  } else if (filtering) {
    lcFirm->SetKeyValue(filterFirm);
  }
  ShowUserName();
}

void TfrmTransElemMember::FirmChange() {
  if (Shown() && BrokerJoin() && fUsers) {
    const QString firm = FirmID();
    if (firm.isEmpty()) {
      lcUser->hide();
      lcUser->SetKeyValue(Variant(Null));
      BrokerJoin()->UpdateUsers(fUsers.get(), {});
      ShowUserName();
      ShowUserLink(false);
    } else {
      BrokerJoin()->UpdateUsers(fUsers.get(), firm);
      if (!fChangeHandler) {
        fChangeHandler = true;
        const auto reset = qScopeGuard([this] { fChangeHandler = false; });
        lcUser->hide();
        const int rows = fUsers->Records().Count();
        // A firm change that follows from the choice of its user, even a late one, keeps that user.
        if (!ListHolds(lcUser, lcUser->KeyValue())) {
          const TVynRecord* best = BrokerJoin()->ChoosePreferredUser(*fUsers, 0, rows - 1);
          lcUser->SetKeyValue(best ? best->GetDataN("USERID") : Variant(Null));
        }
        ShowUserLink(rows > 1);
      }
      ShowUserName();
    }
    FitDropDownCount(lcUser);
  }
  ReportChange(lcFirm);
}

void TfrmTransElemMember::UserChange() {
  if (Shown() && !fChangeHandler && BrokerJoin()) {
    const QString user = UserID();
    if (user.isEmpty()) return;
    fChangeHandler = true;
    const auto reset = qScopeGuard([this] { fChangeHandler = false; });
    lcFirm->SetKeyValue(BrokerJoin()->FirmOfUser(user));
  }
  ShowUserName();
  ReportChange(lcUser);
}

bool TfrmTransElemMember::eventFilter(QObject* watched, QEvent* event) {
  if (watched == User && event->type() == QEvent::MouseButtonRelease) UserClick();
  return TfrmBaseTransElem::eventFilter(watched, event);
}

void TfrmTransElemMember::UserClick() {
  if (ListCount(lcUser) < 2) return;
  ShowUserLink(false);
  txUser->hide();
  lcUser->show();
  lcUser->setFocus();
}

void TfrmTransElemMember::ShowUserLink(bool link) {
  QFont font = User->font();
  font.setUnderline(link);
  User->setFont(font);
  SetTextColor(User, link ? LinkColor : palette().color(QPalette::WindowText));
  User->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (!link && lcUser->isHidden()) txUser->show();
}

void TfrmTransElemMember::ShowUserName() {
  QString user = UserID();
  QString name;
  if (const TVynRecord* row = lcUser->CurrentRow()) {
    name = row->AsString("USERNAME");
  } else if (FirmID().isEmpty() && !fNettingFirm.isEmpty() && BrokerJoin()) {
    // The exchange takes a netting order from the user who sends it, in the central counterparty's name.
    user = Dialog()->Manager() ? Dialog()->Manager()->UserID() : QString();
    name = BrokerJoin()->NameOfUser(user);
  }
  if (user.isEmpty()) return txUser->clear();
  if (name.isEmpty()) return txUser->setText(user);
  QString text = Format("%s (%s)", name, user);
  // Never wider than the firm's combo: the name is cut, and the id stays whole.
  const QFontMetrics metrics(User->font());
  const int room = lcFirm->width();
  while (name.size() > 1 && metrics.horizontalAdvance(text) > room) {
    name.chop(1);
    while (name.size() > 1 && (name.back() == u' ' || name.back() == u'.')) name.chop(1);
    text = Format("%s... (%s)", name, user);
  }
  txUser->setText(text);
}

void TfrmTransElemMember::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (!Shown()) return;
  if (!UserID().isEmpty()) {
    params.Put(ParamName, UserID());
  } else if (FirmID().isEmpty() && !fNettingFirm.isEmpty()) {
    params.Put(ParamName, fNettingFirm);
  }
}

bool TfrmTransElemMember::InputAccepted() const {
  if (!TfrmBaseTransElem::InputAccepted()) return false;
  if (!Shown() || (FirmID().isEmpty() && !fNettingFirm.isEmpty())) return true;
  return !FirmID().isEmpty() && !UserID().isEmpty();
}

bool TfrmTransElemMember::Validate(TVynParams& params) {
  if (!TfrmBaseTransElem::Validate(params)) return false;
  if (!Shown() || Dialog()->Mode() != dmPacket || !fCalcProvisionFrame || fCalcProvisionFrame->Checked() ||
      !BrokerJoin())
    return true;
  if (BrokerJoin()->GetValidUser(UserID()) == UserID()) return true;
  MessageDlg(Dialog(), UserFirmMismatchPktEnter(), mtWarning, {mrClose});
  return false;
}

bool TfrmTransElemMember::CanShow() {
  if (!Shown() || Dialog()->Mode() != dmAccept || !VarToStr(lcFirm->Value()).isEmpty()) return true;
  MessageDlg(Dialog(), NoCpFirmMain, mtInformation, {mrClose}, {.contentText = NoCpFirmText, .activeButton = mrClose});
  return false;
}

}  // namespace salvent
