#include "ui/tables/quotes/BrowseQuotes.h"

#include <QEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "platform/Format.h"
#include "store/VynData.h"
#include "store/criteria/RecordParams.h"
#include "ui/controls/styles/KelmaGridStyle.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/tables/quotes/SetupQuotes.h"

namespace salvent {
namespace {

/// The columns that a book shows when its action names none, in this order, as far as the source has them.
const QStringList DefaultFields{"BUYSELL", "PRICE", "QUANTITY", "NUMORDERS", "MYORDERS", "VOLUME"};
/// The columns that both sides share in one list, and that side by side have each their own price.
const QStringList SharedFields{"BUYSELL", "PRICE"};

constexpr TText QuotesParamsError{"QuotesParamsError", "Error setting quotes input parameters"};

constexpr char RowNo[] = "ROWNO";
constexpr int MostDigits = 10;

bool SameText(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// A lighter shade of a side's colour for the cells of a book, which are many.
QRgb CellTint(QRgb color) {
  return CombineColors(color, 0xFFFFFFFF, 2, 5);
}

}  // namespace

TfrBrowseQuotes::TfrBrowseQuotes(QWidget* owner) : TfrBaseBrowse(owner) {
  fBrowseMode = "Z-Mode";
  PriceInfo->setVisible(false);
  PriceInfo->setTextFormat(Qt::PlainText);
  PriceInfo->setContentsMargins(4, 2, 4, 2);
  SetLayout(Column{PriceInfo, Grow(Grid)});
  Grid->SetOption(tgoHideSort, true);
  Grid->OnFormatCell = [this](TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states) {
    GridFormatCell(canvas, rect, cell, states);
  };
  for (QObject* part : std::initializer_list<QObject*>{Grid, Grid->viewport(), Grid->verticalScrollBar(),
                                                       Grid->horizontalScrollBar()}) {
    part->installEventFilter(this);
  }
  // A level that the user moves to, with the keyboard, a search or a command of a menu, is his from then on.
  On(Grid, &TTavroGrid::OnFocusCell, [this](QPoint cell) {
    if (!fPlacing && cell.y() != fFollowedRow) fFollowsTheBest = false;
  });
  Grid->RowKey = [this](int row) { return LevelKey(row); };
  fSourceLink.OnHandle = [this](TVynView*, const TVynEvent&) { ScheduleRebuild(); };
}

TfrBrowseQuotes::~TfrBrowseQuotes() {
  fSourceLink.SetView(nullptr);
  Grid->SetView(nullptr);
  Grid->RowKey = nullptr;
}

bool TfrBrowseQuotes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid && event->type() == QEvent::FontChange) GridFontChanged();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel: fFollowsTheBest = false; break;
    case QEvent::Resize:
      // Once the grid has taken its new size, as the sheet of a small screen squeezes the window after it opened.
      if (watched == Grid->viewport() && fFollowsTheBest) {
        QTimer::singleShot(0, this, [this] { FollowTheBest(); });
      }
      break;
    default: break;
  }
  return TfrBaseBrowse::eventFilter(watched, event);
}

void TfrBrowseQuotes::Prepare() {
  TfrBaseBrowse::Prepare();
  FindSecurity(false);
  MakeQuotes();
  fSourceLink.SetView(GetDataSet());
  Rebuild();
}

TVynRecord* TfrBrowseQuotes::Security() const {
  if (!HasShellServices() || fSecCode.isEmpty()) return nullptr;
  return ShellServices().FindSecurity(TVynParams{{"SECBOARD", fSecBoard}, {"SECCODE", fSecCode}});
}

