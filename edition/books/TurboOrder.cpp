#include "edition/books/TurboOrder.h"

#include <cmath>
#include <optional>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>

#include "edition/books/BuySellFormatter.h"
#include "edition/dialogs/OrderDialog.h"
#include "engine/UlmarManager.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "market/settings/CXSettings.h"
#include "platform/Format.h"
#include "platform/FormatSettings.h"
#include "settings/Settings.h"
#include "settings/valuesets/ValueSets.h"
#include "store/VynData.h"
#include "ui/controls/basic/IdleMonitor.h"
#include "ui/controls/basic/ShadowPanel.h"
#include "ui/controls/styles/KelmaColors.h"
#include "ui/controls/styles/KelmaScheme.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/framework/mdi/MDIBoard.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDILayer.h"
#include "ui/framework/mdi/MDISystem.h"
#include "ui/tables/quotes/BrowseQuotes.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/toolkit/images/ImageIndex.h"
#include "ui/transactions/frames/TransElemQtyFrame.h"
#include "ui/transactions/frames/TransElemTrdAccFrame.h"
#include "ui/transactions/framework/TransDialogClass.h"

namespace salvent {
namespace {

constexpr TText NoDefaultAccount{
    "TurboOrder", "NoDefaultAccount",
    "No default account specified. Use \"Data Sets\" dialog to configure default account."};
constexpr TText TurboModeWarning{"TurboOrder", "TurboModeWarning", "Turbo mode activated"};
constexpr TText TurboModeHint{"TurboOrder", "TurboModeHint",
                              "NO ORDER CONFIRMATIONS ARE REQUESTED IN TURBO MODE!\\r\\n\\r\\nYou can setup automatic "
                              "orderbook lock and turbo mode off timeouts on the page \"Adv. Options\" of the "
                              "\"Options\" dialog."};
constexpr TText LotSizePrompt{"TurboOrder", "LotSizePrompt", "Lot size: %s, total: %s %s"};

/// Clicks closer together than this are one.
constexpr std::uint32_t BounceMs = 500;
/// The exchange's central counterparty, the other side of a turbo deal on an over-the-counter board.
constexpr char CentralCounterparty[] = "KLZ000100000";
constexpr std::int64_t VwapOrderMethod = 0x01000000;
constexpr QRgb FrameColor = 0xFFFFFFFF;

const TCXOptions& TurboOptions() {
  static const TCXOptions defaults;
  const auto* profile = dynamic_cast<const TCXProfile*>(&Settings().Profile());
  return profile ? *profile : defaults;
}

bool IsOtcBoard(const QString& board) {
  return board == "OTCT" || board == "OTCF";
}

/// Paints itself through the panel, which knows the figures. A press or a release shows on the next pass of the event
/// loop rather than at once, as other buttons do, so that a click sends its order before the button is painted.
class TTurboButton : public QPushButton {
public:
  TTurboButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // A release repaints the button before it tells of the click, and from there on the button paints as usual: an
    // order dialog that the click opens shows it released.
    connect(this, &QAbstractButton::released, this, [this] { setUpdatesEnabled(true); });
  }
  std::function<void(QPainter&)> OnPaint;

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    if (OnPaint) OnPaint(painter);
  }
  void mousePressEvent(QMouseEvent* event) override {
    PaintingLater([&] { QPushButton::mousePressEvent(event); });
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    PaintingLater([&] { QPushButton::mouseReleaseEvent(event); });
  }

private:
  /// Enabling the updates again asks for a paint, and leaves them off while the panel has them off.
  void PaintingLater(const std::function<void()>& handle) {
    const QPointer<TTurboButton> self(this);
    setUpdatesEnabled(false);
    handle();
    if (self) setUpdatesEnabled(true);
  }
};

/// Draws a price with its fractional digits larger and bold, towards the side's button.
void DrawPrice(QPainter& painter, const QRect& rect, const QString& text, QRgb colour, Qt::Alignment alignment) {
  const QChar separator = FormatSettings().DecimalSeparator;
  const int split = text.indexOf(separator);
  const QString head = split < 0 ? text : text.left(split + 1);
  QString tail = split < 0 ? QString() : text.mid(split + 1);
  const QFont headFont = painter.font();
  QFont tailFont = headFont;
  tailFont.setPointSizeF(headFont.pointSizeF() + 2);
  tailFont.setBold(true);
  const int headWidth = QFontMetrics(headFont).horizontalAdvance(head);
  const QFontMetrics tailMetrics(tailFont);
  while (tail.size() > 1 && tailMetrics.horizontalAdvance(tail) > rect.width() - headWidth) tail.chop(1);
  const int tailWidth = tailMetrics.horizontalAdvance(tail);

  painter.save();
  painter.setPen(QColor::fromRgba(colour));
  const QRect raised = rect.adjusted(0, 0, 0, -1);
  if (alignment & Qt::AlignLeft) {
    painter.drawText(raised, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, head);
    painter.setFont(tailFont);
    painter.drawText(rect.adjusted(headWidth + 1, 0, 0, 0), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, tail);
  } else {
    painter.setFont(tailFont);
    painter.drawText(rect, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, tail);
    painter.setFont(headFont);
    painter.drawText(raised.adjusted(0, 0, -(tailWidth + 1), 0), Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
                     head);
  }
  painter.restore();
}

}  // namespace

