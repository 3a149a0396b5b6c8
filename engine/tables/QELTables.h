#pragma once

#include <functional>

#include "engine/tables/SecuritiesTable.h"
#include "store/helpers/VynHelpers.h"

// Typed helpers of the engine tables that everybody reads. Rows may be null, and so are those that aren't found.
namespace salvent {

class TVynParams;

/// The face value and the accrued interest of a security, by the days from today.
struct TSecAccIntTable : TNamedTableHelper {
  TSecAccIntTable(TVynStore& store, std::function<TDateTime()> today)
      : TNamedTableHelper(store, "SECACCINT", taOptional), Today(std::move(today)) {}

  const std::function<TDateTime()> Today;
  TVynColumn* cAccruendInt = Bind("ACCINT");
  TVynColumn* cDayNo = Bind("DAYNO");
  TVynColumn* cFaceValue = Bind("FACEVALUE");
  TVynColumn* cSecCode = Bind("SECCODE");
  TVynColumn* cStartDate = Bind("STARTDATE");
};

struct TCurrencyTable : TNamedTableHelper {
  explicit TCurrencyTable(TVynStore& store, TVynTableAttributeOption option = taRequired)
      : TNamedTableHelper(store, "CURRENCY", option) {}

  TVynRecord* Find(const Variant& currId) const { return FindByKey({currId}); }
  /// The price of one unit in the base currency; 1 when it is unknown.
  double GetRate(const TVynRecord* row) const;
  double GetRate(const Variant& currId) const { return GetRate(Find(currId)); }

  TVynColumn* cCrossRate = Bind("CROSSRATE", caOptional);
  TVynColumn* cQuantity = Bind("QUANTITY", caOptional);
  TVynColumn* cAsset = Bind("ASSET", caOptional);
};

struct TSysTimeTable : TNamedTableHelper {
  explicit TSysTimeTable(TVynStore& store, TVynTableAttributeOption option = taRequired, TVynTable* table = nullptr)
      : TNamedTableHelper(store, "TESYSTIME,SYSTIME,RESYSTIME", option, table) {}

  /// A time of day with the microseconds of another column.
  static TDateTime GetTime(const TVynRecord* row, const TVynColumn* time, const TVynColumn* microseconds);

  TVynColumn* cTEDate = Bind("DATE");
  TVynColumn* cTETime = Bind("TIME");
  TVynColumn* cTEMSec = Bind("MICROSECONDS", caOptional);
  TVynColumn* cGWTime = Bind("LASTTRTIME", caOptional);
  TVynColumn* cGWMSec = Bind("LASTTRMSEC", caOptional);
  TVynColumn* cTomorrowDate = Bind("TOMORROWDATE", caOptional);
  TVynColumn* cRateDate = Bind("RATEDATE", caOptional);
  TVynColumn* cTradeSessionDate = Bind("TRADESESSIONDATE", caOptional);
};

struct TFirmsTable : TNamedTableHelper {
  explicit TFirmsTable(TVynStore& store, TVynTableAttributeOption option = taRequired, TVynTable* table = nullptr)
      : TNamedTableHelper(store, "FIRMS", option, table) {}

  TVynColumn* cFirmID = Bind("FIRMID");
  TVynColumn* cFirmName = Bind("FIRMNAME");
  TVynColumn* cStatus = Bind("STATUS");
  TVynColumn* cFirmType = Bind("TYPE", caOptional);
};

struct TUsersTable : TNamedTableHelper {
  explicit TUsersTable(TVynStore& store, TVynTableAttributeOption option = taRequired, TVynTable* table = nullptr)
      : TNamedTableHelper(store, "USERS", option, table) {}

  TVynRecord* FindUser(const QString& userId) const { return FindByKey({userId}); }
  /// Whether the user works under a master user.
  bool IsSMAUser(const TVynRecord* row) const;
  bool IsSMAUser(const QString& userId) const { return IsSMAUser(FindUser(userId)); }
  /// Whether the user works under `master`, who then answers for his orders.
  bool WorksUnder(const QString& userId, const QString& master) const;
  /// Of the engine's cancelling of orders on a disconnect.
  bool CodMonitorSupported() const { return (cCODModeSubscr && cCODMode) || cMasterUserFlag; }
  bool CodMonitorActivated(const TVynRecord* row) const;

  TVynColumn* cUserID = Bind("USERID");
  TVynColumn* cUserName = Bind("USERNAME");
  TVynColumn* cFirmID = Bind("FIRMID");
  TVynColumn* cStatus = Bind("STATUS");
  TVynColumn* cUserType = Bind("USERTYPE", caOptional);
  TVynColumn* cUserType32 = Bind("TYPE32", caOptional);
  TVynColumn* cFirmType = Bind("FIRMTYPE", caOptional);
  TVynColumn* cUserRole = Bind("ROLE", caOptional);
  TVynColumn* cCODModeSubscr = Bind("CODMODESUBSCR", caOptional);
  TVynColumn* cCODMode = Bind("CODMODE", caOptional);
  TVynColumn* cMasterUserFlag = Bind("MASTERUSERFLAG", caOptional);
  TVynColumn* cMasterUser1 = Bind("MASTERUSER1", caOptional);
  TVynColumn* cMasterUser2 = Bind("MASTERUSER2", caOptional);
  TVynColumn* cSessionUID = Bind("SESSION_UID", caOptional);
  TVynColumn* cUserGroup = Bind("USERGROUP", caOptional);
};

/// The events of the trading schedule.
struct TTradeTimeTable : TNamedTableHelper {
  explicit TTradeTimeTable(TVynStore& store, TVynTableAttributeOption option = taRequired);

