#include "ui/shell/actions/RowNames.h"

#include <QRegularExpression>

#include "foundation/translation/Texts.h"
#include "platform/Format.h"
#include "store/tables/VynColumn.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

constexpr TText NumberedRow{"NumberedRow", "#%s"};

/// The row's value as the window shows it; empty where the table has no such column. A code that the exchange lists
/// with a text, as the letter of a side, shows as that text, in the language in which the exchange answers.
QString Shown(const TVynRecord& row, const char* name) {
  const TVynColumn* column = row.Table()->Columns().Find(name);
  if (!column || row.GetIsNullC(column)) return {};
  if (const TVynColumn* text = column->IsLookupKey() ? column->TargetField() : nullptr) {
    if (const QString shown = row.Format(text).trimmed(); !shown.isEmpty()) return shown;
  }
  return row.Format(column).trimmed();
}

QString Raw(const TVynRecord& row, const char* name) {
  const TVynColumn* column = row.Table()->Columns().Find(name);
  return column && !row.GetIsNullC(column) ? row.AsString(column).trimmed() : QString();
}

}  // namespace

QString NameRow(const TVynRecord& row) {
  const QString security = Raw(row, "SECCODE");
  // A trade names the order that made it too, and a deal may: their own numbers come first.
  for (const char* number : {"TRADENO", "DEALNO", "ORDERNO"}) {
    const QString value = Raw(row, number);
    if (value.isEmpty() || security.isEmpty()) continue;
    // Joined by plain spaces between the parts that the row has: an amount keeps the no-break spaces of its groups.
    QStringList parts{NumberedRow(value), security};
    for (const char* shown : {"BUYSELL", "QUANTITY"}) {
      if (const QString text = Shown(row, shown); !text.isEmpty()) parts.append(text);
    }
    if (const QString price = Shown(row, "PRICE"); !price.isEmpty()) parts << QStringLiteral("\u00D7") << price;
    return parts.join(u' ');
  }
  const struct {
    const char *code, *name;
  } named[] = {
      {"USERID", "USERNAME"}, {"TRDACCID", "DESCRIPTION"}, {"BANKACCID", "DESCRIPTION"}, {"FIRMID", "FIRMNAME"}};
  for (const auto& [code, name] : named) {
    // A report or a limit names the user or the firm that it is of; the row is not theirs.
    const TVynColumn* key = row.Table()->Columns().Find(code);
    const QString value = key && key->IsPrimaryKey() ? Raw(row, code) : QString();
    if (value.isEmpty()) continue;
    const QString text = Shown(row, name);
    return text.isEmpty() || text == value ? value : Format("%s (%s)", value, text);
  }
  return {};
}

QString WithoutNumberNamedIn(const QString& name, const QString& prompt) {
  static const QRegularExpression leading(QStringLiteral(R"(^[#\x{2116}][ \x{A0}]?([^ \x{A0}]+) ?)"));
  const QRegularExpressionMatch number = leading.match(name);
  if (!number.hasMatch()) return name;
  // A blank, if any, between the sign and the number may be a no-break one, which "\s" doesn't take.
  const QRegularExpression named(
      QString(R"([#\x{2116}][\s\x{A0}]*%1(?!\d))").arg(QRegularExpression::escape(number.captured(1))));
  return prompt.contains(named) ? name.mid(number.capturedEnd()) : name;
}

bool CodeNamedIn(const QString& name, const QString& prompt) {
  const QString code = name.section(u' ', 0, 0);
  // A numbered row is named by its number, which WithoutNumberNamedIn looks for.
  if (code.isEmpty() || code.startsWith(u'#') || code.startsWith(QChar(0x2116))) return false;
  const QRegularExpression word(QString(R"((?<!\w)%1(?!\w))").arg(QRegularExpression::escape(code)),
                                QRegularExpression::UseUnicodePropertiesOption);
  return prompt.contains(word);
}

}  // namespace salvent