bool ScanQuotes(const TQuoteIndices& indices, QChar direction, std::int64_t qty, bool fullAmount, TQuoteFill& fill) {
  std::int64_t previousRun = 0;
  std::int64_t largest = 0;
  std::int64_t remaining = qty;
  double sum = 0;
  bool found = false;
  const auto visit = [&](const TQuoteIndex& entry) {
    if (entry.RecNo < 0 || entry.Direction != direction) return true;
    const std::int64_t level = entry.RunningSum - previousRun;
    previousRun = entry.RunningSum;
    // A level of no lots, as a damaged row may show, fills nothing: its price would be an average over none.
    if (level <= 0 || (fullAmount && level <= largest)) return true;
    largest = level;
    fill.Price = entry.Price;
    sum += entry.Price * static_cast<double>(std::min(level, remaining));
    remaining -= level;
    fill.Quantity = fullAmount ? level : entry.RunningSum;
    fill.WaPrice = sum / static_cast<double>(std::min(qty, qty - remaining));
    found = true;
    if (remaining <= 0) return false;
    if (fullAmount) {
      sum = 0;
      remaining += level;
    }
    return true;
  };
  // The best buy is the last of the buys, the best sell the first of the sells.
  if (direction == u'B') {
    for (auto entry = indices.rbegin(); entry != indices.rend() && visit(*entry); ++entry) {
    }
  } else {
    for (auto entry = indices.begin(); entry != indices.end() && visit(*entry); ++entry) {
    }
  }
  return found;
}

TfrTurboOrder::TfrTurboOrder(QWidget* owner) : TfrBase(owner) {
  TickCount = [] { return TIdleMonitor::CurrentTime(); };
  LastInputTime = [] { return TIdleMonitor::LastInputTime(); };
  fLeftSide.Direction = u'S';
  fRightSide.Direction = u'B';
  // The buttons paint themselves with the panel's figures, so they take the place of the plain ones declared, under
  // their names, which their translated texts go by.
  for (TBuySellSide* side : {&fLeftSide, &fRightSide}) {
    QPushButton*& slot = side->IsLeft() ? SellButton : BuyButton;
    const QString name = slot->objectName();
    const QString caption = slot->text();
    delete slot;
    auto* button = AddMade<TTurboButton>(name, [&](QWidget* parent) { return new TTurboButton(caption, parent); });
    button->setToolTip(side->IsLeft() ? "Sell order price" : "Buy order price");
    slot = button;
    side->Button = button;
    button->OnPaint = [this, side](QPainter& painter) { DrawButton(painter, *side); };
    button->setEnabled(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAttribute(Qt::WA_OpaquePaintEvent);
    On(button, &QPushButton::clicked, [this, side] { BuySellButtonClick(*side); });
  }

  neOrderValue->SetMaxLength(10);
  neOrderValue->setMaximumWidth(110);
  cbTurboMode->setToolTip("Quick entry mode, without displaying order entry dialog and WITHOUT ANY CONFIRMATIONS");
  VwapMode->setToolTip("\"Volume weighted average price\" or \"Limit\" order type");
  Spread->setToolTip("Price spread");
  Spread->setAlignment(Qt::AlignCenter);
  Spread->setAutoFillBackground(true);
  Spread->hide();
  LotSize->setTextFormat(Qt::PlainText);
  LotSize->setText({});
  Color = QColor::fromRgba(FrameColor);
  setAutoFillBackground(false);

  QuickButtons->setToolTip("Volume of the order, currency");
  QuickButtons->setArrowType(Qt::DownArrow);
  QuickButtons->setMenu(QuickMenu);
  QuickButtons->setPopupMode(QToolButton::InstantPopup);
  On(QuickMenu, &QMenu::aboutToShow, [this] { PopulateQuickButtons(); });

  const Row quantity{OrderValue, neOrderValue, QuickButtons, cbTurboMode, VwapMode, Stretch()};
  const Row modes{Stretch()};
  const Row buttons{Stretch(), SellButton, Spread, BuyButton, Stretch()};
  fQuantityLine = static_cast<QBoxLayout*>(quantity.layout);
  fModesLine = static_cast<QBoxLayout*>(modes.layout);
  fButtonsLine = static_cast<QBoxLayout*>(buttons.layout);
  SetLayout(Column{quantity, modes, LotSize, buttons}, 4);
  // The book under the panel gives way to it, never the panel to the book.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  On(neOrderValue, &TKelmaNumberEdit::OnChange, [this] {
    UpdateLotSize();
    Calculate(false);
  });
  On(VwapMode, &QCheckBox::toggled, [this] { Calculate(true); });
  On(cbTurboMode, &QCheckBox::toggled, [this](bool) {
    if (fChanging) return;
    SetTurboMode(!fTurboMode);
    if (!fTurboMode || TurboOptions().TurboModeWarningFired) return;
    bool dontShowAgain = false;
    MessageDlg(this, TurboModeWarning(), mtInformation, {mrClose},
               {.contentText = QString(TurboModeHint()).replace("\\r\\n", "\n"), .dontShowAgain = &dontShowAgain});
    if (auto* profile = dynamic_cast<TCXProfile*>(&Settings().Profile()))
      profile->TurboModeWarningFired = dontShowAgain;
  });
  fTurboTimer.setInterval(1000);
  On(&fTurboTimer, &QTimer::timeout, [this] { TurboTick(); });
}

