// The quote's prices in the maker window: the price step, the limits and the default quote, and the three boxes of
// the buy price, the spread and the sell price, which keep the sell price at the buy price and the spread.

#include <array>
#include <optional>
#include <tuple>

#include <QEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "platform/FormatSettings.h"
#include "plugins/rfs/RfsMakerFrame.h"
#include "plugins/rfs/RfsModule.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/toolkit/helpers/InputNote.h"

namespace salvent {
namespace {

constexpr TText PriceAdjusted{"RfsMaker", "PriceAdjusted",
                              "The prices were brought to the price step and the instrument's limits: check them and "
                              "press Send again"};
constexpr TText PriceCrossed{
    "RfsMaker", "PriceCrossed",
    "A sell price below the buy price was raised to it: check the prices and press Send again"};
constexpr TText PriceCrossedOnLeave{"RfsMaker", "PriceCrossedOnLeave",
                                    "A sell price below the buy price was raised to it: check the prices"};

/// The default spread of a pair by the auction's amount: the first step whose limit the amount reaches.
struct TPairSpread {
  std::int64_t limit;
  int spread;  ///< In units of the fourth decimal.
};
struct TPairSpreads {
  const char* pair;
  std::array<TPairSpread, 5> spreads;
};

constexpr TPairSpreads PairSpreads[] = {
    {"BYN/RUB", {{{50'000'000, 250}, {20'000'000, 100}, {10'000'000, 50}, {5'000'000, 25}, {0, 25}}}},
    {"TRY/RUB", {{{100'000'000, 100}, {50'000'000, 50}, {20'000'000, 20}, {10'000'000, 10}, {0, 10}}}},
    {"KZT/RUB", {{{1'000'000'000, 250}, {500'000'000, 100}, {200'000'000, 50}, {100'000'000, 25}, {0, 25}}}},
    {"CNY/RUB", {{{50'000'000, 500}, {30'000'000, 300}, {20'000'000, 200}, {10'000'000, 100}, {0, 50}}}},
    {"GLD/RUB", {{{50'000, 5000}, {25'000, 2500}, {15'000, 1500}, {10'000, 1000}, {0, 1000}}}},
    {"SLV/RUB", {{{3'250'000, 500}, {1'625'000, 250}, {975'000, 150}, {650'000, 100}, {0, 100}}}},
    {"PLT/RUB", {{{150'000, 500}, {75'000, 250}, {45'000, 150}, {30'000, 100}, {0, 100}}}},
    {"PLD/RUB", {{{150'000, 500}, {75'000, 250}, {45'000, 150}, {30'000, 100}, {0, 100}}}},
    {"*", {{{50'000'000, 250}, {30'000'000, 150}, {20'000'000, 100}, {10'000'000, 50}, {0, 25}}}},
};
constexpr int SpreadScale = 4;

constexpr QRgb ZeroSpreadColor = 0xFFFF0000;

}  // namespace

TFixed TfrRfsMaker::RoundToMinStep(TFixed value) const {
  if (FixedIsZero(fMinStep)) return value;
  const TFixed half = value >= TFixed() ? fMinStep : -fMinStep;
  return ToFixed(FixedDiv(value + value + half, fMinStep + fMinStep)) * fMinStep;
}

void TfrRfsMaker::CheckPriceLimits(TFixed& buy, TFixed& sell) const {
  for (TFixed* price : {&buy, &sell}) {
    if (*price < fMinPrice) {
      *price = fMinPrice;
    } else if (*price > fMaxPrice) {
      *price = fMaxPrice;
    }
  }
}

TFixed TfrRfsMaker::PairSpread(const QString& pair, std::int64_t amount) {
  for (const TPairSpreads& row : PairSpreads) {
    if (pair != row.pair && QStringView(u"*") != QString(row.pair)) continue;
    for (const TPairSpread& step : row.spreads) {
      if (amount >= step.limit || step.limit == 0) return ToFixed(step.spread, SpreadScale);
    }
  }
  return {};
}

TFixed TfrRfsMaker::GetDefaultSpread() const {
  return RoundToMinStep(PairSpread(fPair, fAmount));
}

TFixed TfrRfsMaker::GetDefaultBuyPrice() const {
  TKelmaIface* market = TmdlRFS::UlmarManager().Principal().Market();
  const TVynRecord* security = market ? market->FindSecurity("DVNQ", fSecCode) : nullptr;
  const TVynColumn* bid = security ? security->Table()->Columns().Find("BID") : nullptr;
  TFixed price;
  if (bid && !security->GetIsNullC(bid)) {
    price = security->AsFixed(bid);
  } else {
    price = FixedDivide(fMinPrice + fMaxPrice, ToFixed(2), fDecimals, rmDown);
  }
  return RoundToMinStep(price);
}

std::optional<TFixed> TfrRfsMaker::RoundedValue(const TKelmaNumberEdit* edit) const {
  if (!edit->Valid()) return std::nullopt;
  return RoundToMinStep(edit->AsFixed());
}

void TfrRfsMaker::PutPrice(TKelmaNumberEdit* edit, TFixed value) {
  edit->SetAsFixed(FixedRoundTo(value, std::max(fDecimals, 0), rmHalfUp));
}

TKelmaNumberEdit* TfrRfsMaker::RefusedPrice() const {
  for (TKelmaNumberEdit* box : {neBuy, neSpread, neSell}) {
    if (box->isEnabled() && box->Refused()) return box;
  }
  return nullptr;
}

bool TfrRfsMaker::PointAtRefusedPrice() {
  return PointAtRefusal(RefusedPrice());
}

void TfrRfsMaker::ShiftPrice(TKelmaNumberEdit* edit, TFixed delta) {
  // A price that its box refuses, such as one of more decimals than the instrument's, stays as the maker typed it, in
  // red with its note, until he mends it: no default or rounding stands in for it, and an arrow goes to it.
  if (TKelmaNumberEdit* refused = RefusedPrice()) {
    if (delta != TFixed()) PointAtRefusal(refused);
    return;
  }
  const QScopedValueRollback locked(fLocked, true);
  TFixed buy = RoundedValue(neBuy).value_or(GetDefaultBuyPrice());
  TFixed spread = RoundedValue(neSpread).value_or(GetDefaultSpread());
  TFixed sell = RoundedValue(neSell).value_or(buy + spread);
  if (edit == neBuy) buy += delta;
  if (edit == neSpread) spread += delta;
  if (edit == neSell) sell += delta;
  CheckPriceLimits(buy, sell);
  if (edit == neSell) {
    if (SellOnly->isChecked()) {
      buy = sell - spread;
    } else {
      spread = sell - buy;
    }
  } else {
    sell = buy + spread;
  }
  if (spread < TFixed()) spread = {};
  sell = buy + spread;
  CheckPriceLimits(buy, sell);
  spread = sell - buy;
  if (neBuy->isEnabled()) PutPrice(neBuy, buy);
  if (neSpread->isEnabled()) PutPrice(neSpread, spread);
  if (neSell->isEnabled()) PutPrice(neSell, sell);
}

void TfrRfsMaker::BoxExit(TKelmaNumberEdit* edit) {
  if (!fLocked && fInitialized) ShiftPrice(edit, {});
}

void TfrRfsMaker::LeaveBox(TKelmaNumberEdit* edit, Qt::FocusReason reason) {
  // The maker who goes on to another box, by a key or a click, is told of a sell price raised under his eyes; one
  // whose window goes to the back finds the prices as they now stand when he comes back.
  const bool moved = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                     reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
  const bool crossed = moved && !fLocked && fInitialized && !RefusedPrice() && CrossesTheQuote(edit);
  BoxExit(edit);
  if (crossed) TInputNote::Of(edit).Show(PriceCrossedOnLeave());
}

bool TfrRfsMaker::LeaveQuotedBox(TKelmaNumberEdit* edit) {
  // The box typed in and one other make the quote as the maker sees it, and the third follows from them: the buy price
  // and the spread make the sell price; a sell price keeps the buy price, or the spread when it is sold alone.
  const TKelmaNumberEdit* kept = edit == neBuy || (edit == neSell && SellOnly->isChecked()) ? neSpread : neBuy;
  const auto quote = [&] {
    const auto value = [](const TKelmaNumberEdit* box) {
      return box->Valid() ? std::optional(box->AsFixed()) : std::nullopt;
    };
    // A box emptied is a side not quoted, which a price filled in would quote.
    return std::tuple{value(edit), value(kept), neBuy->Valid(), neSpread->Valid(), neSell->Valid()};
  };
  const auto shown = quote();
  const bool crossed = CrossesTheQuote(edit);
  BoxExit(edit);
  if (quote() == shown) return true;
  TInputNote::Of(edit).Show(crossed ? PriceCrossed() : PriceAdjusted());
  return false;
}

bool TfrRfsMaker::CrossesTheQuote(const TKelmaNumberEdit* edit) const {
  if (edit == neSpread) return RoundedValue(neSpread).value_or(TFixed()) < TFixed();
  if (edit != neSell || SellOnly->isChecked()) return false;
  const std::optional<TFixed> buy = RoundedValue(neBuy);
  const std::optional<TFixed> sell = RoundedValue(neSell);
  return buy && sell && *sell < *buy;
}

void TfrRfsMaker::BoxEnter(TKelmaNumberEdit* edit) {
  const QString text = edit->text();
  const int separator = text.indexOf(FormatSettings().DecimalSeparator);
  if (separator >= 0) edit->setSelection(separator + 1, static_cast<int>(text.size()) - separator - 1);
}

void TfrRfsMaker::SpreadChange() {
  // A disabled box keeps its grey.
  QPalette palette = neSpread->palette();
  const QColor color = neSpread->IsZero() ? QColor::fromRgba(ZeroSpreadColor) : fNeSpreadDefFontColor;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::Text, color);
  neSpread->setPalette(palette);
}

bool TfrRfsMaker::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<TKelmaNumberEdit*>(watched);
  if (!edit) return TfrRfsBaseAction::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      QMetaObject::invokeMethod(this, [this, edit] { BoxEnter(edit); }, Qt::QueuedConnection);
      break;
    case QEvent::FocusOut: Guarded([&] { LeaveBox(edit, static_cast<QFocusEvent*>(event)->reason()); }); break;
    case QEvent::Wheel:
      if (PointAtRefusedPrice()) return true;
      break;
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      // The keys step a price as the arrows do: not while one is refused, which would step without the others.
      if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && !key->modifiers().testFlag(Qt::AltModifier)) {
        if (PointAtRefusedPrice()) return true;
        break;
      }
      const QString text = key->text();
      if (text != " " && text != "*" && text != "/") break;
      // These keys change sides: from the buy price to the sell price and back.
      TKelmaNumberEdit* other = edit == neBuy ? neSell : edit == neSell ? neBuy : nullptr;
      if (other && other->isEnabled() && other->isVisible()) other->setFocus();
      return true;
    }
    default: break;
  }
  return TfrRfsBaseAction::eventFilter(watched, event);
}

}  // namespace salvent
