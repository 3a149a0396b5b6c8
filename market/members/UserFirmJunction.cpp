#include "market/members/UserFirmJunction.h"

#include "foundation/translation/Texts.h"
#include "platform/Exceptions.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "store/filters/VynFilters.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

constexpr TText UserFirmMissing{
    "UserFirmMissing", "Selected order was introduced by a firm %s with no special user.\r\nAction cancelled."};
constexpr TText UserFirmMismatch{
    "UserFirmMismatch",
    "Selected order was introduced by a user %s different from special firm user %s.\r\nContinue operation?"};

TUserFirmJunction* gInstance = nullptr;

bool Active(const TVynRecord* row, const TVynColumn* status) {
  return row->AsString(status) == "A";
}

}  // namespace

TUserFirmJunction::TUserFirmJunction() {
  gInstance = this;
}

TUserFirmJunction::~TUserFirmJunction() {
  Dismiss();
  if (gInstance == this) gInstance = nullptr;
}

TUserFirmJunction* TUserFirmJunction::Instance() {
  return gInstance;
}

void TUserFirmJunction::SetStore(TVynStore* store) {
  if (store == fStore) return;
  if (fStore) Dismiss();
  fStore = store;
  if (fStore) Prepare();
}

void TUserFirmJunction::Prepare() {
  try {
    tUsers = NeedTable(*fStore, "USERS");
    tFirms = NeedTable(*fStore, "FIRMS");
    cUserID = NeedColumn(tUsers, "USERID");
    cUserName = NeedColumn(tUsers, "USERNAME");
    cUserStat = NeedColumn(tUsers, "STATUS");
    cUserType = NeedColumn(tUsers, "USERTYPE");
    cUserFirm = NeedColumn(tUsers, "FIRMID");
    cExchange = NeedColumn(tFirms, "EXCHANGE");
    cFirmID = NeedColumn(tFirms, "FIRMID");
    cFirmName = FindColumn(tFirms, "FIRMNAME");
    cFirmType = FindColumn(tFirms, "TYPE");
    fUsers = tUsers->Select("FIRMID,STATUS,USERID", {},
                            [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && FilterUsers(row); });
    fUsersHandler.OnHandle = [this](TVynView*, const TVynEvent& event) { HandleUsers(event); };
    fUsersHandler.SetView(fUsers.get());
  } catch (...) {
    fStore = nullptr;
    Dismiss();
    throw;
  }
}

void TUserFirmJunction::Dismiss() {
  fUsersHandler.SetView(nullptr);
  fUsers.reset();
  fFirmViews.clear();
  fUserViews.clear();
  tUsers = tFirms = nullptr;
}

void TUserFirmJunction::SetUserMask(std::uint32_t mask) {
  if (std::exchange(fUserMask, mask) == mask) return;
  if (fUsers) fUsers->Refresh();
}

void TUserFirmJunction::SetFirmMask(std::uint32_t mask) {
  if (std::exchange(fFirmMask, mask) != mask) RefreshFirms();
}

void TUserFirmJunction::SetExchange(const QString& exchange) {
  if (std::exchange(fExchange, exchange) != exchange) RefreshFirms();
}

void TUserFirmJunction::Assign(const TUserFirmJunction& other) {
  SetExchange(other.fExchange);
  SetUserMask(other.fUserMask);
  SetFirmMask(other.fFirmMask);
  fPrefUserType.SetItems(other.fPrefUserType.Items());
  SetStore(other.fStore);
}

bool TUserFirmJunction::FilterUsers(const TVynRecord* row) const {
  return fUserMask == 0 || (static_cast<std::uint64_t>(row->AsInt64(cUserType)) & fUserMask) != 0;
}

void TUserFirmJunction::HandleUsers(const TVynEvent& event) {
  switch (event.Reason) {
    case evSourceChange:
    case evStatusChange:
      if (fUsers && fUsers->Actual()) RefreshFirms();
      break;
    case evRecordInsert:
    case evRecordDelete:
    case evRecordUpdate: RefreshFirms(); break;
    case evFieldsChange:
    case evRecordSignal: break;
  }
}

void TUserFirmJunction::RefreshFirms() {
  // Refreshing a view may hand out or give back another; walk a copy.
  const std::vector<TVynView*> views = fFirmViews;
  for (TVynView* view : views) view->Refresh();
}

bool TUserFirmJunction::FilterFirms(const TVynRecord* row) const {
  const TEnabledStringList& allowed = Settings().Profile().FirmFilterList;
  const QString firm = row->AsString(cFirmID);
  if (allowed.Enabled() && !allowed.Items().contains(firm)) return false;
  if (fUserMask != 0 && fUsers->Find({Variant(firm)}) < 0) return false;
  if (fFirmMask != 0 && cFirmType && (static_cast<std::uint64_t>(row->AsInt64(cFirmType)) & fFirmMask) == 0)
    return false;
  return fExchange.isEmpty() || row->AsString(cExchange) == fExchange;
}