TfrTurboOrder::~TfrTurboOrder() {
  if (fShadow) delete fShadow;
}

void TfrTurboOrder::Loaded() {
  TfrBase::Loaded();
  fSpotSell = SellButton->text();
  fSpotBuy = BuyButton->text();
  fLotSizePrompt = LotSizePrompt();
  const bool mayTrade = HasShellServices() && !ShellServices().IsAdministrator() && OrderAllowed();
  cbTurboMode->setEnabled(mayTrade);
  SetButtonFont(font());
  SettingsChanged();
}

TfrBaseBrowse* TfrTurboOrder::Container() const {
  for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
    if (auto* browse = qobject_cast<TfrBaseBrowse*>(widget)) return browse;
  }
  return nullptr;
}

bool TfrTurboOrder::OrderAllowed() const {
  if (!HasShellServices()) return false;
  // The role's right to trade is that to the main window's order entry, which hides it otherwise.
  const TAction* action = ShellServices().FindAction("OrderFromMenu");
  return action && action->isVisible();
}

void TfrTurboOrder::SettingsChanged() {
  neOrderValue->SetThousands(Settings().Profile().ThousandSeparators);
  update();
}

void TfrTurboOrder::SetSecurity(TVynRecord* security) {
  if (security == fSecurity) return;
  const auto key = [](const TVynRecord* row) {
    return row ? row->AsString("SECBOARD") + '|' + row->AsString("SECCODE") : QString();
  };
  // The same security in a row that the store has made anew.
  const bool same = security && fSecurity && key(security) == fSecurityKey;
  fSecurity = security;
  if (same) return;
  fSecurityKey = key(security);
  fInstrType = security && HasShellServices() ? ShellServices().GetSecInstrType(security) : QChar(u'?');
  fIsSwap = fInstrType == u'W';
  QString board;
  if (security) {
    TSecuritiesTable table(*security->Table()->Store());
    fDecimals = table.Decimals(security);
    fLotSize = table.LotSize(security);
    board = security->AsString("SECBOARD");
  }
  const TKelmaIface* market = TUlmarManager::Instance() ? TUlmarManager::Instance()->Market() : nullptr;
  fVwapOrderSupported = !fIsSwap && market && security && (market->GetBoardOrderMethods(board) & VwapOrderMethod) != 0;
  fFullAmount = board == "OTCF";
  fShowVwapInfo = !(IsOtcBoard(board) || board == "SDBP");
  SellButton->setText(fIsSwap ? SwapDirectionText(u'S') : fSpotSell);
  BuyButton->setText(fIsSwap ? SwapDirectionText(u'B') : fSpotBuy);
  VwapMode->setEnabled(fVwapOrderSupported);
  VwapMode->setVisible(fShowVwapInfo);
  if (!fVwapOrderSupported) VwapMode->setChecked(false);
  neOrderValue->SetIncrement(IsOtcBoard(board) && security && security->AsString("ASSET") != "XAU" ? 100000 : 1);
  neOrderValue->Clear();
  UpdateLotSize();
  update();
}

