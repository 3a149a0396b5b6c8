#include "ui/shell/dialogs/SelectBoardsDialog.h"

#include <QCollator>
#include <QLayout>
#include <QScreen>

#include "engine/UlmarManager.h"
#include "engine/jobs/ServiceJobs.h"
#include "foundation/translation/WordForms.h"
#include "foundation/utils/Utils.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "settings/Edition.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr QRgb WarningColor = 0xFF800000;
constexpr int WarningTimerMs = 4000;
constexpr int KeyWarningDays = 15;
constexpr int ScreenMargin = 64;
constexpr int ItemExtra = 3;

// What an item of the board list carries; a header has no board.
constexpr int BoardRole = Qt::UserRole;
constexpr int MarketRole = Qt::UserRole + 1;

}  // namespace

// Groups.

TBoardGroup::TBoardGroup(QString market, QString caption, TBoardGroupKeywordMode mode, const QStringList& keywords)
    : fMarket(std::move(market)), fKeywordMode(mode), fDefault(mode == bgIgnoreKeywords) {
  if (fDefault) return;
  fCaption = std::move(caption);
  for (const QString& keyword : keywords) fKeywords << keyword.toLower();
}

bool TBoardGroup::Matches(const QString& marketId, const QString& boardName) const {
  if (fDefault || !SameText(marketId, fMarket)) return false;
  const auto occurs = [&](const QString& keyword) { return boardName.contains(keyword); };
  switch (fKeywordMode) {
    case bgAllKeywords: return std::ranges::all_of(fKeywords, occurs);
    case bgAnyKeyword: return std::ranges::any_of(fKeywords, occurs);
    case bgNoneKeywords: return std::ranges::none_of(fKeywords, occurs);
    case bgIgnoreKeywords: break;
  }
  return false;
}

void TBoardGroupManager::RegisterBoardGroup(const QString& caption, const QString& marketId,
                                            const QStringList& keywords, TBoardGroupKeywordMode mode) {
  if (Count() >= MaxGroups) throw Exception(Format("Can't define more then %d board groups", MaxGroups));
  fGroups.emplace_back(marketId, caption, mode, keywords);
}

int TBoardGroupManager::FindBoardGroup(const QString& marketId, const QString& boardName) const {
  const QString name = boardName.toLower();
  for (int i = 0; i < Count(); ++i) {
    if (fGroups[i].Matches(marketId, name)) return i;
  }
  for (int i = 0; i < Count(); ++i) {
    if (fGroups[i].IsDefault() && SameText(fGroups[i].Market(), marketId)) return i;
  }
  return NoGroup;
}

bool TBoardGroupManager::HasGroupForMarket(const QString& marketId) const {
  return std::ranges::any_of(fGroups, [&](const TBoardGroup& group) { return SameText(group.Market(), marketId); });
}

TBoardGroupManager& BoardGroupManager() {
  static TBoardGroupManager manager;
  return manager;
}

int CompareStringLists(const std::set<QString>& newList, const std::set<QString>& oldList, QStringList& excluded) {
  excluded.clear();
  if (std::ranges::any_of(newList, [&](const QString& item) { return !oldList.contains(item); })) return 1;
  for (const QString& item : oldList) {
    if (!newList.contains(item)) excluded << item;
  }
  return excluded.isEmpty() ? 0 : -1;
}

// The dialog.

/// One line of the board list while it is being sorted: a board, or the header of the boards that follow.
struct TdlgSelectBoards::TBoardEntry {
  int Market = TBoardGroupManager::NoGroup;  ///< Its position in the markets list.
  int Group = TBoardGroupManager::NoGroup;
  QString Name;
  QString BoardID;  ///< Empty for a header.
  QString MarketID;
  int Order = 0;  ///< In the table.

  bool SameKey(const TBoardEntry& other) const { return Market == other.Market && Group == other.Group; }
};

