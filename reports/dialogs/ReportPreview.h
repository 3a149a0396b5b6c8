#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QHash>
#include <QLabel>
#include <QSet>

#include "engine/QELConsts.h"
#include "platform/Fixed.h"
#include "store/filters/VynFilters.h"
#include "store/model/VynPointer.h"
#include "store/sync/SynchroTable.h"
#include "ui/controls/vyngrid/VynGrid.h"

namespace salvent {

class TdlgTransReport;
class TVynBrowseAction;
class TmdlReports;
struct THoldingsTable;

/// Hides the grid's columns that the table lacks, or that the window of `action` hides.
void RemoveBadGridColumns(TVynGrid* grid, const TVynTable& table, const TVynBrowseAction* action);

/// The settlement bank whose money a group of positions holds, and back: T that of the trades that settle on their
/// trade date, Y that of the clearing centre, which settles the later ones. False for any other group or bank.
bool PosnGroupToBankId(const QString& group, QString& bankId);
bool BankIdToPosnGroupTo(const QString& bankId, QString& group);

/// Whether a trade of the settlement code settles outside central clearing: as the code's clearing type tells, or
/// where the codes don't tell, unless the code is one of central clearing, which begin with "Y".
bool NotCentral(const TVynTable* settleCodes, const QString& settleCode);

/// Keeps to the rows of one table that all of its first filters and one of its other filters match. The other filters
/// are few: past the threshold they are dropped, and a row passes by its key, which must be among those appended.
class TUniqueComplexList : public TComplexFilter {
public:
  explicit TUniqueComplexList(TVynTable* table) : fTable(table) {}
  virtual ~TUniqueComplexList() = default;
  Q_DISABLE_COPY_MOVE(TUniqueComplexList)

  TVynTable* Table() const { return fTable; }
  /// Remembers the key; true when it is new.
  bool ShouldAppend(const QString& key);
  /// Whether one more filter may join the others; once one may not, the others are dropped for good.
  bool TryAppendFilter();
  bool Accept(const TVynRecord* row) const;
  /// Whether the keys decide instead of the filters.
  bool KeyMode() const { return !fUseAnyFilters; }

  /// A filter of the table on the criteria.
  std::unique_ptr<TParamsFilter> MakeFilter(const TVynParams& criteria) const;

protected:
  /// The key of a row, as the appended ones are made.
  virtual QString GetAcceptKey(const TVynRecord* row) const = 0;

private:
  TVynTable* fTable;
  QSet<QString> fFilterKeys;
  bool fUseAnyFilters = true;
  int fThreshold = 12;
};

/// The firm's money positions of the checked trades, by settlement account, currency and group.
class TPositionComplexFilter final : public TUniqueComplexList {
public:
  explicit TPositionComplexFilter(TVynTable* positions);

  static QString KeyOf(const QString& bankAcc, const QString& currency, const QString& group);

protected:
  QString GetAcceptKey(const TVynRecord* row) const override;

private:
  TVynColumn* cBankAcc;
  TVynColumn* cCurrCode;
  TVynColumn* cPosnGroup;
};

/// The firm's holdings of the checked trades, by trading account and security, or without trading accounts by use,
/// depository account and security.
class THoldingsComplexFilter final : public TUniqueComplexList {
public:
  explicit THoldingsComplexFilter(TVynTable* holdings);

  static QString KeyOf(const QString& account, const QString& security);
  static QString KeyOf(const QString& firmUse, const QString& depoAccount, const QString& security);

protected:
  QString GetAcceptKey(const TVynRecord* row) const override;

private:
  TVynColumn* cSecCode;
  TVynColumn* cAccount;
  TVynColumn* cDepAcc = nullptr;
  TVynColumn* cFirmUse = nullptr;
};

/// The copy of the money positions that the preview shows, with what the checked trades do to them. The settled
/// position is there only where the positions tell their settled balance.
struct TPositionsSynchroVynTable : TSynchroVynTable {
  explicit TPositionsSynchroVynTable(TVynView* positions);

  TVynColumn* cFirmID;
  TVynColumn* cBankAcc;
  TVynColumn* cCurrCode;
  TVynColumn* cLimit;
  TVynColumn* cNetto;
  TVynColumn* cExpPos;
  TVynColumn* cExpSettle;
};

/// The copy of the holdings that the preview shows, with what the checked trades do to them.
struct THoldingsSynchroVynTable : TSynchroVynTable {
  explicit THoldingsSynchroVynTable(TVynView* holdings);