void TfrTurboOrder::UpdateLotSize() {
  if (!fSecurity) {
    LotSize->clear();
    return;
  }
  const std::int64_t qty = neOrderValue->Valid() ? neOrderValue->AsInteger() : 0;
  const TFixed total = fLotSize * TFixed(qty);
  const QString face = fSecurity->AsString("FACEUNIT");
  QString line = fLotSizePrompt;
  for (const QString& part :
       {FixedToStr(fLotSize, FormatSettings(), true), FixedToStr(total, FormatSettings(), true), face}) {
    line.replace(line.indexOf("%s"), 2, part);
  }
  const QString shown = LotSize->fontMetrics().elidedText(line, Qt::ElideRight, std::max(0, LotSize->width()));
  LotSize->setText(LotSize->width() > 0 ? shown : line);
  LotSize->setToolTip(LotSize->text() == line ? QString() : line);
}

void TfrTurboOrder::UpdateQuotes(const TQuoteIndices& indices) {
  fIndices = indices;
  if (isVisible()) Calculate(false);
  if (fShadow) fShadow->update();
}

void TfrTurboOrder::Calculate(bool force) {
  fOrderQty = neOrderValue->Valid() && neOrderValue->IsPositive() ? neOrderValue->AsInteger() : 0;
  UpdateSide(fLeftSide, force);
  UpdateSide(fRightSide, force);
  CalculateSpread();
}

void TfrTurboOrder::UpdateSide(TBuySellSide& side, bool force) {
  const TBuySellSide old = side;
  side.Valid = false;
  if (fOrderQty > 0 && fSecurity) {
    // A side walks the opposite half of the book.
    const QChar other = side.IsLeft() ? u'B' : u'S';
    TQuoteFill fill;
    side.Valid = ScanQuotes(fIndices, other, fOrderQty, fFullAmount, fill);
    if (side.Valid) {
      TSecuritiesTable table(*fSecurity->Table()->Store());
      // Rounded against the trader: up for what is bought, down for what is sold.
      try {
        fill.WaPrice = table.RoundToMinStep(fSecurity, fill.WaPrice, false, other == u'S' ? roundUp : roundDown);
      } catch (const std::exception&) {
        fill.WaPrice = RoundToDecimals(fill.WaPrice, fDecimals, other == u'S' ? roundUp : roundDown);
      }
      static_cast<TQuoteFill&>(side) = fill;
    }
  }
  side.Enough = side.Valid && side.Quantity >= fOrderQty;
  side.Button->setEnabled(side.Valid && OrderAllowed());
  if (force || old.Valid != side.Valid || old.Price != side.Price || old.WaPrice != side.WaPrice) side.Button->update();
  if (force || old.Valid != side.Valid || old.Enough != side.Enough || old.Quantity != side.Quantity ||
      old.Price != side.Price || old.WaPrice != side.WaPrice) {
    update(side.WaPriceRect.united(side.QuantityRect));
  }
}

void TfrTurboOrder::CalculateSpread() {
  if (!fLeftSide.Valid || !fRightSide.Valid) {
    Spread->hide();
    return;
  }
  QString text = FormatPrice(std::abs(fRightSide.WaPrice - fLeftSide.WaPrice));
  const bool enough = fLeftSide.Enough && fRightSide.Enough;
  if (!enough) text.prepend('>');
  QPalette palette = Spread->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(enough ? 0xFF0000FF : 0xFFFF0000));
  palette.setColor(QPalette::WindowText, Qt::white);
  Spread->setPalette(palette);
  Spread->setText(text.left(8));
  Spread->show();
}

QString TfrTurboOrder::FormatPrice(double price) const {
  return FormatFloat(fDecimals > 0 ? "#,##0." + QString(fDecimals, u'0') : QString("#,##0"), price);
}

void TfrTurboOrder::SetButtonFont(const QFont& font) {
  fButtonFont = font;
  const int size = std::max(1, static_cast<int>(std::ceil(font.pointSizeF() > 0 ? font.pointSizeF() : 9)));
  const int c = (size - 1) / 8;
  for (QPushButton* button : {SellButton, BuyButton}) {
    button->setFont(font);
    button->setFixedSize(size * 9, size * 5);
  }
  QFont spreadFont = font;
  Spread->setFont(spreadFont);
  Spread->setFixedSize(size * 13 / 2, size * 7 / 4 + c);
  PlaceSpread();
  LayoutSides();
  update();
}

void TfrTurboOrder::resizeEvent(QResizeEvent* event) {
  TfrBase::resizeEvent(event);
  PlaceModes();
  PlaceSpread();
  UpdateLotSize();
  LayoutSides();
}

