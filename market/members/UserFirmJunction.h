#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "foundation/collections/Masks.h"
#include "store/views/VynView.h"
#include "store/views/VynViewLink.h"

namespace salvent {

class TParamsFilter;

/// Knows, over the trading session's USERS and FIRMS, which users belong to which firm, which user of a firm is the one
/// that enters orders in its name, and which firms an administrator may act for. The main window keeps one for the
/// life of the program; the member element, the default account and the packets use it. Main thread only.
class TUserFirmJunction {
public:
  TUserFirmJunction();
  TUserFirmJunction(const TUserFirmJunction&) = delete;
  TUserFirmJunction& operator=(const TUserFirmJunction&) = delete;
  ~TUserFirmJunction();

  /// The one made last; null when none lives.
  static TUserFirmJunction* Instance();

  /// Null drops the views; a new store rebuilds them. Throws NameNotFound when USERS or FIRMS lack what it reads.
  void SetStore(TVynStore* store);
  TVynStore* Store() const { return fStore; }
  /// The user types accepted; 0 accepts all.
  void SetUserMask(std::uint32_t mask);
  std::uint32_t UserMask() const { return fUserMask; }
  /// The firm types accepted; 0 accepts all.
  void SetFirmMask(std::uint32_t mask);
  /// The exchange whose firms are offered; empty for any.
  void SetExchange(const QString& exchange);
  const QString& Exchange() const { return fExchange; }
  /// Types that make a user the preferred one of its firm, where several are active.
  TMasks& PreferredUserTypes() { return fPrefUserType; }
  /// Copies the masks, the exchange and the store, in that order.
  void Assign(const TUserFirmJunction& other);

  /// The firm of the user, or the firm's name; empty when unknown.
  QString FirmOfUser(const QString& userId, bool withName = false) const;
  /// The user's name; empty when unknown.
  QString NameOfUser(const QString& userId) const;
  /// The preferred user of the firm, or the user's name; empty when the firm has no user of an accepted type.
  QString UserOfFirm(const QString& firmId, bool withName = false) const;
  /// The user when it is an active user of its firm, else the firm's preferred user; empty when there is none.
  QString GetValidUser(const QString& userId) const;
  /// Asks before an operation for a user that is not its firm's preferred one. Throws EAbort when the user refuses
  /// it, or when the firm has no user to act for.
  void CheckUser(const QString& userId);
  /// Whether CheckUser stops asking about a user that is not the preferred one.
  bool DontAskUserMismatch = false;

  /// The best of the view's rows first..last: active before inactive, a preferred type before another, then the
  /// smallest id. Null when first > last.
  TVynRecord* ChoosePreferredUser(const TVynView& view, int first, int last) const;

  /// A view of the firms that may be chosen, kept current as users come and go; the caller's test narrows it. An
  /// empty order takes the profile's. Give it back with RemoveFirms().
  TVynViewPtr SelectFirms(QString orderBy, TVynAcceptRecordEvent accept = {});
  void RemoveFirms(TVynViewPtr& view);
  /// A view of the active users of one firm, or of all firms for an empty one. Give it back with RemoveUsers().
  TVynViewPtr SelectUsers(const QString& firmId, const QString& orderBy);
  void RemoveUsers(TVynViewPtr& view);
  /// Narrows a view of SelectUsers() to another firm.
  void UpdateUsers(TVynView* view, const QString& firmId);

private:
  void Prepare();
  void Dismiss();
  /// The user's row; null when unknown.
  const TVynRecord* FindUser(const QString& userId) const;
  bool FilterUsers(const TVynRecord* row) const;
  bool FilterFirms(const TVynRecord* row) const;
  void HandleUsers(const TVynEvent& event);
  void RefreshFirms();
  bool Prepared() const { return fUsers != nullptr; }

  TVynStore* fStore = nullptr;
  TVynTable* tUsers = nullptr;
  TVynTable* tFirms = nullptr;
  TVynViewPtr fUsers;
  TVynViewHandler fUsersHandler;
  /// Those handed out, not owned.
  std::vector<TVynView*> fFirmViews;
  /// The criteria of each users view handed out.
  std::vector<std::pair<TVynView*, std::shared_ptr<TParamsFilter>>> fUserViews;

  TVynColumn* cUserID = nullptr;
  TVynColumn* cUserName = nullptr;
  TVynColumn* cUserStat = nullptr;
  TVynColumn* cUserType = nullptr;
  TVynColumn* cUserFirm = nullptr;
  TVynColumn* cFirmType = nullptr;
  TVynColumn* cExchange = nullptr;
  TVynColumn* cFirmID = nullptr;
  TVynColumn* cFirmName = nullptr;

  std::uint32_t fUserMask = 0;
  std::uint32_t fFirmMask = 0;
  QString fExchange;
  TMasks fPrefUserType;
};

}  // namespace salvent