/// Prices line up by their decimal points with the decimals of the security, once the session or the securities
/// know them.
void TfrBrowseQuotes::ApplyPriceDecimals() {
  if (fDecimals > 0) return;
  const TUlmarManager* manager = TUlmarManager::Instance();
  const TKelmaIface* market = manager ? manager->Market() : nullptr;
  const PSecurityAttributes attributes = market ? market->GetSecurityAttributes(fSecBoard, fSecCode) : nullptr;
  fDecimals = attributes ? attributes->Props.Decimals : 0;
  if (const TVynRecord* security = fDecimals > 0 ? nullptr : Security()) {
    if (const TVynColumn* decimals = security->Table()->Columns().Find("DECIMALS")) {
      fDecimals = security->AsInteger(decimals);
    }
  }
  if (fDecimals <= 0) return;
  for (TVynColumn* price : {QuotesPrice, QuotesPrice2}) {
    if (price) price->SetDecimals(fDecimals);
  }
}

void TfrBrowseQuotes::FindSecurity(bool force) {
  if (!fSecCode.isEmpty() && !force) return;
  const PVynContext context = GetContext();
  if (!context) return;
  fSecBoard = VarToStr(context->GetParams().Get("SECBOARD"));
  fSecCode = VarToStr(context->GetParams().Get("SECCODE"));
}

TfrBrowseQuotes::TSortEncoder TfrBrowseQuotes::GetSortEncoder(int /*index*/) const {
  return {};
}

void TfrBrowseQuotes::SetMode(TQuotesMode mode) {
  if (std::exchange(fMode, mode) == mode || !Quotes) return;
  MakeQuotes();
  Rebuild();
}

/// The source's columns that the book shows: those of its action, or else the usual ones.
std::vector<TVynColumn*> TfrBrowseQuotes::SideColumns() const {
  const TVynTable* source = SourceTable();
  QStringList fields = GetBrowseContext()->GetFields();
  if (fields.isEmpty()) fields = DefaultFields;
  std::vector<TVynColumn*> columns;
  for (const QString& field : fields) {
    if (!IsFieldVisible(GetBrowseContext()->GetHiddenFields(), field)) continue;
    if (TVynColumn* column = source->Columns().Find(field)) columns.push_back(column);
  }
  return columns;
}

TVynColumn* TfrBrowseQuotes::CopyColumn(const TVynColumn& source, const QString& name, const QString& caption) {
  TVynColumn* copy = Quotes->Columns().Add(name, source.DataType());
  // Numbers of a book are a few digits, whatever room the exchange gives them.
  copy->SetLength(VynNumericTypes.Has(source.DataType()) ? std::min(source.Length(), MostDigits) : source.Length());
  copy->SetPrecision(source.Precision());
  copy->SetDecimals(source.Decimals());
  copy->SetDisplayMask(source.DisplayMask());
  copy->SetDictionary(source.Dictionary());
  copy->SetFormatter(source.Formatter());
  copy->SetRenderer(source.Renderer());
  copy->SetDescription(source.Description());
  copy->SetDisplayLabel(caption);
  return copy;
}