/// A book as narrow as a laptop's screen at 200% leaves, would cut the quantity's caption and the modes' otherwise.
void TfrTurboOrder::PlaceModes() {
  const QMargins margins = layout()->contentsMargins();
  int oneLine = margins.left() + margins.right() + 4 * fQuantityLine->spacing();
  for (const QWidget* control :
       std::initializer_list<const QWidget*>{OrderValue, neOrderValue, QuickButtons, cbTurboMode, VwapMode}) {
    oneLine += control->sizeHint().width();
  }
  const bool below = width() < oneLine;
  if (below == fModesBelow) return;
  fModesBelow = below;
  QBoxLayout* from = below ? fQuantityLine : fModesLine;
  QBoxLayout* to = below ? fModesLine : fQuantityLine;
  const int place = below ? 0 : fQuantityLine->indexOf(QuickButtons) + 1;
  for (QWidget* mode : {static_cast<QWidget*>(cbTurboMode), static_cast<QWidget*>(VwapMode)}) {
    from->removeWidget(mode);
    to->insertWidget(place + (mode == VwapMode ? 1 : 0), mode);
  }
  // Once the book has laid out the taller panel.
  QTimer::singleShot(0, this, [this] { UpdateConstraints(); });
}

void TfrTurboOrder::PlaceSpread() {
  const QMargins margins = layout()->contentsMargins();
  const int oneLine = margins.left() + margins.right() + 2 * fButtonsLine->spacing() + SellButton->width() +
                      Spread->width() + BuyButton->width();
  const bool over = width() < oneLine;
  if (over == fSpreadOver) return;
  fSpreadOver = over;
  if (over) {
    fButtonsLine->removeWidget(Spread);
  } else {
    fButtonsLine->insertWidget(fButtonsLine->indexOf(SellButton) + 1, Spread);
  }
  layout()->activate();
}

/// The figures lie between each button and its edge of the panel.
void TfrTurboOrder::LayoutSides() {
  if (fSpreadOver) {
    // Its foot on the middle of the buttons, as wide as it is, centred between them.
    const QRect sell = SellButton->geometry();
    const int middle = (sell.right() + BuyButton->geometry().left() + 1) / 2;
    Spread->move(middle - Spread->width() / 2, sell.top() + sell.height() / 2 - Spread->height());
    Spread->raise();
  }
  for (TBuySellSide* side : {&fLeftSide, &fRightSide}) {
    const QRect button = side->Button->geometry();
    const int margin = width() / 2 > 2 * button.width() ? 8 : 2;
    const int left = side->IsLeft() ? margin : button.right() + 1 + margin;
    const int right = side->IsLeft() ? button.left() - margin : width() - margin;
    side->WaPriceRect = QRect(QPoint(left, button.top()), QPoint(right - 1, button.top() + button.height() / 2 - 1));
    side->QuantityRect =
        QRect(QPoint(left, side->WaPriceRect.bottom() + 2), QPoint(right - 1, button.top() + button.height() - 4));
    side->Visible = right - left >= button.width() / 2;
  }
}

QRgb TfrTurboOrder::StyleColor(const QString& name, bool back, QRgb fallback) const {
  const TfrBaseBrowse* host = Container();
  auto* styled = host ? dynamic_cast<IVynStyledContext*>(host->GetContext().get()) : nullptr;
  const TKelmaColors* colors = styled ? styled->GetStyler().Styles().Items().Find(name) : nullptr;
  if (!colors && HasShellServices()) colors = ShellServices().GetEntryColors(name == "BuyOrders" ? u'B' : u'S');
  if (!colors || !(back ? colors->HasBackColor() : colors->HasForeColor())) return fallback;
  return back ? colors->ActualBack() : colors->ActualFore();
}

void TfrTurboOrder::paintEvent(QPaintEvent* event) {
  // The layout places the buttons, and the figures take the room that it leaves them.
  LayoutSides();
  QPainter painter(this);
  painter.fillRect(rect(), Color);
  painter.setPen(QColor::fromRgba(0xFF808080));
  painter.drawLine(0, height() - 1, width() - 1, height() - 1);
  painter.setFont(fButtonFont);
  for (const TBuySellSide* side : {&fLeftSide, &fRightSide}) {
    if (event->region().intersects(side->WaPriceRect.united(side->QuantityRect))) DrawSide(painter, *side);
  }
}

