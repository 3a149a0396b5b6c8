#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QLabel>

#include "store/views/VynViewLink.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/tables/quotes/QuoteIndex.h"

namespace salvent {

/// How a book lays its two sides out.
enum class TQuotesMode {
  qmOneList,     ///< The sells above the buys, the highest price at the top.
  qmSideBySide,  ///< A row for each depth: the buy at the left, the sell at the right, the best ones first.
};
using enum TQuotesMode;

/// The base of the book windows. The engine replaces all the rows of a book with each reply, so the window keeps none
/// of them: once per refresh it sorts the rows of its source view into an index and copies them, side by side or in
/// one list, into a table of its own, which the grid shows. The user's own orders at a price show in its columns.
class TfrBrowseQuotes : public TfrBaseBrowse {
  Q_OBJECT

public:
  explicit TfrBrowseQuotes(QWidget* owner);
  ~TfrBrowseQuotes() override;

  /// A book is the exchange's: its rows are never filtered.
  bool Filterable() const override { return false; }
  void SettingsChanged() override;

  TQuotesMode Mode() const { return fMode; }
  void SetMode(TQuotesMode mode);
  /// The rows of the source view that the cell shows; -1 for none.
  int GetOriginIndex(QPoint cell) const;
  /// 'B', 'S', or a space for a row that is neither.
  QChar GetDirection(int index) const;
  /// The index that the last rebuild handed to ReadyQuotes.
  const TQuoteIndices& Indices() const { return fIndices; }
  /// The book's security, if the securities have it.
  TVynRecord* Security() const;

  /// Requests the book again with other input parameters, which become the window's.
  void ChangeInputParams(const TVynParams& params);

  /// The table that the grid shows, of the window's own.
  std::unique_ptr<TVynTable> Quotes;
  /// The price column of the quotes; in side-by-side mode that of the buys, and QuotesPrice2 that of the sells.
  TVynColumn* QuotesPrice = nullptr;
  TVynColumn* QuotesPrice2 = nullptr;
  /// The source columns whose values each side copies, and the quote columns that they go to.
  std::vector<TVynColumn*> SourceB, QuotesB, SourceS, QuotesS;
  /// The captions of the per-side copies of a source column.
  QString BuyShortFormat = "(B) %s";
  QString SellShortFormat = "(S) %s";
  /// The source rows of the best buy and the best sell; -1 for none.
  int BestRecNoB = -1;
  int BestRecNoS = -1;

protected:
  using TSortEncoder = std::function<std::int64_t(const TVynRecord* row)>;

  void Prepare() override;
  /// The source row under the focused cell.
  TVynRecord* FocusedRecord() const override;
  /// Every reply brings new rows: a quote that the user chose is found again by its side and price.
  std::function<TVynRecord*()> KeepChoice(TVynRecord* row) const override;
  /// Builds the quotes table for the mode, with its columns and the grid's.
  virtual void MakeQuotes();
  /// Looks the book's security up when it isn't known yet, or when forced.
  virtual void FindSecurity(bool force);
  /// Called after each rebuild with the new index.
  virtual void ReadyQuotes(const TQuoteIndices& indices);
  /// A further key by which quotes of the same price are ordered; none for an index past the last.
  virtual TSortEncoder GetSortEncoder(int index) const;
  /// Colours the cells by side and marks the levels with own orders.
  virtual void GridFormatCell(TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states);
  /// The page of the book's options in the set-up dialog.
  const TFrame::TClass* GetPropertySheetClass() const override;
  void InitPropertySheets(IKelmaPropertySheets& sheets) override;
  void SavePropertySheets() override;
  /// The grid has another font.
  virtual void GridFontChanged() {}
  /// The caption counts no rows of quotes.
  QString RecordCountText() const override { return {}; }
  bool eventFilter(QObject* watched, QEvent* event) override;
  /// Whether the price information above the grid shows.
  bool PriceInfoVisible() const;
  void SetPriceInfoVisible(bool visible);

  // The book's own part of the layout.
  virtual void DoLoadExtra(const TXmlNode& node);
  virtual void DoSaveExtra(const TXmlNode& node) const;
  void DoSaveLayout(const TXmlNode& node, TLayoutMode mode) override;
  void DoLoadLayout(const TXmlNode& node, TLayoutMode mode) override;
  /// A template waits for the quotes, whose columns it shapes.
  void LoadTemplate(const TXmlNode& node) override;

  QString fSecBoard;
  QString fSecCode;

private:
  void ScheduleRebuild();
  void Rebuild();
  /// Focuses the best sell, or the first row side by side, and brings it into the middle of the view, while the book
  /// follows its best prices.
  void FollowTheBest();
  void FillQuotes();
  void UpdatePriceInfo();
  void ApplyPriceDecimals();
  /// What the row of the quotes shows, by which the grid finds it again after a refresh.
  TVynRowKey LevelKey(int row) const;
  TVynColumn* CopyColumn(const TVynColumn& source, const QString& name, const QString& caption);
  std::vector<TVynColumn*> SideColumns() const;

  TQuotesMode fMode = qmOneList;
  TXmlNode fPendingTemplate;
  TQuoteIndices fIndices;
  /// The source rows as the quotes show them.
  std::vector<TQuoteLevel> fLevels;
  /// For each row of the quotes, the source rows at its left and right; the same in one list.
  std::vector<std::pair<int, int>> fOrigins;
  TVynViewPtr fQuotesView;
  TVynViewHandler fSourceLink;
  bool fRebuildDue = false;
  /// Until the user moves in the book, it keeps its focus on the best sell and the best prices in the middle of its
  /// view, as the market moves and as its window is sized.
  bool fFollowsTheBest = true;
  /// The row of the best sell in one list.
  int fBestSellRow = 0;
  /// The row that the book last focused as it followed its best prices, and whether it moves the focus itself now,
  /// as it writes its levels anew, rather than the user.
  int fFollowedRow = -1;
  bool fPlacing = false;
  int fDecimals = 0;
  TVynColumn* cDirection = nullptr;
  TVynColumn* cPrice = nullptr;
  TVynColumn* cQuantity = nullptr;
  TVynColumn* cValue = nullptr;
  TVynColumn* cActivation = nullptr;
  TVynColumn* cMyOrders = nullptr;
  TVynColumn* cMyVolume = nullptr;
  TVynColumn* qRowNo = nullptr;
  TVynColumn* qDirection = nullptr;
  std::vector<TVynColumn*> qMyOrders;

  QLabel* PriceInfo = Add<QLabel>("PriceInfo");
};

/// The order book of one security: the window of the order-book action.
class TfrBrowseOrderbook : public TfrBrowseQuotes {
  Q_OBJECT

public:
  explicit TfrBrowseOrderbook(QWidget* owner);

  /// The number of prices on each side that the book asks for; 0 for the exchange's own depth.
  int Depth() const;
  void SetDepth(int depth);

protected:
  QString FormatCaption(bool full) override;
  void DoLoadExtra(const TXmlNode& node) override;
  void DoSaveExtra(const TXmlNode& node) const override;
  const TFrame::TClass* GetPropertySheetClass() const override;
  void InitPropertySheets(IKelmaPropertySheets& sheets) override;
  void SavePropertySheets() override;
};

}  // namespace salvent
