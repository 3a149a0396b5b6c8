// The taker window's amount and duration boxes, and all that it draws itself: the take buttons with the streamed
// prices, the status, the spread, the notice of a refused take and the small quote book.

#include <algorithm>

#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>

#include "engine/model/KelmaField.h"
#include "engine/model/KelmaIface.h"
#include "engine/model/KelmaMessage.h"
#include "engine/session/QelClient.h"
#include "foundation/translation/Texts.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "plugins/rfs/RfsModule.h"
#include "plugins/rfs/RfsTakerFrame.h"
#include "store/tables/VynRecord.h"
#include "store/views/VynView.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/controls/grid/KelmaPaint.h"
#include "ui/toolkit/helpers/Colors.h"
#include "ui/toolkit/helpers/InputNote.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText BestOfferNow{"RfsTaker", "BestOfferNow", "Best offer now: %s"};
constexpr TText BestBidNow{"RfsTaker", "BestBidNow", "Best bid now: %s"};
constexpr TText NoPriceNow{"RfsTaker", "NoPriceNow", "No price stands now"};

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb DisabledText = 0xFF808080;
constexpr QRgb SpreadFill = 0xFF0083D7;
constexpr QRgb BidText = 0xFF008000;
constexpr QRgb OfferText = 0xFFFF0000;
constexpr qreal Radius = 7;
constexpr int Padding = 10;
/// The deeper quotes below the best one, which the take buttons show.
constexpr int QuoteLines = 3;

constexpr TText AmountRange{"RfsTaker", "AmountRange", "%s takes %s to %s"};
constexpr TText DurationRange{"RfsTaker", "DurationRange", "%s takes whole seconds, at most %s digits"};
constexpr TText AmountInLots{"RfsTaker", "AmountInLots", "%s in lots of %s"};

const TfrRfsBaseAction::TButtonColors StatusColors = {QColor(0x97ADC4), QColor(0xADD8E6), QColor(0x0000FF)};
const TfrRfsBaseAction::TButtonColors NoColors = {QColor(Black), QColor(Black), QColor(Black)};

/// The colours of a take button of this entry colour: saturated, and a little darker under the mouse and when
/// pressed.
TfrRfsBaseAction::TButtonColors TakeButtonColors(const QColor& entry) {
  const QRgb color = Saturate(entry.rgb(), 2.0);
  return {QColor(color), QColor(CombineColors(color, Black, 95, 100)), QColor(CombineColors(color, Black, 90, 100))};
}

void FillRounded(QPainter& painter, const QRect& rect, const QColor& color) {
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawRoundedRect(QRectF(rect).adjusted(1, 0, -1, 0), Radius, Radius);
  painter.restore();
}

}  // namespace

TRfsAmountRules TfrRfsTaker::AmountRules() const {
  const TmdlRFS* module = TmdlRFS::Instance();
  const TRfsSecsTable* secs = module ? module->SecsTable() : nullptr;
  const TVynRecord* row = secs ? SecCode->CurrentRow() : nullptr;
  TRfsAmountRules rules{.ounce = fIsOunce, .metal = fIsMetal, .lotSize = fLotSize};
  if (row) {
    rules.security = true;
    rules.minValue = secs->GetMinValue(row);
    rules.maxValue = TRfsSecsTable::GetMaxValue(row);
  }
  return rules;
}

bool TfrRfsTaker::StrToQuantity(QString& text, std::int64_t& quantity) const {
  return ParseRfsAmount(text, AmountRules(), quantity);
}

/// What the amount box takes for the chosen security: "Amount takes 1M to 10000M in lots of 1M".
QString TfrRfsTaker::AmountLimitsText() const {
  const TRfsAmountRules rules = AmountRules();
  const QString name = Amount->text().remove(u'&').remove(u':').trimmed();
  const QString range = AmountRange(name, RfsAmountText(rules.minValue, rules), RfsAmountText(rules.maxValue, rules));
  // A metal is typed in units that could take decimals, which the lot of a gram or an ounce refuses.
  const bool lots = rules.lotSize > 1 || rules.metal || rules.ounce;
  return lots ? AmountInLots(range, RfsAmountText(rules.lotSize, rules)) : range;
}