TVynViewPtr TUserFirmJunction::SelectFirms(QString orderBy, TVynAcceptRecordEvent accept) {
  if (!Prepared()) return {};
  if (orderBy.isEmpty()) orderBy = FirmListLayout().order;
  TVynViewPtr view =
      tFirms->Select(orderBy, {}, [this, accept = std::move(accept)](TVynView* sender, TVynRecord* row, bool& ok) {
        ok = ok && FilterFirms(row);
        if (ok && accept) accept(sender, row, ok);
      });
  fFirmViews.push_back(view.get());
  return view;
}

void TUserFirmJunction::RemoveFirms(TVynViewPtr& view) {
  std::erase(fFirmViews, view.get());
  view.reset();
}

TVynViewPtr TUserFirmJunction::SelectUsers(const QString& firmId, const QString& orderBy) {
  if (!Prepared()) return {};
  auto criteria = std::make_shared<TParamsFilter>(tUsers);
  TVynViewPtr view = tUsers->Select(orderBy, {}, [this, criteria](TVynView*, TVynRecord* row, bool& accept) {
    accept = accept && criteria->Match(row) && FilterUsers(row);
  });
  // The view is built already; the criteria narrow it from the first refresh on.
  fUserViews.emplace_back(view.get(), criteria);
  UpdateUsers(view.get(), firmId);
  return view;
}

void TUserFirmJunction::RemoveUsers(TVynViewPtr& view) {
  std::erase_if(fUserViews, [&](const auto& entry) { return entry.first == view.get(); });
  view.reset();
}

void TUserFirmJunction::UpdateUsers(TVynView* view, const QString& firmId) {
  const auto entry = std::ranges::find(fUserViews, view, &std::pair<TVynView*, std::shared_ptr<TParamsFilter>>::first);
  if (!view || entry == fUserViews.end()) return;
  TVynParams criteria{{"STATUS", "A"}};
  if (!firmId.isEmpty()) criteria.Put("FIRMID", firmId);
  entry->second->Setup(criteria);
  view->Refresh();
}

TVynRecord* TUserFirmJunction::ChoosePreferredUser(const TVynView& view, int first, int last) const {
  if (first > last) return nullptr;
  TVynRecord* best = view.Records()[first];
  const bool preferring = fPrefUserType.Count() > 0;
  for (int index = first + 1; index <= last; ++index) {
    TVynRecord* row = view.Records()[index];
    int d = int(Active(row, cUserStat)) - int(Active(best, cUserStat));
    if (d == 0 && preferring)
      d = int(fPrefUserType.Match(row->AsInt64(cUserType))) - int(fPrefUserType.Match(best->AsInt64(cUserType)));
    if (d == 0) d = best->AsString(cUserID).compare(row->AsString(cUserID), Qt::CaseSensitive);
    if (d > 0) best = row;
  }
  return best;
}

const TVynRecord* TUserFirmJunction::FindUser(const QString& userId) const {
  return Prepared() && !userId.isEmpty() ? tUsers->Records().Find({Variant(userId)}) : nullptr;
}

QString TUserFirmJunction::FirmOfUser(const QString& userId, bool withName) const {
  const TVynRecord* user = FindUser(userId);
  if (!user) return {};
  const QString firm = user->AsString(cUserFirm);
  if (!withName || !cFirmName) return firm;
  const TVynRecord* row = tFirms->Records().Find({Variant(firm)});
  return row ? row->AsString(cFirmName) : firm;
}

QString TUserFirmJunction::NameOfUser(const QString& userId) const {
  const TVynRecord* user = FindUser(userId);
  return user ? user->AsString(cUserName) : QString();
}

QString TUserFirmJunction::UserOfFirm(const QString& firmId, bool withName) const {
  if (!Prepared() || firmId.isEmpty()) return {};
  const int first = fUsers->Find({Variant(firmId)});
  if (first < 0) return {};
  const int last = fUsers->Find({Variant(firmId)}, {loLastRow});
  const TVynRecord* best = ChoosePreferredUser(*fUsers, first, last);
  return best->AsString(withName ? cUserName : cUserID);
}

QString TUserFirmJunction::GetValidUser(const QString& userId) const {
  if (!Prepared()) return {};
  const QString firm = FirmOfUser(userId);
  const int row = fUsers->Find({Variant(firm), Variant("A"), Variant(userId)});
  return row >= 0 ? fUsers->Records()[row]->AsString(cUserID) : UserOfFirm(firm);
}

void TUserFirmJunction::CheckUser(const QString& userId) {
  const QString valid = GetValidUser(userId);
  if (valid.isEmpty()) {
    MessageDlg(Format(UserFirmMissing(), FirmOfUser(userId)), mtWarning, {mrClose});
    throw EAbort();
  }
  if (valid == userId || DontAskUserMismatch) return;
  const TModalResult answer = MessageDlg(Format(UserFirmMismatch(), userId, valid), mtConfirmation, {mrYes, mrAbort},
                                         {.activeButton = mrAbort, .dontShowAgain = &DontAskUserMismatch});
  if (answer != mrYes) throw EAbort();
}

}  // namespace salvent
