#pragma once

#include <QObject>
#include <QString>

#include "store/VynFwd.h"

namespace salvent {

class TKelmaJob;
class TUlmarManager;
class TUserFirmJunction;
class TVynParams;
class TdlgBaseTE;

/// Follows the firm of a transaction dialog and finds its default trading account, the firm's TRDACC row of TYPE "D",
/// asking the engine for the firm's accounts when the store lacks them. It lives as long as its dialog, and a load
/// that completes after it is gone is dropped.
class TDefaultAccount : public QObject {
  Q_OBJECT

public:
  /// Starts with the user's own firm. Throws NameNotFound when the store has no TRDACC.
  explicit TDefaultAccount(TdlgBaseTE& dialog);
  /// The same for a dialog of `currency` or another market.
  TDefaultAccount(QObject* owner, TUlmarManager& manager, bool currency);

  /// Empty while the firm's default account is unknown.
  const QString& GetAccount() const { return fAccount; }
  /// False while the firm's accounts are loading.
  bool IsReady() const { return fIsReady; }
  const QString& FirmID() const { return fFirmID; }
  /// Empty is the user's own firm.
  void SetFirmID(const QString& firm);

private:
  void UpdateAccount();
  void DetectAccount();

  TUlmarManager& fManager;
  bool fCurrency;
  QString fFirmID;
  TVynTable* fTable;
  bool fIsReady = true;
  /// The row's TRDACCID rather than the row, which a refresh may replace.
  QString fAccount;
};

/// The default trading account of the firm in `table`, a TRDACC; empty when it has none.
QString DefaultAccountOf(const TVynTable& table, const QString& firm);
/// The firm whose trading account `account` is in `table`, a TRDACC; empty when the table lacks the account.
QString FirmOfAccount(const TVynTable& table, const QString& account);

/// Gives the parameters a hidden ACCOUNT when they have none: the default account of the firm of USERFIRMID, else of
/// FIRMID, else of the user's own firm; without one, the firm's account name built from USERFIRMID or FIRMID.
void EnsureAccount(TVynParams& params);
void EnsureAccount(TVynParams& params, const TVynStore& store, const QString& ownFirm,
                   const TUserFirmJunction* junction);

/// For a row of an order packet without an ACCOUNT: has the accounts of its firm loaded, once per firm and session.
void CacheAccount(const TVynRecord& record);
/// Whether the firm was looked at before; it is from now on.
bool IsAccountCached(const QString& firm);
/// Forgets the firms looked at; the session has closed.
void ClearAccountCache();

}  // namespace salvent
