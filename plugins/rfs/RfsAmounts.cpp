#include "plugins/rfs/RfsAmounts.h"

#include <array>

namespace salvent {
namespace {

constexpr std::array<std::int64_t, 7> Factors = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000};

struct TPairAmounts {
  const char* pair;
  const char* amounts;
};

// Gram amounts are grouped with plain spaces, which every locale reads back.
constexpr TPairAmounts PairAmounts[] = {
    {"KZT/RUB", "100M,200M,500M,1000M"},
    {"TRY/RUB", "10M,20M,50M,100M"},
    {"GLD/RUB", "10 000 g,15 000 g,25 000 g,50 000 g"},
    {"SLV/RUB", "650 000 g,975 000 g,1 625 000 g,3 250 000 g"},
    {"PLT/RUB", "30 000 g,45 000 g,75 000 g,150 000 g"},
    {"PLD/RUB", "30 000 g,45 000 g,75 000 g,150 000 g"},
};
constexpr const char* OunceAmounts = "10 oz,50 oz,100 oz,200 oz,500 oz,1000 oz,2000 oz";
constexpr const char* SwapAmounts = "100K,500K,1M,2M,3M,5M,10M";
constexpr const char* DefaultAmounts = "5M,10M,20M,50M";

/// The digits grouped by three with plain spaces.
QString Grouped(std::int64_t value) {
  QString digits = QString::number(value < 0 ? -static_cast<std::uint64_t>(value) : value);
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u' ');
  return value < 0 ? u'-' + digits : digits;
}

/// The shortest decimal text of value / divisor.
QString Shortest(std::int64_t value, std::int64_t divisor, QChar separator) {
  const std::int64_t whole = value / divisor;
  std::int64_t fraction = value % divisor;
  QString text = QString::number(whole);
  if (value < 0 && whole == 0) text.prepend(u'-');
  if (fraction == 0) return text;
  if (fraction < 0) fraction = -fraction;
  QString digits = QString::number(fraction).rightJustified(QString::number(divisor).size() - 1, u'0');
  while (digits.endsWith(u'0')) digits.chop(1);
  return text + separator + digits;
}

}  // namespace

bool ParseRfsAmount(QString& text, const TRfsAmountRules& rules, std::int64_t& quantity,
                    const TFormatSettings& settings) {
  quantity = 0;
  const QChar separator = settings.DecimalSeparator;
  QString s = text;
  if (const qsizetype comma = s.indexOf(u','); comma >= 0) s[comma] = separator;
  if (const qsizetype point = s.indexOf(u'.'); point >= 0) s[point] = separator;
  if (settings.ThousandSeparator != separator) s = settings.Ungrouped(s);
  s.remove(u' ');
  if (rules.ounce && s.endsWith(u"oz", Qt::CaseInsensitive)) s.chop(2);
  if (rules.metal && s.endsWith(u'g', Qt::CaseInsensitive)) s.chop(1);
  if (s.isEmpty()) return false;

  int decimals = 0;
  const QChar last = s.back();
  if (QStringView(u"mMмМ").contains(last)) {
    s.chop(1);
    decimals = 6;
  } else if (QStringView(u"kKкК").contains(last)) {
    s.chop(1);
    decimals = 3;
  } else if (!last.isDigit() && last != separator) {
    return false;
  }
  if (const qsizetype at = s.indexOf(separator); at >= 0) {
    const qsizetype digits = s.size() - at - 1;
    if (!rules.ounce && !rules.metal && decimals == 0) decimals = 6;
    if (digits > decimals) return false;
    decimals -= static_cast<int>(digits);
    s.remove(at, 1);
  }
  bool valid = false;
  const std::int64_t value = s.toLongLong(&valid);
  if (!valid || !rules.security) return valid;

  if (__builtin_mul_overflow(value, Factors.at(decimals), &quantity)) {
    quantity = 0;
    return false;
  }
  if (quantity > rules.maxValue || quantity < rules.minValue) return false;
  if (rules.lotSize != 0 && quantity % rules.lotSize != 0) return false;
  text = RfsAmountText(quantity, rules, settings);
  return true;
}

QString RfsAmountText(std::int64_t quantity, const TRfsAmountRules& rules, const TFormatSettings& settings) {
  if (rules.ounce) return QString::number(quantity) + " oz";
  if (rules.metal) return Grouped(quantity) + " g";
  if (quantity >= 1'000'000) return Shortest(quantity, 1'000'000, settings.DecimalSeparator) + u'M';
  return Shortest(quantity, 1'000, settings.DecimalSeparator) + u'K';
}

QStringList RfsAmountPresets(const QString& pair, bool ounce, bool swap) {
  for (const TPairAmounts& entry : PairAmounts) {
    if (pair == QLatin1StringView(entry.pair)) return QString(entry.amounts).split(u',');
  }
  if (ounce) return QString(OunceAmounts).split(u',');
  return QString(swap ? SwapAmounts : DefaultAmounts).split(u',');
}

TRfsPriceParts SplitRfsPrice(const QString& price, bool swap, QChar decimalSeparator) {
  const qsizetype at = price.indexOf(decimalSeparator);
  if (at < 0) return {price, {}, {}};
  const qsizetype head = at + 1 + (swap ? 2 : 0);
  return {price.left(head), price.mid(head, 2), price.mid(head + 2)};
}

}  // namespace salvent
