#include "edition/dialogs/AcceptPacketDialog.h"

#include <memory>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "market/accounts/DefaultAccount.h"
#include "market/members/UserFirmJunction.h"
#include "store/filters/VynFilters.h"
#include "store/tables/VynTable.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

constexpr char Section[] = "AcceptPacket";
constexpr TText NoCpFirmMainText{Section, "NoCpFirmMain", "Negdeal can not be accepted"};
constexpr TText NoCpFirmTextText{Section, "NoCpFirmText",
                                 "Perhaps, the corresponding firm has no special user that can accept negdeals."};

/// Room for a name of most of its 30 letters.
constexpr int TraderComboWidth = 30;

}  // namespace

TdlgAcceptPacket::TdlgAcceptPacket(const TTransDialogArgs& args)
    : TdlgBaseAcceptPacket(args), fNoCpFirmText(NoCpFirmTextText()), fNoCpFirmMain(NoCpFirmMainText()) {
  frmTrdAcc->Box()->setTitle("Create accept orders using");
  lcTrader->SetStyle(lcsDropDownList);
  lcTrader->SetKeyField("USERID");
  lcTrader->SetListFields("USERNAME;USERID");
  lcTrader->SetSortable(true);
  Trader->setBuddy(lcTrader);
  SetBody(Column{frmTrdAcc, Inside(TraderPanel, Field(Trader, Width(lcTrader, TraderComboWidth)), 0)});
  WhenChanged({lcTrader}, [this] { TraderChanged(); });
}

QString TdlgAcceptPacket::FilteredFirm() {
  if (!HasShellServices()) return {};
  const TVynParam& filter = ShellServices().FirmFilter();
  return filter.Enabled() && VarAssigned(filter.Value()) ? VarToStr(filter.Value()) : QString();
}

bool TdlgAcceptPacket::ClientCodes() const {
  return Market() && Market()->Options.Has(kmoClientCode);
}

TUserFirmJunction* TdlgAcceptPacket::Junction() const {
  // The junction goes with its module, which the main window frees before the dialogs that it still owns.
  return fJunction && fJunction == TUserFirmJunction::Instance() ? fJunction : nullptr;
}

void TdlgAcceptPacket::FormCreate() {
  TdlgBaseAcceptPacket::FormCreate();
  const bool administrator = IsAdministrator();
  // Where deals name no client, the firm's default account is the account, and there is nothing to choose; an
  // administrator without a firm filter chooses one, since no firm is known.
  if (!ClientCodes()) {
    Account = new TDefaultAccount(*this);
    if (!FilteredFirm().isEmpty() || !administrator) frmTrdAcc->HideAccount();
  }
  if (OwnVisible(frmTrdAcc->Lookup())) frmTrdAcc->Lookup()->setFocus();

  fJunction = TUserFirmJunction::Instance();
  const QString firm = FilteredFirm();
  if (!firm.isEmpty()) {
    if (Account) {
      Account->SetFirmID(firm);
    } else {
      frmTrdAcc->SetFirmID(firm);
    }
  }

  if (administrator) {
    if (!firm.isEmpty() && Junction()) fUserID = Junction()->UserOfFirm(firm);
    if (Junction()) fTraders = Junction()->SelectUsers(firm, "USERNAME");
    lcTrader->SetListSource(fTraders.get());
    if (!fUserID.isEmpty()) lcTrader->SetKeyValue(fUserID);
  } else {
    // Anyone else accepts in the own name.
    fUserID = Manager()->UserID();
    TVynTable* users = NeedTable(*Store(), "USERS");
    // The identifier is compared as a value: it never becomes part of an expression.
    auto own = std::make_shared<TParamsFilter>(users);
    own->Setup({{"USERID", fUserID}});
    fTraders = users->Select("USERNAME", {},
                             [own](TVynView*, TVynRecord* row, bool& accept) { accept = accept && own->Match(row); });
    lcTrader->setEnabled(false);
    Trader->setEnabled(false);
    lcTrader->SetListSource(fTraders.get());
    lcTrader->SetKeyValue(fUserID);
  }
  FitDropDownCount(lcTrader);
}

void TdlgAcceptPacket::BeforeDestruction() {
  lcTrader->SetListSource(static_cast<TVynView*>(nullptr));
  if (OwnEnabled(lcTrader) && Junction()) Junction()->RemoveUsers(fTraders);
  fTraders.reset();
  TdlgBaseAcceptPacket::BeforeDestruction();
}

bool TdlgAcceptPacket::CanShow() {
  if (!TdlgBaseAcceptPacket::CanShow()) return false;
  if (FilteredFirm().isEmpty() || !fUserID.isEmpty()) return true;
  MessageDlg(this, fNoCpFirmMain, mtInformation, {mrClose}, {.contentText = fNoCpFirmText, .activeButton = mrClose});
  return false;
}

void TdlgAcceptPacket::TraderChanged() {
  if (!IsAdministrator() || !FilteredFirm().isEmpty() || !Junction()) return;
  const QString firm = Junction()->FirmOfUser(VarToStr(lcTrader->KeyValue()));
  if (!firm.isEmpty()) frmTrdAcc->SetFirmID(firm);
}

void TdlgAcceptPacket::GatherParams(TVynParams& params) {
  TdlgBaseAcceptPacket::GatherParams(params);
  if (Account && (!FilteredFirm().isEmpty() || !IsAdministrator())) {
    // A firm without a default account has its account named when the deal is sent.
    if (Account->GetAccount().isEmpty()) {
      params.Delete("ACCOUNT");
    } else {
      params.Put("ACCOUNT", Account->GetAccount()).SetVisible(false);
    }
  }
  if (OwnEnabled(lcTrader) && lcTrader->CurrentRow()) {
    params.Put("USERFIRMID", lcTrader->KeyValue());
  } else if (!fUserID.isEmpty()) {
    params.Put("USERFIRMID", fUserID);
  }
}

bool TdlgAcceptPacket::InputAccepted() const {
  return (!Account || Account->IsReady()) && (!OwnEnabled(lcTrader) || lcTrader->CurrentRow()) &&
         TdlgBaseAcceptPacket::InputAccepted();
}

}  // namespace salvent
