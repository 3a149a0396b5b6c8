#include "market/accounts/DefaultAccount.h"

#include <QSet>

#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "market/members/UserFirmJunction.h"
#include "store/VynData.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {
namespace {

constexpr char DefaultType[] = "D";
/// What an account name built from a firm's or a user's identifier ends with.
constexpr char AccountSuffix[] = "CURR0";
constexpr int ReplacedTail = 5;

/// Firms whose default account packet rows have looked for during the session; their case doesn't count.
QSet<QString>& Preloaded() {
  static QSet<QString> firms;
  return firms;
}

bool OnCurrencyMarket(const TdlgBaseTE& dialog) {
  const TVynMarketType market = dialog.GetMarketType();
  return market == mktCurrency ||
         (market == mktAnything && dialog.Manager() && dialog.Manager()->MarketType().Has(mktCurrency));
}

/// The accounts of another firm are asked for by name; the user's own come without parameters.
TVynParams LoadParams(const QString& firm, const QString& ownFirm) {
  return firm == ownFirm ? TVynParams() : TVynParams{{"FIRMID", firm}};
}

/// The firm of a transaction or row, and the value that names the account when the firm has no default one.
struct TAccountOwner {
  QString firm;
  QString source;
};

TAccountOwner OwnerOf(const Variant& user, const Variant& firm, const QString& ownFirm,
                      const TUserFirmJunction* junction) {
  if (!user.IsEmpty()) return {junction ? junction->FirmOfUser(VarToStr(user)) : QString(), VarToStr(user)};
  if (!firm.IsEmpty()) return {VarToStr(firm), VarToStr(firm)};
  return {ownFirm, ownFirm};
}

}  // namespace

QString DefaultAccountOf(const TVynTable& table, const QString& firm) {
  const TVynColumn* firmColumn = NeedColumn(&table, "FIRMID");
  const TVynColumn* type = NeedColumn(&table, "TYPE");
  const TVynColumn* account = NeedColumn(&table, "TRDACCID");
  // Compared as values: an identifier never becomes part of an expression.
  for (const TVynRecord* row : table.Records()) {
    if (row->AsString(firmColumn) == firm && row->AsString(type) == DefaultType) return row->AsString(account);
  }
  return {};
}

QString FirmOfAccount(const TVynTable& table, const QString& account) {
  const TVynColumn* firm = NeedColumn(&table, "FIRMID");
  const TVynColumn* id = NeedColumn(&table, "TRDACCID");
  for (const TVynRecord* row : table.Records()) {
    if (row->AsString(id) == account) return row->AsString(firm);
  }
  return {};
}

TDefaultAccount::TDefaultAccount(TdlgBaseTE& dialog)
    : TDefaultAccount(&dialog, *dialog.Manager(), OnCurrencyMarket(dialog)) {}

TDefaultAccount::TDefaultAccount(QObject* owner, TUlmarManager& manager, bool currency)
    : QObject(owner),
      fManager(manager),
      fCurrency(currency),
      fFirmID(manager.FirmID()),
      fTable(NeedTable(manager.Store(), "TRDACC")) {
  UpdateAccount();
}

void TDefaultAccount::SetFirmID(const QString& firm) {
  if (firm == fFirmID) return;
  fFirmID = firm.isEmpty() ? fManager.FirmID() : firm;
  UpdateAccount();
}

void TDefaultAccount::UpdateAccount() {
  if (!fCurrency) {
    fIsReady = true;
    return;
  }
  fAccount.clear();
  DetectAccount();
  if (!fAccount.isEmpty()) return;
  fIsReady = false;
  // Whatever the load brings, the detection runs again for the firm that is current by then.
  fManager.LoadTable("TRDACC", LoadParams(fFirmID, fManager.FirmID()), true,
                     {this, [this](TKelmaJob&) { DetectAccount(); }});
}

void TDefaultAccount::DetectAccount() {
  fIsReady = true;
  if (QString account = DefaultAccountOf(*fTable, fFirmID); !account.isEmpty()) fAccount = std::move(account);
}

void EnsureAccount(TVynParams& params) {
  const TUlmarManager* manager = TUlmarManager::Instance();
  if (!manager) return;
  EnsureAccount(params, manager->Store(), manager->FirmID(), TUserFirmJunction::Instance());
}

void EnsureAccount(TVynParams& params, const TVynStore& store, const QString& ownFirm,
                   const TUserFirmJunction* junction) {
  const TVynTable* accounts = NeedTable(store, "TRDACC");
  TVynParam* account = params.Find("ACCOUNT");
  if (!account || !VarAssigned(account->Value())) {
    const TVynParam* user = params.Find("USERFIRMID");
    const TVynParam* firm = params.Find("FIRMID");
    const TAccountOwner owner =
        OwnerOf(user ? user->Value() : Variant(), firm ? firm->Value() : Variant(), ownFirm, junction);
    QString value = DefaultAccountOf(*accounts, owner.firm);
    if (value.isEmpty())
      value = owner.source.chopped(std::min<qsizetype>(ReplacedTail, owner.source.size())) + AccountSuffix;
    account = &params.Put("ACCOUNT", value);
  }
  account->SetVisible(false);
}

void CacheAccount(const TVynRecord& record) {
  const TVynTable& table = *record.Table();
  const TVynColumn* account = FindColumn(&table, "ACCOUNT");
  if (!account || !record.GetIsNullC(account)) return;
  TUlmarManager* manager = TUlmarManager::Instance();
  if (!manager) return;
  const TVynColumn* user = FindColumn(&table, "USERFIRMID");
  const TVynColumn* firm = FindColumn(&table, "FIRMID");
  const TAccountOwner owner =
      OwnerOf(user ? record.GetDataC(user) : Variant(), firm ? record.GetDataC(firm) : Variant(), manager->FirmID(),
              TUserFirmJunction::Instance());
  if (IsAccountCached(owner.firm)) return;
  if (!DefaultAccountOf(*NeedTable(manager->Store(), "TRDACC"), owner.firm).isEmpty()) return;
  manager->LoadTable("TRDACC", LoadParams(owner.firm, manager->FirmID()), true);
}

bool IsAccountCached(const QString& firm) {
  QSet<QString>& firms = Preloaded();
  const QString key = firm.toUpper();
  if (firms.contains(key)) return true;
  firms.insert(key);
  return false;
}

void ClearAccountCache() {
  Preloaded().clear();
}

}  // namespace salvent