/// A new quotes table for the mode. The grid's columns are made anew; a layout's template then shapes them.
void TfrBrowseQuotes::MakeQuotes() {
  TVynTable* source = SourceTable();
  if (!source) return;
  Grid->SetView(nullptr);
  fQuotesView.reset();
  Quotes = std::make_unique<TVynTable>(source->Name() + "_QUOTES");
  SourceB.clear(), QuotesB.clear(), SourceS.clear(), QuotesS.clear(), qMyOrders.clear();
  QuotesPrice = QuotesPrice2 = nullptr;

  cDirection = source->Columns().Find("BUYSELL");
  cPrice = source->Columns().Find("PRICE");
  cQuantity = source->Columns().Find("QUANTITY");
  cValue = source->Columns().Find("VALUE");
  cActivation = source->Columns().Find("ACTIVATIONTIME");
  cMyOrders = source->Columns().Find("MYORDERS");
  cMyVolume = source->Columns().Find("VOLUME");

  qRowNo = Quotes->Columns().Add(RowNo, dtInteger);
  // The securities' formatters read these of the rows they format.
  for (const char* name : {"SECBOARD", "SECCODE"}) {
    if (const TVynColumn* column = source->Columns().Find(name)) {
      SourceB.push_back(const_cast<TVynColumn*>(column));
      QuotesB.push_back(CopyColumn(*column, name, column->DisplayLabel()));
    }
  }
  SourceS = SourceB;
  QuotesS = QuotesB;

  std::vector<TVynColumn*> shown;
  const std::vector<TVynColumn*> fields = SideColumns();
  if (fMode == qmOneList) {
    for (TVynColumn* column : fields) {
      TVynColumn* copy = CopyColumn(*column, column->Name(), column->DisplayLabel());
      SourceB.push_back(column), QuotesB.push_back(copy);
      shown.push_back(copy);
      if (column == cPrice) QuotesPrice = copy;
      if (column == cMyOrders) qMyOrders.push_back(copy);
    }
    if (cDirection && std::ranges::find(fields, cDirection) == fields.end()) {
      SourceB.push_back(cDirection), QuotesB.push_back(CopyColumn(*cDirection, cDirection->Name(), {}));
    }
    SourceS = SourceB;
    QuotesS = QuotesB;
  } else {
    std::vector<TVynColumn*> perSide;
    for (TVynColumn* column : fields) {
      if (!SharedFields.contains(column->Name(), Qt::CaseInsensitive)) perSide.push_back(column);
    }
    if (cPrice) perSide.push_back(cPrice);
    std::vector<TVynColumn*> buys;
    std::vector<TVynColumn*> sells;
    for (TVynColumn* column : perSide) {
      TVynColumn* buy = CopyColumn(*column, "B_" + column->Name(), Format(BuyShortFormat, column->DisplayLabel()));
      TVynColumn* sell = CopyColumn(*column, "S_" + column->Name(), Format(SellShortFormat, column->DisplayLabel()));
      SourceB.push_back(column), QuotesB.push_back(buy);
      SourceS.push_back(column), QuotesS.push_back(sell);
      if (column == cPrice) QuotesPrice = buy, QuotesPrice2 = sell;
      if (column == cMyOrders) qMyOrders.insert(qMyOrders.end(), {buy, sell});
      if (column != cPrice) buys.push_back(buy), sells.push_back(sell);
    }
    // The two prices meet in the middle, and each side reads outwards from its own.
    shown.assign(buys.rbegin(), buys.rend());
    if (QuotesPrice) shown.insert(shown.end(), {QuotesPrice, QuotesPrice2});
    shown.insert(shown.end(), sells.begin(), sells.end());
  }
  qDirection = fMode == qmOneList && cDirection ? Quotes->Columns().Find(cDirection->Name()) : nullptr;
  fDecimals = 0;
  ApplyPriceDecimals();
  Quotes->SetPrimaryKey(RowNo);

  const QScopedValueRollback placing(fPlacing, true);
  Grid->BatchLayout([&] {
    Grid->Columns().Clear();
    for (const TVynColumn* column : shown) Grid->Columns().Add(column->Name());
    Grid->SetView(Quotes->PrimaryView());
  });
  if (fPendingTemplate) TfrBaseBrowse::LoadTemplate(std::exchange(fPendingTemplate, {}));
  fFollowsTheBest = true;
}

void TfrBrowseQuotes::LoadTemplate(const TXmlNode& node) {
  if (Quotes) return TfrBaseBrowse::LoadTemplate(node);
  fPendingTemplate = node.Clone();
}

void TfrBrowseQuotes::ScheduleRebuild() {
  if (std::exchange(fRebuildDue, true)) return;
  QTimer::singleShot(0, this, [this] {
    fRebuildDue = false;
    Guarded([this] { Rebuild(); });
  });
}