TdlgSelectBoards::TdlgSelectBoards(QObject* owner, TUlmarManager& manager, TVynStore& store)
    : TdlgBaseOkCancel(owner),
      fManager(manager),
      FStore(store),
      FMarketsTbl(store.Tables().GetTable("MARKETS")),
      FBoardsTbl(store.Tables().GetTable("BOARDS")) {
  SetCaption("Board Selection");
  // Long lists of boards are easier to go through in a taller window.
  SetBorderStyle(TFormBorderStyle::Sizeable);
  for (QListWidget* list : {lbMarkets, BoardList}) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setUniformItemSizes(true);
    AdjustItemHeight(list, ItemExtra);
  }
  BoardList->addItem(ChooseMarketsFirst->text());
  Markets->setBuddy(lbMarkets);
  for (QLabel* label : {Markets, Boards, Summary}) label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  Boards->setBuddy(BoardList);
  BoardList->setEnabled(false);
  SelectionHint->setWordWrap(true);
  for (QLabel* hidden :
       {OtherBoards, NotListed, ChooseMarketsFirst, MultiConnectRequired, SecondaryNotConfigured, PrivateKeyExpires})
    hidden->hide();
  SetBold(WarningText);
  SetTextColor(WarningText, QColor::fromRgba(WarningColor));
  WarningText->setWordWrap(true);
  InstallLayout(pnWarnings, Column{WarningText}, FormMargin);
  pnWarnings->hide();
  WarningTimer->setInterval(WarningTimerMs);

  frmConnInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  SetLayout(Column{frmConnInfo, pnWarnings,
                   Grow(Inside(Add<QWidget>("pnContent"),
                               Column{Grow(Row{Grow(Column{Markets, MinSize(lbMarkets, 24, 8)}, 2),
                                               Grow(Column{Boards, MinSize(BoardList, 36, 8)}, 3)}),
                                      Summary, MinWidth(SelectionHint, 60), Buttons{Ok, Cancel}},
                               FormMargin))},
            0);

  On(lbMarkets, &QListWidget::itemSelectionChanged, [this] {
    if (fFilling) return;
    PopulateBoardList();
  });
  On(BoardList, &QListWidget::itemSelectionChanged, [this] {
    if (!fFilling) UpdateSelection();
  });
  On(BoardList, &QListWidget::itemClicked, &TdlgSelectBoards::HeaderClicked);
  On(WarningTimer, &QTimer::timeout, &TdlgSelectBoards::DisplayNextWarning);
  On(Ok, &QPushButton::clicked, [this] { UpdateSelection(); });
}

void TdlgSelectBoards::FormCreate() {
  TdlgBaseOkCancel::FormCreate();
  ShowConnectInfo();
}

void TdlgSelectBoards::ShowConnectInfo() {
  TQelClient& principal = fManager.Principal();
  const bool bridge = principal.DllKind() == dllBridge;
  frmConnInfo->setVisible(bridge);
  if (bridge) frmConnInfo->Init(&principal);
  pnWarnings->hide();
  if (fManager.MultiConnectRequired()) {
    if (!MultiConnectSupport) {
      DisplayWarning(MultiConnectRequired->text());
    } else if (!fManager.IsSecondaryConfigured()) {
      DisplayWarning(SecondaryNotConfigured->text());
    }
  }
  if (!bridge) return;
  TQELConnStats stats{};
  if (principal.GetConnectionStats(stats, false) == QEL_OK &&
      (stats.Properties & (QEL_PROP_ENCRYPTED | QEL_PROP_SIGNED))) {
    // The job keeps the certificates; its completion is dropped when the dialog is gone.
    principal.GetConnectionCerts({this, &TdlgSelectBoards::OnCertInfo});
  }
}

void TdlgSelectBoards::OnCertInfo(TKelmaJob& job) {
  const std::int64_t expires = job.Success ? job.As<TKelmaCertInfoJob>().MyCert.PrivateValidTo : 0;
  if (expires == 0) return;
  const QDate expiry = QDateTime::fromSecsSinceEpoch(expires, Qt::UTC).date();
  if (QDate::currentDate().daysTo(expiry) < KeyWarningDays) {
    DisplayWarning(Format(PrivateKeyExpires->text(), FormatDateTime("dddddd", ToDateTime(QDateTime(expiry, QTime())))));
  }
}

void TdlgSelectBoards::DisplayWarning(const QString& message) {
  fWarningList << message;
  if (fWarningList.size() != 1) return;
  DisplayNextWarning();
  pnWarnings->show();
  WarningTimer->start();
}

void TdlgSelectBoards::DisplayNextWarning() {
  if (fWarningIndex >= fWarningList.size()) fWarningIndex = 0;
  if (fWarningList.isEmpty()) return;
  WarningText->setText(fWarningList[fWarningIndex++]);
}

void TdlgSelectBoards::DoShow() {
  TdlgBaseOkCancel::DoShow();
  FInfoStr = Summary->text();
  InitializeBoardList();
  FitBoards();
  UpdateActions();
  (BoardList->selectedItems().isEmpty() ? lbMarkets : BoardList)->setFocus();
}

QString TdlgSelectBoards::MarketName(const QString& marketId) const {
  const TVynRecord* market = FMarketsTbl->Records().Find({Variant(marketId)});
  return market && !market->GetIsNullN("MARKETNAME") ? market->AsString("MARKETNAME") : marketId;
}

int TdlgSelectBoards::MarketPosition(const QString& marketId) const {
  for (int i = 0; i < lbMarkets->count(); ++i) {
    if (lbMarkets->item(i)->data(MarketRole).toString() == marketId) return i;
  }
  return TBoardGroupManager::NoGroup;
}

