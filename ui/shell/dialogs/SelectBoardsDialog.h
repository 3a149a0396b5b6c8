#pragma once

#include <set>

#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include "ui/framework/forms/BaseDialog.h"
#include "ui/shell/dialogs/ConnectionInfoFrame.h"

namespace salvent {

class TKelmaJob;
class TUlmarManager;
class TVynStore;
class TVynTable;

enum class TBoardGroupKeywordMode { bgIgnoreKeywords, bgAllKeywords, bgAnyKeyword, bgNoneKeywords };
using enum TBoardGroupKeywordMode;

/// A named group of the boards of one market, chosen by words in their names; or the market's default group, which
/// takes the boards that no other group does.
class TBoardGroup {
public:
  TBoardGroup(QString market, QString caption, TBoardGroupKeywordMode mode, const QStringList& keywords);

  const QString& Market() const { return fMarket; }
  const QString& Caption() const { return fCaption; }
  bool IsDefault() const { return fDefault; }
  /// The name must be in lower case.
  bool Matches(const QString& marketId, const QString& boardName) const;

private:
  QString fMarket;
  QString fCaption;
  TBoardGroupKeywordMode fKeywordMode;
  QStringList fKeywords;
  bool fDefault;
};

/// The board groups that an edition registers, under whose headers the board selection lists the boards.
class TBoardGroupManager {
public:
  static constexpr int MaxGroups = 19;
  /// Stands for a board of no group.
  static constexpr int NoGroup = MaxGroups;

  /// Throws when there are MaxGroups already.
  void RegisterBoardGroup(const QString& caption, const QString& marketId, const QStringList& keywords,
                          TBoardGroupKeywordMode mode);
  /// The first group that matches, else the market's default group, else NoGroup.
  int FindBoardGroup(const QString& marketId, const QString& boardName) const;
  bool HasGroupForMarket(const QString& marketId) const;
  int Count() const { return static_cast<int>(fGroups.size()); }
  const TBoardGroup& GetGroup(int index) const { return fGroups.at(index); }
  void Clear() { fGroups.clear(); }

private:
  std::vector<TBoardGroup> fGroups;
};

/// The one registry of the process.
TBoardGroupManager& BoardGroupManager();

/// Lets the user choose the boards that the session is to serve, market by market.
class TdlgSelectBoards : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  TdlgSelectBoards(QObject* owner, TUlmarManager& manager, TVynStore& store);

  /// In, the boards to preselect; out, after OK, those chosen.
  std::set<QString> SelectedBoards;

  void UpdateActions() override;
  /// Adds a line to the banner, whose lines take turns.
  void DisplayWarning(const QString& message);
  QStringList Warnings() const { return fWarningList; }

protected:
  void FormCreate() override;
  void DoShow() override;
  bool KeyDown(const TKeyStroke& stroke) override;

private:
  struct TBoardEntry;

  void ShowConnectInfo();
  void OnCertInfo(TKelmaJob& job);
  void DisplayNextWarning();
  void InitializeBoardList();
  void PopulateBoardList();
  std::vector<TBoardEntry> SortBoards();
  void UpdateSelection();
  int SelectedBoardCount() const;
  void SelectAllBoards();
  void SelectAllMarkets();
  void HeaderClicked(QListWidgetItem* header);
  void FitBoards();
  QString MarketName(const QString& marketId) const;
  int MarketPosition(const QString& marketId) const;

  QLabel* Markets = Add<QLabel>("Markets", "&Markets:");
  QListWidget* lbMarkets = Add<QListWidget>("lbMarkets");
  QLabel* Boards = Add<QLabel>("Boards", "&Boards:");
  QListWidget* BoardList = Add<QListWidget>("BoardList");
  QLabel* Summary = Add<QLabel>("Summary", "Boards selected: %d of %d");
  QLabel* SelectionHint = Add<QLabel>(
      "SelectionHint", "Select markets from the market list first. Then select boards from the board list.");
  QLabel* OtherBoards = Add<QLabel>("OtherBoards", "Other");
  QLabel* NotListed = Add<QLabel>("NotListed", "not listed");
  QLabel* ChooseMarketsFirst = Add<QLabel>("ChooseMarketsFirst", "<Choose markets first>");
  TfrmConnectionInfo* frmConnInfo = Add<TfrmConnectionInfo>("frmConnInfo");
  QWidget* pnWarnings = Add<QWidget>("pnWarnings");
  QLabel* WarningText = Add<QLabel>("WarningText");
  QLabel* MultiConnectRequired = Add<QLabel>("MultiConnectRequired",
                                             "This Trading System requires accompanying connection to the Clearing "
                                             "System.\r\nClearing information will be unavailable.");
  QLabel* SecondaryNotConfigured = Add<QLabel>("SecondaryNotConfigured",
                                               "This Trading System requires accompanying connection to the Clearing "
                                               "System.\r\nConfigure the connection otherwise clearing information "
                                               "will be unavailable.");
  QLabel* PrivateKeyExpires = Add<QLabel>("PrivateKeyExpires",
                                          "Your certificate's key expires on %s\r\nYou must update the certificate "
                                          "before the expiration date.");
  QTimer* WarningTimer = Add<QTimer>("WarningTimer");

  TUlmarManager& fManager;
  TVynStore& FStore;
  TVynTable* FMarketsTbl;
  TVynTable* FBoardsTbl;
  QString FInfoStr;
  QStringList fWarningList;
  int fWarningIndex = 0;
  bool fFilling = false;
};

/// 1 when `newList` has an item that `oldList` lacks; otherwise -1 with the items that only `oldList` has in
/// `excluded`, or 0 when there are none.
int CompareStringLists(const std::set<QString>& newList, const std::set<QString>& oldList, QStringList& excluded);

}  // namespace salvent
