#include "admin/dialogs/PermissionsDialog.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "platform/Format.h"
#include "settings/Edition.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr TText FirmCaption{"FirmUserPerms", "FirmCaption", "Change Firm Permissions"};
constexpr TText UserCaption{"FirmUserPerms", "UserCaption", "Change User Permissions"};

constexpr std::uint32_t DefaultPerms = 15;
constexpr int BoxesPerColumn = 8;
constexpr int ShortSet = 16;

/// The permissions, bit by bit.
constexpr TText PermTexts[] = {{"FirmUserPerms", "Perm0", "View prices"},
                               {"FirmUserPerms", "Perm1", "View orderbook"},
                               {"FirmUserPerms", "Perm2", "Trade"},
                               {"FirmUserPerms", "Perm3", "View firm"},
                               {"FirmUserPerms", "Perm4", "Operate"},
                               {"FirmUserPerms", "Perm5", "Market maker"},
                               {"FirmUserPerms", "Perm6", "Report"},
                               {"FirmUserPerms", "Perm7", "Relation"},
                               {"FirmUserPerms", "Perm8", "TECHMON"},
                               {"FirmUserPerms", "Perm9", "Price stabilizer"},
                               {"FirmUserPerms", "Perm10", "Reserved 10"},
                               {"FirmUserPerms", "Perm11", "Reserved 11"},
                               {"FirmUserPerms", "Perm12", "Reserved 12"},
                               {"FirmUserPerms", "Perm13", "Reserved 13"},
                               {"FirmUserPerms", "Perm14", "Specialist buy"},
                               {"FirmUserPerms", "Perm15", "Specialist sell"},
                               {"FirmUserPerms", "Perm16", "External liquidity"}};
constexpr TText Reserved{"FirmUserPerms", "Reserved", "Reserved %d"};

bool UserMode(const TfrmTransElemIdMBISec* frame) {
  return frame->UserIdMode();
}

QString TransactionOf(bool user) {
  return user ? "OPR_USER_PERMS" : "OPR_FIRM_PERMS";
}

QString TableOf(bool user) {
  return user ? "USER_PERMS" : "FIRM_PERMS";
}

TVynMarketType LowestKnownMarket() {
  for (const TVynMarketType market : {mktEquities, mktCurrency}) {
    if (KnownMarketTypes.Has(market)) return market;
  }
  return mktAnything;
}

}  // namespace

TdlgFirmUserPerms::TdlgFirmUserPerms(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Change Firm Permissions");
  Ok->setText("OK");
  Cancel->setText("Close");
  fGrid = new QGridLayout(Perms);
  for (const TText& text : PermTexts) {
    auto* box = new QCheckBox(text(), Perms);
    box->setObjectName(Format("Perm%d", static_cast<int>(fBoxes.size())));
    fBoxes.push_back(box);
  }
  LayOutBoxes();
  SetContent(Column{frmSec, Perms});
}

void TdlgFirmUserPerms::LayOutBoxes() {
  for (QCheckBox* box : fBoxes) fGrid->removeWidget(box);
  for (int i = 0; i < static_cast<int>(fBoxes.size()); ++i)
    fGrid->addWidget(fBoxes[i], i % BoxesPerColumn, i / BoxesPerColumn);
}

void TdlgFirmUserPerms::FormCreate() {
  TdlgBaseTE::FormCreate();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
}

void TdlgFirmUserPerms::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  SetCaption(UserMode(frmSec) ? UserCaption() : FirmCaption());
  UpdatePermsLength();
  const Variant perms = params.Get("PERMS");
  ShowPermsCode(VarAssigned(perms) ? static_cast<std::uint32_t>(perms.ToInt64()) : DefaultPerms);
  DisablePerms(5, 5);
  switch (LowestKnownMarket()) {
    case mktEquities: DisablePerms(10, 13); break;
    case mktCurrency: DisablePerms(9, 13); break;
    default: DisablePerms(8, 15); break;
  }
}

void TdlgFirmUserPerms::UpdatePermsLength() {
  if (fPermsLength != 0) return;
  fPermsLength = ShortSet;
  const TKelmaIface* market = Market();
  const TKelmaMessage* transaction = market ? market->Transactions.Find(TransactionOf(UserMode(frmSec))) : nullptr;
  const TKelmaField* field = transaction ? transaction->Input.Find("PERMISSION") : nullptr;
  if (field && field->Type == TTEFieldType::ftInteger) {
    fPermsLength = static_cast<int>(fBoxes.size());
    fPermsAsInt = true;
  } else if (field) {
    fPermsLength = field->Size;
  }
  if (fPermsLength <= ShortSet) {
    while (static_cast<int>(fBoxes.size()) > fPermsLength) {
      delete fBoxes.back();
      fBoxes.pop_back();
    }
    return;
  }
  for (int i = static_cast<int>(fBoxes.size()); i < fPermsLength; ++i) {
    auto* box = new QCheckBox(Reserved(i), Perms);
    box->setObjectName(Format("Perm%d", i));
    box->setEnabled(false);
    fBoxes.push_back(box);
  }
  LayOutBoxes();
}

void TdlgFirmUserPerms::DisablePerms(int from, int to) {
  for (int i = from; i <= to && i < static_cast<int>(fBoxes.size()); ++i) fBoxes[i]->setEnabled(false);
}

void TdlgFirmUserPerms::ShowPermsCode(std::uint32_t code) {
  for (int i = 0; i < fPermsLength && i < static_cast<int>(fBoxes.size()) && i < 32; ++i)
    fBoxes[i]->setChecked((code >> i) & 1);
}

std::uint32_t TdlgFirmUserPerms::PermsCode() const {
  std::uint32_t code = 0;
  for (int i = 0; i < static_cast<int>(fBoxes.size()) && i < 32; ++i) {
    if (fBoxes[i]->isChecked()) code |= 1u << i;
  }
  return code;
}

void TdlgFirmUserPerms::GatherParams(TVynParams& params) {
  TransactionName = TransactionOf(UserMode(frmSec));
  TdlgBaseTE::GatherParams(params);
  const int count = std::min(fPermsLength, static_cast<int>(fBoxes.size()));
  if (fPermsAsInt) {
    params.Add("PERMISSION", static_cast<qint64>(PermsCode()));
    return;
  }
  QString digits(fPermsLength - count, u'0');
  for (int i = count - 1; i >= 0; --i) digits += fBoxes[i]->isChecked() ? u'1' : u'0';
  params.Add("PERMISSION", digits);
}

void TdlgFirmUserPerms::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgBaseTE::FrameChanged(frame, sender);
  if (frame == frmSec && !Initializing()) UpdatePermsCode();
}

void TdlgFirmUserPerms::UpdatePermsCode() {
  const bool user = UserMode(frmSec);
  const TVynTable* table = Store()->Tables().Find(TableOf(user));
  if (!table) return;
  TVynParams params;
  GatherParams(params);
  CheckSecUniq(params);
  std::vector<Variant> key{VarToStr(params.Get(user ? "USERID" : "FIRMID"))};
  for (const char* name : {"BOARDID", "MARKETID", "INSTRID", "SECCODE", "SECUNIQ"})
    key.emplace_back(VarToStr(params.Get(name)));
  const TVynRecord* row = table->Records().Find(key);
  ShowPermsCode(row ? static_cast<std::uint32_t>(row->AsInt64("PERMSCODE")) : DefaultPerms);
}

}  // namespace salvent