/// Once per refresh: the index of the source's rows, then the rows of the quotes.
void TfrBrowseQuotes::Rebuild() {
  fRebuildDue = false;
  const TVynView* source = GetDataSet();
  if (!Quotes || !source || !cDirection || !cPrice) return;

  std::vector<TQuoteLevel> levels;
  std::vector<TSortEncoder> encoders;
  for (int key = 0; TSortEncoder encoder = GetSortEncoder(key); ++key) encoders.push_back(std::move(encoder));
  const TVynViewRecords& rows = source->Records();
  levels.reserve(rows.Count());
  for (const TVynRecord* row : rows) {
    TQuoteLevel& level = levels.emplace_back();
    level.Direction = row->AsChar(cDirection);
    level.Price = row->AsDouble(cPrice);
    level.Activation = cActivation ? row->AsDate(cActivation) + row->AsTime(cActivation) : 0;
    level.Quantity = cQuantity ? row->AsInt64(cQuantity) : 0;
    level.Value = level.Price * static_cast<double>(level.Quantity);
    level.HasValue = cQuantity != nullptr;
    for (const TSortEncoder& encoder : encoders) level.Keys.push_back(encoder(row));
  }
  fIndices = BuildQuoteIndex(levels);

  const auto firstSell = std::ranges::find(fIndices, QChar(u'S'), &TQuoteIndex::Direction);
  const auto buys = std::span(fIndices.begin(), firstSell);
  const auto sells = std::span(firstSell, fIndices.end());
  BestRecNoB = buys.empty() ? -1 : buys.back().RecNo;
  BestRecNoS = sells.empty() ? -1 : sells.front().RecNo;

  fOrigins.clear();
  if (fMode == qmOneList) {
    for (auto entry = sells.rbegin(); entry != sells.rend(); ++entry) fOrigins.emplace_back(entry->RecNo, entry->RecNo);
    for (auto entry = buys.rbegin(); entry != buys.rend(); ++entry) fOrigins.emplace_back(entry->RecNo, entry->RecNo);
  } else {
    const std::size_t depth = std::max(buys.size(), sells.size());
    for (std::size_t place = 0; place < depth; ++place) {
      const int buy = place < buys.size() ? buys[buys.size() - 1 - place].RecNo : -1;
      const int sell = place < sells.size() ? sells[place].RecNo : -1;
      fOrigins.emplace_back(buy, sell);
    }
  }
  ApplyPriceDecimals();
  fLevels = std::move(levels);
  {
    const QScopedValueRollback placing(fPlacing, true);
    FillQuotes();
  }
  fBestSellRow = static_cast<int>(sells.size()) - (sells.empty() ? 0 : 1);
  FollowTheBest();
  ReadyQuotes(fIndices);
  UpdatePriceInfo();
}

/// A book opens on its best prices, and keeps to them while the user leaves it alone.
void TfrBrowseQuotes::FollowTheBest() {
  if (!fFollowsTheBest || fOrigins.empty()) return;
  const QScopedValueRollback placing(fPlacing, true);
  fFollowedRow = fMode == qmOneList ? fBestSellRow : 0;
  if (Grid->Current().y() != fFollowedRow) Grid->FocusRow(fFollowedRow);
  if (fMode == qmOneList) Grid->CenterIntoView(Grid->Current());
}

/// Writes the rows in place: side by side a row stays a place, and in one list the grid finds the focused, pointed at
/// and marked levels again by their keys.
void TfrBrowseQuotes::FillQuotes() {
  const TVynViewRecords& source = GetDataSet()->Records();
  const int count = static_cast<int>(fOrigins.size());
  const TVynLoadScope frozen(*Quotes);
  TVynView* rows = Quotes->PrimaryView();
  while (rows->Records().Count() > count) Quotes->Delete({rows->Records().Count() - 1});
  while (rows->Records().Count() < count) Quotes->Insert({rows->Records().Count()});

  const auto copy = [&](TVynRecord* target, int origin, const std::vector<TVynColumn*>& from,
                        const std::vector<TVynColumn*>& to) {
    const TVynRecord* row = origin >= 0 && origin < source.Count() ? source[origin] : nullptr;
    for (std::size_t place = 0; place < to.size(); ++place) {
      target->SetDataC(to[place], row ? row->GetDataC(from[place]) : Variant(Null));
    }
  };
  for (int place = 0; place < count; ++place) {
    TVynRecord* target = rows->Records()[place];
    const auto [buy, sell] = fOrigins[place];
    target->Modify([&] {
      // The shared columns come from whichever side there is.
      copy(target, buy >= 0 ? buy : sell, SourceB, QuotesB);
      if (fMode == qmOneList) return;
      copy(target, sell, SourceS, QuotesS);
      if (buy >= 0) return;
      for (const TVynColumn* column : QuotesB) {
        if (std::ranges::find(QuotesS, column) == QuotesS.end()) target->SetDataC(column, Null);
      }
    });
  }
}