  bool EventMustBeConfirmed(const TVynRecord* row) const { return row && row->AsChar(cConfirmation) == u'Y'; }
  bool IsEventWithoutTime(const TVynRecord* row) const { return EventMustBeConfirmed(row) && row->AsTime(cTime) == 0; }
  bool IsEventUnconfirmed(const TVynRecord* row) const { return row && row->AsChar(cStatus) == u'U'; }
  /// Replaces a zero time that is still to be confirmed by the engine's mark for it.
  static void PrepareEventTime(TVynParams& params);
  /// Posts the unconfirmed events again unchanged, so that the windows that show them redraw their time left.
  void UpdateLifeTime() const;
  /// The time left until the event, from the whole second of `current`; 0 once it is due, and without a row.
  TDateTime GetEventLifeTime(TDateTime current, const TVynRecord* row) const;
  TVynRecord* FindEvent(QChar type, QChar status) const;

  TVynColumn* cTime = Bind("TIME");
  TVynColumn* cMarket = Bind("MARKETID");
  TVynColumn* cInstr = Bind("INSTRID");
  TVynColumn* cBoard = Bind("BOARDID");
  TVynColumn* cSecCode = Bind("SECCODE");
  TVynColumn* cType = Bind("TYPE,EVENTTYPE");
  TVynColumn* cStatus = Bind("STATUS");
  TVynColumn* cGroupType = Bind("GROUPTYPE", caOptional);
  TVynColumn* cConfirmation = Bind("CONFIRMATION", caOptional);
  /// By time; null when events need no confirmation.
  TVynViewPtr UnconfirmedView;
};

struct TUniqueSecsTable : TNamedTableHelper {
  explicit TUniqueSecsTable(TVynStore& store) : TNamedTableHelper(store, "SECUNIQ") {}

  TVynColumn* cSecCode = Bind("SECCODE");
  TVynColumn* cAsset = Bind("ASSET", caOptional);
};

struct TTrdAccTypesTable : TNamedTableHelper {
  explicit TTrdAccTypesTable(TVynStore& store) : TNamedTableHelper(store, "TRDACCTYPES", taOptional) {}

  TVynColumn* cType = Bind("TRDACCTYPE");
  TVynColumn* cName = Bind("NAME");
  TVynColumn* cDescription = Bind("DESCRIPTION");
  TVynColumn* cOwn = Bind("OWN", caOptional);
  TVynColumn* cClient = Bind("CLIENT", caOptional);
  TVynColumn* cTrust = Bind("TRUST", caOptional);
  TVynColumn* cIssuing = Bind("ISSUING", caOptional);
  TVynColumn* cTreasury = Bind("TREASURY", caOptional);
  TVynColumn* cDeposit = Bind("DEPOSIT", caOptional);
};

struct TSettleCodesTable : TNamedTableHelper {
  explicit TSettleCodesTable(TVynStore& store) : TNamedTableHelper(store, "SETTLECODES", taOptional) {}

  TVynRecord* Find(const Variant& settleCode) const { return FindByKey({settleCode}); }
  QChar GetClearingType(const Variant& settleCode) const { return CharOf(settleCode, cClearingType); }
  bool IsDeferred(const Variant& settleCode) const { return CharOf(settleCode, cDeferred) == u'Y'; }
  bool IsNoSettle(const Variant& settleCode) const { return CharOf(settleCode, cNoSettle) == u'Y'; }
  bool IsOpenRepo(const Variant& settleCode) const { return CharOf(settleCode, cIsOpenRepo) == u'Y'; }

  TVynColumn* cSettleCode = Bind("SETTLECODE");
  TVynColumn* cSettleDate = Bind("SETTLEDATE");
  TVynColumn* cSettleDate2 = Bind("SETTLEDATE2", caOptional);
  TVynColumn* cClearingType = Bind("CLEARINGTYPE", caOptional);
  TVynColumn* cFixingDate = Bind("FIXINGDATE", caOptional);
  TVynColumn* cDeferred = Bind("DEFERRED", caOptional);
  TVynColumn* cIsOpenRepo = Bind("ISOPENREPO", caOptional);
  TVynColumn* cNoSettle = Bind("NOSETTLE", caOptional);

private:
  QChar CharOf(const Variant& settleCode, const TVynColumn* column) const;
};

}  // namespace salvent