int TfrRfsTaker::DurationDigits() {
  // Nine always fit the transaction's number, which may hold fewer, as its field says.
  constexpr int Most = 9;
  const TQelClient* client = Module().Client();
  const TKelmaIface* market = client ? client->Market() : nullptr;
  const TKelmaMessage* start = market ? market->Transactions.Find("AUCTION_START") : nullptr;
  const TKelmaField* field = start ? start->Input.Find("DURATION") : nullptr;
  return field && field->Type == ftInteger && field->Size > 0 ? std::min(field->Size, Most) : Most;
}

bool TfrRfsTaker::IsSeconds(const QString& text) {
  // The spaces around a pasted number are no part of it.
  const QString seconds = text.trimmed();
  return !seconds.isEmpty() && seconds.size() <= DurationDigits() &&
         std::ranges::all_of(seconds, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool TfrRfsTaker::AmountRefused() const {
  QString text = cbAmount->currentText();
  std::int64_t quantity = 0;
  return !text.trimmed().isEmpty() && SecCode->CurrentRow() && !StrToQuantity(text, quantity);
}

bool TfrRfsTaker::DurationRefused() const {
  return !cbDuration->currentText().trimmed().isEmpty() && !IsSeconds(cbDuration->currentText());
}

QString TfrRfsTaker::DurationLimitsText() const {
  // The caption's unit, after its comma, is what the note itself says.
  return DurationRange(Duration->text().remove(u'&').remove(u':').section(u',', 0, 0).trimmed(),
                       QString::number(DurationDigits()));
}

/// The texts stay as the user typed them until they are an amount that the security takes and a number of seconds,
/// and say why they aren't.
void TfrRfsTaker::AmountEdited() {
  ShowRefusal(cbAmount, AmountRefused(), AmountLimitsText());
  // One that turned red with another security, never typed in since, tells what it takes once the trader comes to it.
  TInputNote::Of(cbAmount->lineEdit()).OnGetText = [this] { return AmountLimitsText(); };
}

void TfrRfsTaker::DurationEdited() {
  ShowRefusal(cbDuration, DurationRefused(), DurationLimitsText());
}

void TfrRfsTaker::ShowRefusal(QComboBox* box, bool refused, const QString& limits) {
  QLineEdit* edit = box->lineEdit();
  ShowRefused(edit, refused);
  if (refused && edit->hasFocus()) {
    TInputNote::Of(edit).Show(limits);
  } else if (!refused) {
    TInputNote::Of(edit).Hide();
  }
}

bool TfrRfsTaker::PointAtRefusal() {
  QString text = cbAmount->currentText();
  std::int64_t quantity = 0;
  const bool amount = !StrToQuantity(text, quantity);
  if (!amount && !DurationRefused()) return salvent::PointAtRefusal(FindRefusedBox(this));
  QComboBox* box = amount ? cbAmount : cbDuration;
  box->setFocus();
  TInputNote::Of(box->lineEdit()).Show(amount ? AmountLimitsText() : DurationLimitsText());
  return true;
}

bool TfrRfsTaker::eventFilter(QObject* watched, QEvent* event) {
  // A point or a comma typed in the amount box is the decimal separator of the user's numbers.
  if (watched == cbAmount->lineEdit() && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QChar separator = FormatSettings().DecimalSeparator;
    if ((key->text() == "." || key->text() == ",") && key->text() != separator) {
      cbAmount->lineEdit()->insert(separator);
      return true;
    }
  }
  if (watched == TakeSell && event->type() == QEvent::Resize) FitCaptions();
  if (watched == TakeArea && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) PlaceNotice();
  return TfrRfsBaseAction::eventFilter(watched, event);
}

void TfrRfsTaker::AmountExit() {
  QString text = cbAmount->currentText();
  std::int64_t quantity = 0;
  if (StrToQuantity(text, quantity)) cbAmount->setEditText(text);
}

void TfrRfsTaker::UpdateAmounts() {
  const QStringList amounts = RfsAmountPresets(fPair, fIsOunce, fIsSwap);
  QStringList items;
  for (int index = 0; index < cbAmount->count(); ++index) items.append(cbAmount->itemText(index));
  if (items == amounts) return;
  const QSignalBlocker quiet(cbAmount);
  const QString typed = cbAmount->currentText();
  cbAmount->clear();
  cbAmount->addItems(amounts);
  // The security's first amount stands in for none and for one of the last security's own; one typed stays, refused
  // where the security doesn't take it.
  const bool ownAmount = !typed.trimmed().isEmpty() && !items.contains(typed) && !amounts.contains(typed);
  cbAmount->setCurrentIndex(ownAmount ? -1 : std::max(0, static_cast<int>(amounts.indexOf(typed))));
  if (ownAmount) cbAmount->setEditText(typed);
}

void TfrRfsTaker::UpdateBuySell() {
  const QString unit = fFaceUnit.isEmpty() ? QString() : ' ' + fFaceUnit;
  if (fIsSwap) {
    TakeBuy->setText(sSellCaption + '/' + sBuyCaption + unit);
    TakeSell->setText(sBuyCaption + '/' + sSellCaption + unit);
  } else {
    TakeBuy->setText(sBuyCaption + unit);
    TakeSell->setText(sSellCaption + unit);
  }
  FitCaptions();
}

void TfrRfsTaker::FitCaptions() {
  // The spread's badge covers the inner edges of the buttons, where the captions end.
  const int gap = static_cast<QGridLayout*>(TakeArea->layout())->horizontalSpacing();
  const int room = std::min(TakeSell->width(), TakeBuy->width()) - 2 * Padding - (Spread->width() - gap) / 2;
  QFont font = fTakeFont;
  while (font.pointSizeF() > this->font().pointSizeF()) {
    const QFontMetrics metrics(font);
    if (std::max(metrics.horizontalAdvance(TakeSell->text()), metrics.horizontalAdvance(TakeBuy->text())) <= room)
      break;
    font.setPointSizeF(font.pointSizeF() - 0.5);
  }
  if (TakeSell->font() == font && TakeBuy->font() == font) return;
  TakeSell->setFont(font);
  TakeBuy->setFont(font);
}

// A streamed price is painted at once rather than at the event loop's next turn: the trader acts on it.

void TfrRfsTaker::SetBuyPrice(const QString& text) {
  if (text == fBuyPrice) return;
  fBuyPrice = text;
  TakeBuy->repaint();
}

void TfrRfsTaker::SetSellPrice(const QString& text) {
  if (text == fSellPrice) return;
  fSellPrice = text;
  TakeSell->repaint();
}

void TfrRfsTaker::InitializeFonts() {
  QFont status = RfsStatus->font();
  status.setPointSizeF(status.pointSizeF() * 2);
  RfsStatus->setFont(status);

  // The prices' font; a caption that is too long for it takes a smaller one (FitCaptions).
  QFont take = TakeBuy->font();
  const qreal size = take.pointSizeF();
  take.setPointSizeF(2 * size + static_cast<int>(std::ceil(size)) / 3);
  fTakeFont = take;
  TakeBuy->setFont(take);
  TakeSell->setFont(take);

  QFont spread = lbSpread->font();
  spread.setPointSizeF(spread.pointSizeF() + 2);
  lbSpread->setFont(spread);
  // The spread's badge stands in the middle, between the buttons' inner edges, clear of the captions and the prices
  // that keep to their outer edges.
  const QFontMetrics digits(spread);
  const int diameter = std::max(digits.height() * 3, digits.horizontalAdvance("0.0000") + Padding);
  Spread->setFixedSize(diameter, diameter);
  QFont big = take;
  big.setPointSizeF(take.pointSizeF() + 5);
  big.setBold(true);
  TakeArea->setMinimumHeight(2 * Padding + QFontMetrics(take).height() + QFontMetrics(big).height());
  FitCaptions();

  // Three lines of the quote book fill its height.
  QFont quotes = Quotes->font();
  quotes.setPixelSize(std::max(8, (Quotes->height() - 10) / QuoteLines * 4 / 5));
  Quotes->setFont(quotes);
}

void TfrRfsTaker::DoInitializeColors() {
  fRfsStatusColors = StatusColors;
  fTakeBuyColors = TakeButtonColors(EntryColor(u'B'));
  fTakeSellColors = TakeButtonColors(EntryColor(u'S'));
  QPalette badge = Spread->palette();
  badge.setColor(QPalette::Highlight, QColor(SpreadFill));
  Spread->setPalette(badge);
  QPalette label = lbSpread->palette();
  label.setColor(QPalette::WindowText, QColor(White));
  lbSpread->setPalette(label);
}

const TfrRfsBaseAction::TButtonColors& TfrRfsTaker::GetButtonStateColors(const QAbstractButton* button) const {
  if (button == TakeBuy) return fTakeBuyColors;
  if (button == TakeSell) return fTakeSellColors;
  return button == RfsStatus ? fRfsStatusColors : NoColors;
}

void TfrRfsTaker::DrawButton(QPainter& painter, TRfsPaintedButton& button, const QString& price) {
  QRect rect = button.rect();
  FillRounded(painter, rect, GetButtonColor(button, GetButtonStateColors(&button)));
  rect = rect.marginsRemoved({Padding, Padding, Padding, Padding});
  const QColor text = button.isEnabled() ? button.palette().color(QPalette::ButtonText) : QColor(DisabledText);
  TCellCanvas canvas{.Painter = painter, .Stroke = text.rgba(), .Font = button.font()};
  fTextWriter.Draw(canvas, rect, button.text(), button.TextAlignment | Qt::AlignTop);
  const Qt::Alignment alignment = button.TextAlignment.testFlag(Qt::AlignLeft) ? Qt::AlignLeft : Qt::AlignRight;
  if (!price.isEmpty()) DrawPrice(canvas, rect, price, alignment);
}

void TfrRfsTaker::DrawPrice(TCellCanvas& canvas, QRect rect, const QString& price, Qt::Alignment alignment) {
  const QFont& normal = fTakeFont;
  QFont big = normal;
  big.setPointSizeF(normal.pointSizeF() + 5);
  big.setBold(true);
  const TRfsPriceParts parts = SplitRfsPrice(price, fIsSwap, FormatSettings().DecimalSeparator);
  const auto draw = [&](const QRect& where, Qt::Alignment side, const QFont& font, const QString& text) {
    canvas.Font = font;
    fTextWriter.Draw(canvas, where, text, side | Qt::AlignBottom);
    return fTextWriter.Width(font, text) + 1;
  };
  if (alignment == Qt::AlignLeft) {
    rect.setLeft(rect.left() + draw(rect, Qt::AlignLeft, normal, parts.head));
    if (!parts.big.isEmpty()) {
      // The big digits stand a little lower, on the line of the others' descent.
      rect.setLeft(rect.left() + draw(rect.adjusted(0, 0, 0, 2), Qt::AlignLeft, big, parts.big));
      if (!parts.tail.isEmpty()) draw(rect, Qt::AlignLeft, normal, parts.tail);
    }
  } else {
    if (!parts.tail.isEmpty()) rect.setRight(rect.right() - draw(rect, Qt::AlignRight, normal, parts.tail));
    if (!parts.big.isEmpty()) {
      rect.setRight(rect.right() - draw(rect.adjusted(0, 0, 0, 2), Qt::AlignRight, big, parts.big));
    }
    draw(rect, Qt::AlignRight, normal, parts.head);
  }
}

void TfrRfsTaker::PaintStatus(QPainter& painter) {
  const QRect rect = RfsStatus->rect();
  FillRounded(painter, rect, GetButtonColor(*RfsStatus, fRfsStatusColors));
  // A long status, such as a deal's, takes a smaller font until it fits.
  const QRect text = rect.marginsRemoved({Padding, Padding, Padding, Padding});
  const int flags = Qt::AlignCenter | Qt::TextWordWrap;
  QFont font = RfsStatus->font();
  while (font.pointSizeF() > 6 && !text.contains(QFontMetrics(font).boundingRect(text, flags, RfsStatus->text()))) {
    font.setPointSizeF(font.pointSizeF() - 1);
  }
  painter.setFont(font);
  painter.setPen(QColor(White));
  painter.drawText(text, flags, RfsStatus->text());
}

QStringList TfrRfsTaker::DeeperQuotes(QChar side) const {
  const TRfsQuotebookTable* book = TmdlRFS::Instance() ? TmdlRFS::Instance()->QuotebookTable() : nullptr;
  if (!fQuotebookView || !book) return {};
  std::vector<TFixed> prices;
  for (const TVynRecord* row : fQuotebookView->Records()) {
    if (row->AsChar(book->cBuySell) == side) prices.push_back(row->AsFixed(book->cPrice));
  }
  if (side == u'B') {
    std::ranges::sort(prices, std::greater<>());
  } else {
    std::ranges::sort(prices);
  }
  // The book keeps its prices with four decimals whatever the instrument; they show in the instrument's, as the
  // take buttons do.
  QStringList texts;
  for (std::size_t index = 1; index < std::min<std::size_t>(prices.size(), QuoteLines + 1); ++index)
    texts.append(PriceText(prices[index], fDecimals));
  return texts;
}

void TfrRfsTaker::PaintQuotes(QPainter& painter) {
  QRect rect = Quotes->rect();
  QColor background = palette().color(QPalette::Window);
  try {
    background = ContainerColor();
  } catch (const Exception&) {
    // A window that lies in no form keeps its own colour.
  }
  painter.fillRect(rect, background);
  if (!fQuotebookView) return;
  rect.setTop(rect.top() + 10);
  const int dx = rect.width() / 6;
  const int dy = rect.height() / QuoteLines;
  painter.setFont(Quotes->font());
  // The best of each side is on its take button already.
  const auto lines = [&](const QStringList& prices, int left, int right, QRgb color) {
    QRect line(left, rect.top(), right - left, dy);
    painter.setPen(QColor(color));
    for (const QString& price : prices) {
      painter.drawText(line, static_cast<int>(Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine), price);
      line.translate(0, dy);
    }
  };
  lines(DeeperQuotes(u'B'), 0, 2 * dx, BidText);
  lines(DeeperQuotes(u'S'), 2 * dx, 5 * dx, OfferText);
}

void TfrRfsTaker::UpdateNotice() {
  QString text = fNotice;
  if (fNoticeSide == u'B') {
    text += u'\n' + (RfsSession->HasOffer() ? Format(BestOfferNow(), PriceText(RfsSession->BestOffer(), fDecimals))
                                            : NoPriceNow());
  } else if (fNoticeSide == u'S') {
    text += u'\n' +
            (RfsSession->HasBid() ? Format(BestBidNow(), PriceText(RfsSession->BestBid(), fDecimals)) : NoPriceNow());
  }
  Notice->setText(text);
  Notice->setVisible(!fNotice.isEmpty());
  PlaceNotice();
}

void TfrRfsTaker::PlaceNotice() {
  // The notice stands over the foot of the request's controls, which are locked while its auction runs, just above the
  // take buttons: the window keeps its size, so that one that a sheet places covers none of the windows below it.
  const int width = TakeArea->width();
  int top = std::max(0, TakeArea->y() - Notice->heightForWidth(width));
  // It covers whole rows of the controls, rather than cut one through.
  for (bool moved = true; moved;) {
    moved = false;
    for (const QWidget* control : ControlsPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const QRect bounds(ControlsPanel->mapTo(this, control->pos()), control->size());
      if (!control->isVisible() || bounds.top() >= top || bounds.bottom() < top) continue;
      top = std::max(0, bounds.top());
      moved = true;
    }
  }
  Notice->setGeometry(TakeArea->x(), top, width, TakeArea->y() - top);
  Notice->raise();
}

}  // namespace salvent