/// Each refresh writes the levels anew into the rows that the book has. In one list a row is a level, known by its side
/// and price, and by the further keys of levels of one price; side by side a row is a place counted from the best
/// prices, which its record keeps.
TVynRowKey TfrBrowseQuotes::LevelKey(int row) const {
  if (fMode != qmOneList || row < 0 || row >= std::ssize(fOrigins)) return {};
  const int origin = fOrigins[row].first;
  if (origin < 0 || origin >= std::ssize(fLevels)) return {};
  const TQuoteLevel& level = fLevels[origin];
  TVynRowKey key{static_cast<int>(level.Direction.unicode()), level.Price, level.Activation};
  key.insert(key.end(), level.Keys.begin(), level.Keys.end());
  return key;
}

void TfrBrowseQuotes::ReadyQuotes(const TQuoteIndices& /*indices*/) {}

int TfrBrowseQuotes::GetOriginIndex(QPoint cell) const {
  if (cell.y() < 0 || cell.y() >= std::ssize(fOrigins)) return -1;
  const auto [buy, sell] = fOrigins[cell.y()];
  if (fMode == qmOneList) return buy;
  const TVynGridColumn* column = Grid->ColumnByCell(cell.x());
  const TVynColumn* binding = column ? column->Binding() : nullptr;
  if (!binding) return buy >= 0 ? buy : sell;
  return std::ranges::find(QuotesS, binding) != QuotesS.end() ? sell : buy;
}

QChar TfrBrowseQuotes::GetDirection(int index) const {
  const TVynView* source = GetDataSet();
  if (!source || !cDirection || index < 0 || index >= source->Records().Count()) return u' ';
  return source->Records()[index]->AsChar(cDirection);
}

TVynRecord* TfrBrowseQuotes::FocusedRecord() const {
  const TVynView* source = GetDataSet();
  const int index = fRebuildDue ? -1 : GetOriginIndex(Grid->Current());
  return source && index >= 0 && index < source->Records().Count() ? source->Records()[index] : nullptr;
}

std::function<TVynRecord*()> TfrBrowseQuotes::KeepChoice(TVynRecord* row) const {
  if (!row || !cDirection || !cPrice) return TfrBaseBrowse::KeepChoice(row);
  return [this, side = row->AsChar(cDirection), price = GetVynVariant(row, cPrice, false)]() -> TVynRecord* {
    const TVynView* source = GetDataSet();
    if (!source || !cDirection || !cPrice) return nullptr;
    for (TVynRecord* quote : source->Records()) {
      if (quote->AsChar(cDirection) == side && GetVynVariant(quote, cPrice, false) == price) return quote;
    }
    return nullptr;
  };
}

void TfrBrowseQuotes::GridFormatCell(TCellCanvas& canvas, QRect& /*rect*/, QPoint cell, TKelmaDrawStates states) {
  if (cell.x() < 0 || cell.y() < 0 || !Quotes) return;
  const int origin = GetOriginIndex(cell);
  const QChar side = GetDirection(origin);
  if (side != u'B' && side != u'S') return;
  if (!states.HasAny({kdsCurrent, kdsFocused, kdsPressed})) {
    auto* styled = dynamic_cast<IVynStyledContext*>(GetContext().get());
    const TKelmaColors* own =
        styled ? styled->GetStyler().Styles().Items().Find(side == u'B' ? "Buy" : "Sell") : nullptr;
    const TKelmaColors* colors = own && own->HasBackColor() ? own
                                 : HasShellServices()       ? ShellServices().GetEntryColors(side)
                                                            : nullptr;
    if (colors && colors->ActualBack() != 0) canvas.Fill = CellTint(colors->ActualBack());
  }
  const TVynRecord* row = GetDataSet()->Records()[origin];
  if (cMyOrders && row->AsInt64(cMyOrders) > 0) canvas.Font.setBold(true);
}