void TdlgSelectBoards::InitializeBoardList() {
  const QSignalBlocker quiet(lbMarkets);
  lbMarkets->clear();
  // Markets that are open and have a board, by name.
  std::set<QString> boardMarkets;
  for (const TVynRecord* board : FBoardsTbl->Records()) {
    if (!board->GetIsNullN("MARKETID")) boardMarkets.insert(board->AsString("MARKETID"));
  }
  std::vector<std::tuple<QString, QString, int>> markets;
  for (const TVynRecord* market : FMarketsTbl->Records()) {
    const QString id = market->AsString("MARKETID");
    if (market->AsString("STATUS") == "A" && boardMarkets.contains(id))
      markets.emplace_back(market->AsString("MARKETNAME"), id, static_cast<int>(markets.size()));
  }
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::ranges::sort(markets, [&](const auto& a, const auto& b) {
    const int order = collator.compare(std::get<0>(a), std::get<0>(b));
    return order != 0 ? order < 0 : std::get<2>(a) < std::get<2>(b);
  });
  for (const auto& [name, id, order] : markets) {
    auto* item = new QListWidgetItem(name, lbMarkets);
    item->setData(MarketRole, id);
  }

  if (!SelectedBoards.empty()) {
    std::set<QString> chosenMarkets;
    for (const QString& board : SelectedBoards) {
      const TVynRecord* row = FBoardsTbl->Records().Find({Variant(board)});
      if (row && !row->GetIsNullN("MARKETID")) chosenMarkets.insert(row->AsString("MARKETID"));
    }
    if (chosenMarkets.empty()) return;
    for (int i = 0; i < lbMarkets->count(); ++i)
      lbMarkets->item(i)->setSelected(chosenMarkets.contains(lbMarkets->item(i)->data(MarketRole).toString()));
    PopulateBoardList();
  } else if (lbMarkets->count() == 1) {
    lbMarkets->item(0)->setSelected(true);
    PopulateBoardList();
    SelectAllBoards();
  }
}

void TdlgSelectBoards::PopulateBoardList() {
  fFilling = true;
  const QSignalBlocker quiet(BoardList);
  BoardList->clear();
  for (const TBoardEntry& entry : SortBoards()) {
    auto* item = new QListWidgetItem(entry.Name, BoardList);
    item->setData(MarketRole, entry.MarketID);
    if (entry.BoardID.isEmpty()) {
      QFont bold = item->font();
      bold.setBold(true);
      item->setFont(bold);
    } else {
      item->setData(BoardRole, entry.BoardID);
      item->setText("    " + entry.Name);
    }
  }
  BoardList->setEnabled(true);

  // A header shows selected when all of its boards are.
  bool allBelow = true;
  for (int i = BoardList->count() - 1; i >= 0; --i) {
    QListWidgetItem* item = BoardList->item(i);
    const QString board = item->data(BoardRole).toString();
    if (board.isEmpty()) {
      item->setSelected(allBelow);
      allBelow = true;
    } else {
      item->setSelected(SelectedBoards.contains(board));
      allBelow = allBelow && item->isSelected();
    }
  }
  fFilling = false;
  UpdateSelection();
}

std::vector<TdlgSelectBoards::TBoardEntry> TdlgSelectBoards::SortBoards() {
  std::set<QString> markets;
  for (const QListWidgetItem* item : lbMarkets->selectedItems()) markets.insert(item->data(MarketRole).toString());

  std::vector<TBoardEntry> entries;
  const TBoardGroupManager& groups = BoardGroupManager();
  for (const TVynRecord* board : FBoardsTbl->Records()) {
    const QString marketId = board->AsString("MARKETID");
    if (!markets.contains(marketId)) continue;
    const QString name = board->AsString("BOARDNAME");
    entries.push_back({.Market = MarketPosition(marketId),
                       .Group = groups.FindBoardGroup(marketId, name),
                       .Name = name,
                       .BoardID = board->AsString("BOARDID"),
                       .MarketID = marketId,
                       .Order = static_cast<int>(entries.size())});
  }

  const QString notListed = NotListed->text();
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::ranges::sort(entries, [&](const TBoardEntry& a, const TBoardEntry& b) {
    if (a.Name.isEmpty() != b.Name.isEmpty()) return b.Name.isEmpty();
    if (!a.Name.isEmpty()) {
      if (!a.SameKey(b)) return std::pair(a.Market, a.Group) < std::pair(b.Market, b.Group);
      const bool aOut = a.Name.contains(notListed);
      const bool bOut = b.Name.contains(notListed);
      if (aOut != bOut) return bOut;
      if (const int order = collator.compare(a.Name, b.Name); order != 0) return order < 0;
    }
    return a.Order < b.Order;
  });

  std::vector<TBoardEntry> listed;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TBoardEntry& entry = entries[i];
    if (i == 0 || !entry.SameKey(entries[i - 1])) {
      TBoardEntry header{.Market = entry.Market, .Group = entry.Group, .MarketID = entry.MarketID};
      const QString market = MarketName(entry.MarketID);
      if (entry.Market == TBoardGroupManager::NoGroup) {
        header.Name = OtherBoards->text();
      } else if (entry.Group == TBoardGroupManager::NoGroup) {
        header.Name =
            groups.HasGroupForMarket(entry.MarketID) ? Format("%s (%s)", OtherBoards->text(), market) : market;
      } else {
        const TBoardGroup& group = groups.GetGroup(entry.Group);
        header.Name = group.IsDefault() ? market : group.Caption();
      }
      listed.push_back(std::move(header));
    }
    listed.push_back(entry);
  }
  return listed;
}