void TfrTurboOrder::DrawSide(QPainter& painter, const TBuySellSide& side) const {
  if (!fShowVwapInfo || !side.Valid || !side.Visible) return;
  const Qt::Alignment towards = side.IsLeft() ? Qt::AlignRight : Qt::AlignLeft;
  DrawPrice(painter, side.WaPriceRect, FormatPrice(VwapOrder() ? side.Price : side.WaPrice), 0xFF000000, towards);

  const QString style = side.IsLeft() ? "BuyOrders" : "SellOrders";
  const QRgb back = StyleColor(style, true, Color.rgba());
  const QRgb fore = StyleColor(style, false, 0xFF000000);
  QFont font = fButtonFont;
  font.setBold(!side.Enough);
  painter.setFont(font);
  const QString text = FormatFloat("#,##0", static_cast<double>(side.Quantity));
  const int width = painter.fontMetrics().horizontalAdvance(text) + 1;
  QRect box = side.QuantityRect;
  if (side.IsLeft()) {
    box.setLeft(box.right() - width + 1);
  } else {
    box.setWidth(width);
  }
  painter.fillRect(box.intersected(side.QuantityRect), QColor::fromRgba(back));
  painter.setPen(QColor::fromRgba(side.Enough ? fore : 0xFFFF0000));
  painter.drawText(side.QuantityRect, towards | Qt::AlignVCenter | Qt::TextSingleLine, text);
  painter.setFont(fButtonFont);
}

void TfrTurboOrder::DrawButton(QPainter& painter, const TBuySellSide& side) const {
  const QPushButton& button = *side.Button;
  const QString style = side.IsLeft() ? "SellOrders" : "BuyOrders";
  QColor back = QColor::fromRgba(StyleColor(style, true, 0xFFF5F5F5));
  if (back.rgba() != 0xFFF5F5F5) {
    // Saturated, so that the two buttons tell the sides apart at a glance.
    float h, s, l, a;
    back.getHslF(&h, &s, &l, &a);
    back = QColor::fromHslF(h, std::min(1.0F, s * 2.0F), l, a);
  }
  if (button.isDown()) {
    back = back.darker(111);
  } else if (button.underMouse()) {
    back = back.darker(105);
  }
  const QColor text =
      button.isEnabled() ? QColor::fromRgba(StyleColor(style, false, 0xFF000000)) : QColor::fromRgba(0xFF808080);
  // The button covers the panel where it stands, so that a change of its look doesn't paint the panel beneath.
  painter.fillRect(button.rect(), Color);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(button.rect()).adjusted(1, 1, -1, -1), 4, 4);
  painter.fillPath(path, back);
  painter.setPen(QColor::fromRgba(0xFFB0B0B0));
  painter.drawPath(path);

  const QRect inner = button.rect().adjusted(4, 1, -4, -2);
  QRect caption = inner;
  caption.setBottom(inner.center().y() - 1);
  painter.setFont(button.font());
  painter.setPen(text);
  painter.drawText(caption, (side.IsLeft() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom | Qt::TextSingleLine,
                   button.text());
  if (side.Valid) {
    DrawPrice(painter, inner, FormatPrice(VwapOrder() ? side.WaPrice : side.Price), text.rgba(),
              side.IsLeft() ? Qt::AlignRight : Qt::AlignLeft);
  }
}

void TfrTurboOrder::showEvent(QShowEvent* event) {
  Calculate(false);
  TfrBase::showEvent(event);
  UpdateConstraints();
}

void TfrTurboOrder::UpdateConstraints() {
  TfrBaseBrowse* host = Container();
  TMDIFrame* frame = host ? host->Frame() : nullptr;
  if (!frame || isHidden()) return;
  // The book as small as it goes with the whole panel on it.
  const int needed = host->minimumSizeHint().height();
  const bool collapsed =
      frame->Status() == TWindowState::wsMinimized && frame->Header().Position == THeaderPosition::hpTop;
  if (!collapsed && frame->ClientRect().height() >= needed) return;
  // A book where its sheet's drawing put it has the sheet lay its windows out again for the room that the panel takes,
  // rather than grow over the window below it.
  if (!collapsed) {
    frame->WorkChanged();
    if (frame->ClientRect().height() >= needed) return;
  }

  std::optional<TSnappingPause> pause;
  if (TMDILayer* layer = frame->Layer()) pause.emplace(layer->Owner()->Owner()->Snapping());
  const QRect desktop = frame->parentWidget() ? frame->parentWidget()->contentsRect() : QRect();
  const bool onBottom = !desktop.isEmpty() && frame->geometry().bottom() == desktop.bottom();
  frame->SetClientSize({frame->ClientRect().width(), needed});
  // A window that rests on the desktop's bottom edge grows upward, and so stays on the desktop.
  if (onBottom) frame->move(frame->x(), std::max(desktop.bottom() + 1 - frame->height(), desktop.top()));
}