void TfrBrowseQuotes::SettingsChanged() {
  TfrBaseBrowse::SettingsChanged();
  UpdatePriceInfo();
}

void TfrBrowseQuotes::ChangeInputParams(const TVynParams& params) {
  const auto assign = [this](const TVynParams& values) {
    const QScopedValueRollback locked(fReloadLock, true);
    GetContext()->GetParams().Assign(values);
  };
  TUlmarManager* manager = TUlmarManager::Instance();
  if (!manager || GetViewID() == 0) {
    assign(params);
    LoadTable();
    return Refilter();
  }
  // A book that can't be asked for again keeps showing, and keeps, what it was opened with.
  const TVynParams previous = GetContext()->GetParams();
  assign(params);
  TTableHandle handle = 0;
  QString reason;
  try {
    handle = manager->ReloadTable(GetViewID(), &params);
  } catch (const Exception& error) {
    reason = error.Message();
  }
  if (!handle) {
    assign(previous);
    throw EInvalidOperation(reason.isEmpty() ? QuotesParamsError() : QuotesParamsError() + '\n' + reason);
  }
  SetViewID(handle);
  Refilter();
}

bool TfrBrowseQuotes::PriceInfoVisible() const {
  return !PriceInfo->isHidden();
}

void TfrBrowseQuotes::SetPriceInfoVisible(bool visible) {
  PriceInfo->setVisible(visible);
  UpdatePriceInfo();
}

/// The security's name and its latest prices, as far as the securities have them.
void TfrBrowseQuotes::UpdatePriceInfo() {
  if (PriceInfo->isHidden()) return;
  const TVynRecord* security = Security();
  if (!security) return PriceInfo->setText(fSecCode);
  QStringList parts{security->Format("SHORTNAME")};
  const TVynTable* table = security->Table();
  for (const char* name : {"LAST", "CHANGE", "BID", "OFFER", "VOLTODAY"}) {
    const TVynColumn* column = table->Columns().Find(name);
    if (column && !security->GetIsNullC(column)) parts.append(column->DisplayLabel() + ' ' + security->Format(column));
  }
  PriceInfo->setText(parts.join("    "));
}

const TFrame::TClass* TfrBrowseQuotes::GetPropertySheetClass() const {
  return &ClassOf<TfrSetupQuotes>();
}

void TfrBrowseQuotes::InitPropertySheets(IKelmaPropertySheets& sheets) {
  TfrBaseBrowse::InitPropertySheets(sheets);
  auto* page = qobject_cast<TfrSetupQuotes*>(fSetupPage.data());
  if (!page) return;
  page->rbOneList->setChecked(fMode == qmOneList);
  page->rbSideBySide->setChecked(fMode == qmSideBySide);
  page->cbPriceInfo->setChecked(PriceInfoVisible());
  page->OnChanged = [&sheets] { sheets.CustomSheetChanged(); };
}

void TfrBrowseQuotes::SavePropertySheets() {
  const auto* page = qobject_cast<TfrSetupQuotes*>(fSetupPage.data());
  if (!page) return;
  SetPriceInfoVisible(page->cbPriceInfo->isChecked());
  SetMode(page->rbSideBySide->isChecked() ? qmSideBySide : qmOneList);
}

void TfrBrowseQuotes::DoSaveLayout(const TXmlNode& node, TLayoutMode mode) {
  TfrBaseBrowse::DoSaveLayout(node, mode);
  DoSaveExtra(node);
}