void TdlgSelectBoards::UpdateSelection() {
  if (!BoardList->isEnabled()) return;
  SelectedBoards.clear();
  for (const QListWidgetItem* item : BoardList->selectedItems()) {
    if (const QString board = item->data(BoardRole).toString(); !board.isEmpty()) SelectedBoards.insert(board);
  }
}

int TdlgSelectBoards::SelectedBoardCount() const {
  return static_cast<int>(std::ranges::count_if(BoardList->selectedItems(), [](const QListWidgetItem* item) {
    return !item->data(BoardRole).toString().isEmpty();
  }));
}

void TdlgSelectBoards::SelectAllBoards() {
  fFilling = true;
  for (int i = 0; i < BoardList->count(); ++i) {
    QListWidgetItem* item = BoardList->item(i);
    if (!item->text().trimmed().isEmpty()) item->setSelected(true);
  }
  fFilling = false;
  UpdateSelection();
}

void TdlgSelectBoards::SelectAllMarkets() {
  fFilling = true;
  for (int i = 0; i < lbMarkets->count(); ++i) {
    QListWidgetItem* item = lbMarkets->item(i);
    if (!item->text().trimmed().isEmpty()) item->setSelected(true);
  }
  fFilling = false;
  PopulateBoardList();
  SelectAllBoards();
}

void TdlgSelectBoards::HeaderClicked(QListWidgetItem* header) {
  if (!header || !header->data(BoardRole).toString().isEmpty()) return;
  // A header stands for its boards: they follow it.
  fFilling = true;
  for (int i = BoardList->row(header) + 1; i < BoardList->count(); ++i) {
    QListWidgetItem* item = BoardList->item(i);
    if (item->data(BoardRole).toString().isEmpty()) break;
    item->setSelected(header->isSelected());
  }
  fFilling = false;
  UpdateSelection();
}

bool TdlgSelectBoards::KeyDown(const TKeyStroke& stroke) {
  if (stroke.key == Qt::Key_A && stroke.modifiers == Qt::ControlModifier) {
    if (lbMarkets->hasFocus()) {
      SelectAllMarkets();
      return true;
    }
    if (BoardList->hasFocus()) {
      SelectAllBoards();
      return true;
    }
  }
  return TdlgBaseOkCancel::KeyDown(stroke);
}

void TdlgSelectBoards::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  const int selected = SelectedBoardCount();
  Ok->setEnabled(selected > 0);
  Summary->setText(Format(Pluralize(FInfoStr, selected), selected, FBoardsTbl->Records().Count()));
}

void TdlgSelectBoards::FitBoards() {
  // Room for every board, group and market header, as far as the screen allows.
  std::set<QString> markets;
  for (const TVynRecord* board : FBoardsTbl->Records()) {
    if (!board->GetIsNullN("MARKETID")) markets.insert(board->AsString("MARKETID"));
  }
  const int rows = FBoardsTbl->Records().Count() + BoardGroupManager().Count() + static_cast<int>(markets.size());
  const int itemHeight = BoardList->sizeHintForRow(0) > 0 ? BoardList->sizeHintForRow(0) : fontMetrics().height();
  const int wanted = rows * itemHeight + 2 * BoardList->frameWidth() + 4;
  const int room = screen()->availableGeometry().height() - 2 * ScreenMargin -
                   (sizeHint().height() - BoardList->sizeHint().height());
  const int height = std::clamp(wanted, BoardList->minimumHeight(), std::max(room, BoardList->minimumHeight()));
  BoardList->setMinimumHeight(height);
  lbMarkets->setMinimumHeight(height);
  layout()->invalidate();
  layout()->activate();
  resize(size().expandedTo(layout()->sizeHint()));
  // The controls take their places now, not once the resize has come round.
  layout()->setGeometry(rect());
}

}  // namespace salvent