/// The common quantities of the order dialog's buttons, for the book's security.
void TfrTurboOrder::PopulateQuickButtons() {
  QuickMenu->clear();
  for (int index = 0; index < 6; ++index) {
    bool allowed = true;
    const QString caption = TfrmTransElemQtyA::FormatButtonCaption(fSecurity, index, allowed);
    if (caption.isEmpty() || !allowed) continue;
    const std::int64_t lots = TfrmTransElemQtyA::GetButtonLots(fSecurity, index);
    QuickMenu->addAction(caption, this, [this, lots] {
      if (!fSecurity) return neOrderValue->Clear();
      neOrderValue->SetAsInteger(lots);
      neOrderValue->setFocus();
      neOrderValue->deselect();
      neOrderValue->end(false);
    });
  }
}

void TfrTurboOrder::hideEvent(QHideEvent* event) {
  TfrBase::hideEvent(event);
  // Hidden by the window's set-up, not by a minimised desktop.
  if (isHidden()) SetTurboMode(false);
}

void TfrTurboOrder::SetTurboMode(bool on) {
  if (fTurboMode == on) return;
  fTurboMode = on;
  {
    const QScopedValueRollback changing(fChanging, true);
    cbTurboMode->setChecked(on);
  }
  TfrBaseBrowse* host = Container();
  TMDIFrame* frame = host ? host->Frame() : nullptr;
  if (frame) frame->SetRedFrame(on);
  if (on) {
    fTurboModeActivationTime = TickCount();
    if (frame) {
      fSavedOnIconClick = frame->OnIconClick;
      fSavedImageIndex = frame->ImageIndex();
      frame->OnIconClick = [this] {
        if (fTurboMode) SetTurboLocked(!fTurboLocked);
      };
      frame->SetImageIndex(imgTurbo);
    }
    fTurboTimer.start();
  } else {
    fTurboTimer.stop();
    fTurboModeActivationTime = 0;
    SetTurboLocked(false);
    if (frame) {
      frame->OnIconClick = std::exchange(fSavedOnIconClick, nullptr);
      frame->SetImageIndex(fSavedImageIndex);
    }
  }
  UpdateCursor();
}

void TfrTurboOrder::SetTurboLocked(bool locked) {
  if (fTurboLocked == locked) return;
  fTurboLocked = locked;
  TfrBaseBrowse* host = Container();
  if (TMDIFrame* frame = host ? host->Frame() : nullptr; frame && fTurboMode) {
    frame->SetImageIndex(locked ? imgTurboLocked : imgTurbo);
  }
  UpdateCursor();
  if (fShadow) delete fShadow;
  if (locked && host) {
    // The shade takes the mouse, so that nothing in the book can be clicked while it is locked.
    fShadow = new TShadowPanel(host, 128, QColor(0x87, 0xCE, 0xEB));
    fShadow->UpdateShadow();
    fShadow->show();
    fShadow->raise();
  }
}

void TfrTurboOrder::TurboTick() {
  if (!fTurboMode) return;
  const TCXOptions& options = TurboOptions();
  const std::uint32_t lock = static_cast<std::uint32_t>(std::max(0, options.TurboModeLockTimeout)) * 1000;
  if (lock > 0 && TickCount() - LastInputTime() >= lock) SetTurboLocked(true);
  const std::uint32_t off = static_cast<std::uint32_t>(std::max(0, options.TurboModeOffTimeout)) * 1000;
  if (off > 0 && TickCount() - fTurboModeActivationTime > off) SetTurboMode(false);
}

void TfrTurboOrder::UpdateCursor() {
  const QCursor cursor = fTurboMode && !fTurboLocked ? LoadCursor("TurboModeCursor") : QCursor();
  TfrBaseBrowse* host = Container();
  for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(SellButton),
                          static_cast<QWidget*>(BuyButton), host ? static_cast<QWidget*>(host->Grid) : nullptr}) {
    if (widget) widget->setCursor(cursor);
  }
}

bool TfrTurboOrder::eventFilter(QObject* watched, QEvent* event) {
  return TfrBase::eventFilter(watched, event);
}

void TfrTurboOrder::BuySellButtonClick(TBuySellSide& side) {
  if (fTurboLocked || !side.Valid) return;
  // Rows don't outlive a return to the event loop.
  if (const auto* book = qobject_cast<const TfrBrowseQuotes*>(Container())) SetSecurity(book->Security());
  const std::uint32_t now = TickCount();
  if (fClicked && now - fClickTime <= BounceMs) return;
  fClicked = true;
  fClickTime = now;
  const TfrBaseBrowse* host = Container();
  const TVynParams* params = host && host->GetContext() ? &host->GetContext()->GetParams() : nullptr;
  EnterTurboOrder(side, params && IsOtcBoard(VarToStr(params->Get("SECBOARD"))));
}

