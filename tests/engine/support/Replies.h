#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QStringList>

#include "platform/CodePages.h"

// Engine replies made by hand. It needs no test framework, so benchmarks and fuzzers use it too.
namespace salvent {

inline QByteArray WireInt(qsizetype value) {
  const auto integer = static_cast<std::int32_t>(value);
  return {reinterpret_cast<const char*>(&integer), sizeof integer};
}

inline QByteArray WireString(const QString& text) {
  return WireInt(text.size()) + ToAnsi(text);
}

/// A structure reply of version 3.
///
///     TestStructure().Table("PRICES", "CODE char 4 key, PRICE fixed 8.2").Transaction("BUY", "CODE char 4")
///
/// A field is its name, type (char, int, fixed, float, date, time, point, bits, bool) and size, then any of "key",
/// "code" (the security's), "block", "sharp", "enum=NAME" and "default=TEXT".
class TestStructure {
public:
  enum Attribute { Updateable = 1, ClearOnUpdate = 2, OrderBook = 4 };

  /// The constants are triples of value, caption and description.
  TestStructure& Enum(const QString& name, int size, const QStringList& constants) {
    QByteArray bytes = Names(name) + WireInt(size) + WireInt(0) + WireInt(constants.size() / 3);
    for (const QString& text : constants) bytes += WireString(text);
    fEnums << bytes;
    return *this;
  }
  TestStructure& Table(const QString& name, const QString& output, int attributes = Updateable,
                       const QString& input = {}) {
    fTables << Names(name) + WireInt(0) + WireInt(attributes) + Fields(input, true) + Fields(output, false);
    return *this;
  }
  TestStructure& Transaction(const QString& name, const QString& input) {
    fTransactions << Names(name) + WireInt(0) + Fields(input, true);
    return *this;
  }

  QByteArray Bytes() const { return Names("TEST") + List(fEnums) + List(fTables) + List(fTransactions); }

private:
  static QByteArray List(const QByteArrayList& items) { return WireInt(items.size()) + items.join(); }
  static QByteArray Names(const QString& name) {
    return WireString(name) + WireString(name.toLower()) + WireString({});
  }

  static QByteArray Fields(const QString& text, bool input) {
    const QStringList types{"char", "int", "fixed", "float", "date", "time", "point", "bits", "bool"};
    QByteArrayList fields;
    for (const QString& field : text.split(u',', Qt::SkipEmptyParts)) {
      const QStringList words = field.simplified().split(u' ');
      const auto option = [&](const QString& name) { return words.filter(name + u'=').value(0).section(u'=', 1); };
      const int attributes = words.contains("key") * 0x1 + words.contains("code") * 0x2 +
                             words.contains("block") * 0x8 + words.contains("sharp") * 0x80;
      fields << Names(words[0]) + WireInt(words[2].section(u'.', 0, 0).toInt()) + WireInt(types.indexOf(words[1])) +
                    WireInt(words[2].section(u'.', 1).toInt()) + WireInt(attributes) + WireString(option("enum")) +
                    (input ? WireString(option("default")) : QByteArray());
    }
    return List(fields);
  }

  QByteArrayList fEnums;
  QByteArrayList fTables;
  QByteArrayList fTransactions;
};

/// A row of a table reply: its text, in which "|" only parts the fields for the eye, and the numbers of those fields.
struct TestRow {
  TestRow(const char* text, std::vector<char> fields = {})
      : Data(QByteArray(text).replace('|', "")), Fields(std::move(fields)) {}

  QByteArray Data;
  std::vector<char> Fields;
};

inline QByteArray TableReply(const std::vector<TestRow>& rows) {
  QByteArray bytes = WireInt(1) + WireInt(std::ssize(rows));
  for (const TestRow& row : rows) {
    bytes += static_cast<char>(row.Fields.size()) + WireInt(row.Data.size());
    bytes.append(row.Fields.data(), std::ssize(row.Fields)).append(row.Data);
  }
  return bytes;
}

}  // namespace salvent