  TVynColumn* cFirmID;
  TVynColumn* cBankAcc;
  TVynColumn* cAccount;
  TVynColumn* cDepAcc;
  TVynColumn* cFirmUse;
  TVynColumn* cFirmUseRef;
  TVynColumn* cSecCode;
  TVynColumn* cSecCodeRef;
  TVynColumn* cLimit;
  TVynColumn* cNetto;
  TVynColumn* cExpPos;
  TVynColumn* cExpBal;
};

/// The part of the report dialog below the trades that shows what the checked trades do to the firm: on the left its
/// money positions, on the right its holdings, each a copy of the rows that the trades touch with the net result of the
/// checked trades, the position once they have settled, and the number of positions that would fall below their
/// limit. Holdings that the firm lacks are shown as empty ones. With very many trades checked only a notice is shown.
class TReportPreview {
public:
  TReportPreview(TdlgTransReport& dialog, QWidget* panel);
  ~TReportPreview();

  /// Binds the tables, once the dialog's store is known.
  void Create(const TmdlReports& module);
  /// Opens the positions and holdings and starts following them; later only refreshes them.
  void CreateAuxilaryTables();
  /// Whether few enough trades are checked for the preview.
  bool CanUpdatePositions() const;
  /// Follows the check marks.
  void UpdatePositions();
  void RefreshViews();
  /// Gives each column the width of its caption and values.
  void FitColumns();
  /// Gives the columns of codes and names the room of every one that the firm's positions and holdings, and the
  /// trades, hold, so that the rows that the checked trades bring fit the dialog as it opened.
  void KeepRoomForRows();
  /// Widens the dialog, within its screen and around its centre, until each half of the preview shows all of its
  /// grid's columns. It is done once, as the dialog opens: later the dialog keeps its size and place, and a grid that
  /// lacks room scrolls.
  void FitDialog();

private:
  /// The sums of the checked trades, by the key of the position or holding that they touch.
  struct TNetAmount {
    TFixed all;
    TFixed notCentral;
  };

  /// The positions and holdings that the checked trades touch, each by its key and the first of its trades, in the
  /// order of the trades. Good while the trades are.
  struct TTouched {
    std::vector<std::pair<QString, const TVynRecord*>> Positions;
    std::vector<std::pair<QString, const TVynRecord*>> Holdings;
  };

  void ShareWidth();
  /// Of the preview's width, the parts that the positions and the holdings take.
  std::pair<int, int> Shares() const;
  void CreatePositions(TVynTable& positions);
  void CreateHoldings();
  TTouched SumCheckedTrades(const std::vector<TVynRecord*>& checked);
  void GeneratePositionsFilter(const TTouched& touched);
  void AppendPositionsFilter(const QString& currency, const QString& bankId, const QString& bankAcc);
  void GenerateHoldingsFilter(const TTouched& touched);
  void AppendHoldingsFilter(const QString& security, const QString& account);
  void GenerateEmptyHoldings(const TTouched& touched);
  /// Empty where the trade's account has no depository account to key its holding by. `depoAccounts` keeps the
  /// trading accounts looked up.
  QString HoldingKeyOf(const TVynRecord& trade, QHash<QString, const TVynRecord*>& depoAccounts) const;
  bool PositionsAccept(const TVynRecord* row) const;
  bool HoldingsAccept(const TVynRecord* row) const;
  void PositionsCalculate(const TVynRecord* source, TVynRecord* target);
  void PositionsChanged();
  void HoldingsCalculate(const TVynRecord* source, TVynRecord* target);
  void HoldingsChanged();
  void gridPositionsFormatCell(TVynGrid* grid, TCellCanvas& canvas, QPoint cell) const;
  static bool IsNegative(const TVynRecord* row, const TVynColumn* column);
  bool AccountMode() const;

  TdlgTransReport& fDialog;
  QWidget* fPanel;
  QWidget* pnPositions;
  QLabel* lbPositions;
  QLabel* PositionsBreach;
  TVynGrid* gridPositions;
  QWidget* pnHoldings;
  QLabel* lbHoldings;
  QLabel* HoldingsBreach;
  TVynGrid* gridHoldings;
  QLabel* AddonsText;
  QString fStrPositionsBreach;
  QString fStrHoldingsBreach;

  QString fPositionsTableName;
  std::unique_ptr<TPositionComplexFilter> fPositionsFilter;
  std::unique_ptr<THoldingsComplexFilter> fHoldingsFilter;
  TVynViewPtr fPositionsView;
  TVynViewPtr fHoldingsView;
  std::unique_ptr<TPositionsSynchroVynTable> fPositions;
  std::unique_ptr<THoldingsSynchroVynTable> fHoldings;
  TVynViewPtr fPositionsGridView;
  TVynViewPtr fHoldingsGridView;
  std::unique_ptr<THoldingsTable> hHoldings;
  TVynPointer<TVynTable> fSettleCodes;
  std::map<QString, TNetAmount> fPositionsNetto;
  std::map<QString, TFixed> fHoldingsNetto;
};

}  // namespace salvent