QString TfrTurboOrder::DefaultAccount(const QString& board) const {
  Variant account;
  if (HasShellServices()) {
    if (const TValueSet* set = ShellServices().ValueSets().GetSet(vstTrdAccs))
      account = set->Defaults().GetDefault(board);
  }
  if (VarToStr(account).isEmpty() && TfrmTransElemTrdAcc::OnGetDefaultAccount && TUlmarManager::Instance()) {
    TfrmTransElemTrdAcc::OnGetDefaultAccount(board, TUlmarManager::Instance()->FirmID(), account);
  }
  return VarToStr(account);
}

QString TfrTurboOrder::BrokerRef(const QString& board, const QString& account, const Variant& clientCode) const {
  const TVynTable* refs = fSecurity ? fSecurity->Table()->Store()->Tables().Find("SYS_BROKERREFS") : nullptr;
  if (!refs) return {};
  QString found;
  int matches = 0;
  for (const TVynRecord* row : refs->Records()) {
    if (row->AsString("ACCOUNT") != account) continue;
    if (!clientCode.IsNull() && row->AsString("CLIENTCODE") != VarToStr(clientCode)) continue;
    const QString rowBoard = row->AsString("SECBOARD");
    if (!rowBoard.isEmpty() && rowBoard != board) continue;
    found = row->AsString("REFERENCE");
    ++matches;
  }
  return matches == 1 ? found : QString();
}

void TfrTurboOrder::EnterTurboOrder(const TBuySellSide& side, bool negdeal) {
  if (!fSecurity || !HasShellServices()) return;
  const QString board = fSecurity->AsString("SECBOARD");
  TVynParams params;
  params.Add("BUYSELL", QString(side.Direction));
  params.Add("SECBOARD", board);
  params.Add("SECCODE", fSecurity->AsString("SECCODE"));
  if (side.Valid) params.Add("PRICE", VwapOrder() ? side.WaPrice : side.Price);
  if (fOrderQty > 0) params.Add("QUANTITY", fOrderQty);
  if (negdeal) params.Add("CPFIRMID", QString(CentralCounterparty));
  if (!negdeal) {
    params.Add("MKTLIMIT", VwapOrder() ? "W" : "L");
    params.Add("IMMCANCEL", VwapOrder() ? "N" : " ");
    params.Add("SPLITFLAG", "S");
    params.Add("HIDDEN", 0).SetVisible(false);
  }
  const QString account = DefaultAccount(board);
  params.Add("ACCOUNT", account);
  params.Add("TRDACCFIRMID", TUlmarManager::Instance() ? TUlmarManager::Instance()->FirmID() : QString());
  Variant clientCode;
  if (const TValueSet* set = ShellServices().ValueSets().GetSet(vstClientCodes)) {
    clientCode = set->Defaults().GetDefault(board);
  }
  params.Add("CLIENTCODE", clientCode);
  params.Add("BROKERREF", BrokerRef(board, account, clientCode));
  params.Add("PRICEYIELDENTERTYPE", "P");

  static const char* const transactions[] = {"ORDER", "ORDER_SWAP", "NEGDEAL", "NEGDEAL_SWAP"};
  QString transaction = transactions[2 * int(negdeal) + int(fIsSwap)];
  // A deal goes to its dialog by name, as the deal dialogs may be absent.
  const TClassDescriptor* dialog =
      negdeal ? FindClass(fIsSwap ? "TdlgTransNegdealSwap" : "TdlgTransNegdeal") : &OrderDialogClass(fInstrType);
  const auto* transactionDialog = dynamic_cast<const TTransactionDialogClass*>(dialog);
  if (fTurboMode && fOrderQty > 0) {
    if (!account.isEmpty()) {
      // The parameters that the dialog would send, checked as a batch is, which asks nothing.
      if (!transactionDialog) return;
      transactionDialog->BeforeExecuteEx(transaction, params, dmEnter);
      TUlmarManager* manager = TUlmarManager::Instance();
      if (!manager || manager->ValidateTransaction(ParentForm(), transaction, params, tvmBatch, false) != mrYes) return;
      ShellServices().ExecuteNoUI(transaction, params);
      return;
    }
    MessageDlg(ParentForm(), NoDefaultAccount(), mtInformation, {mrClose});
  }
  // The ordinary dialog, filled in; it takes a copy.
  if (dialog) ShellServices().ShowDialog(dialog, params, dmEnter);
}

}  // namespace salvent