void TfrBrowseQuotes::DoLoadLayout(const TXmlNode& node, TLayoutMode mode) {
  // The mode goes first, as the template is that of its columns.
  DoLoadExtra(node);
  TfrBaseBrowse::DoLoadLayout(node, mode);
}

void TfrBrowseQuotes::DoSaveExtra(const TXmlNode& node) const {
  node.SetAttr("Mode", fMode == qmSideBySide ? "SideBySide" : "OneList");
  if (PriceInfoVisible()) node.SetBoolAttr("PriceInfo", true);
}

void TfrBrowseQuotes::DoLoadExtra(const TXmlNode& node) {
  if (node.HasAttr("Mode")) SetMode(SameText(node.GetAttr("Mode"), "SideBySide") ? qmSideBySide : qmOneList);
  SetPriceInfoVisible(node.GetBoolAttr("PriceInfo"));
}

TfrBrowseOrderbook::TfrBrowseOrderbook(QWidget* owner) : TfrBrowseQuotes(owner) {}

int TfrBrowseOrderbook::Depth() const {
  const PVynContext context = GetContext();
  const Variant depth = context ? context->GetParams().Get("DEPTH") : Variant();
  return VarAssigned(depth) ? depth.ToInt() : 0;
}

void TfrBrowseOrderbook::SetDepth(int depth) {
  if (depth == Depth() || !GetContext()) return;
  TVynParams params = GetContext()->GetParams();
  if (depth > 0) {
    params.Put("DEPTH", depth);
  } else {
    params.Delete("DEPTH");
  }
  ChangeInputParams(params);
}

/// The depth is no part of what the book shows.
QString TfrBrowseOrderbook::FormatCaption(bool full) {
  const PVynContext context = GetContext();
  if (!context || (!full && !fCaption.isEmpty())) return fCaption;
  TVynParams params = context->GetParams();
  params.Delete("DEPTH");
  fCaption = context->GetCaption() + DisplayParams(CaptionTable(), params, psBefore);
  return fCaption;
}

void TfrBrowseOrderbook::DoSaveExtra(const TXmlNode& node) const {
  TfrBrowseQuotes::DoSaveExtra(node);
  if (Depth() > 0) node.SetIntAttr("Depth", Depth());
}

void TfrBrowseOrderbook::DoLoadExtra(const TXmlNode& node) {
  TfrBrowseQuotes::DoLoadExtra(node);
  // A depth that the set-up page can't give, as a damaged desk may hold, leaves the book as the exchange sends it.
  const int depth = node.GetIntAttr("Depth");
  if (depth >= TfrSetupOrderbook::MinDepth && depth <= TfrSetupOrderbook::MaxDepth && GetContext()) {
    const QScopedValueRollback locked(fReloadLock, true);
    GetContext()->GetParams().Put("DEPTH", depth);
  }
}

const TFrame::TClass* TfrBrowseOrderbook::GetPropertySheetClass() const {
  return &ClassOf<TfrSetupOrderbook>();
}

void TfrBrowseOrderbook::InitPropertySheets(IKelmaPropertySheets& sheets) {
  TfrBrowseQuotes::InitPropertySheets(sheets);
  auto* page = qobject_cast<TfrSetupOrderbook*>(fSetupPage.data());
  if (!page) return;
  page->rbDefaultDepth->setChecked(Depth() == 0);
  page->rbDepth->setChecked(Depth() > 0);
  if (Depth() > 0) {
    const QSignalBlocker quiet(page->seDepth);
    page->seDepth->setValue(Depth());
  }
}

void TfrBrowseOrderbook::SavePropertySheets() {
  TfrBrowseQuotes::SavePropertySheets();
  const auto* page = qobject_cast<TfrSetupOrderbook*>(fSetupPage.data());
  if (page) SetDepth(page->rbDepth->isChecked() ? page->seDepth->value() : 0);
}

}  // namespace salvent
