#include "tests/store/support/TestTable.h"

#include <map>

namespace salvent {
namespace {

const std::map<QString, TVynDataType> TypeWords = {
    {"bool", dtBoolean},    {"short", dtShort},       {"small", dtSmall},       {"int", dtInteger},
    {"int64", dtInt64},     {"byte", dtByte},         {"word", dtWord},         {"cardinal", dtCardinal},
    {"uint64", dtUInt64},   {"char", dtChar},         {"double", dtDouble},     {"currency", dtCurrency},
    {"date", dtDate},       {"datetime", dtDateTime}, {"time", dtTime},         {"text", dtAnsiString},
    {"wide", dtWideString}, {"memo", dtMemoString},   {"custom", dtCustomData}, {"fixed", dtFixed}};

TVynDataType TypeOfValues(const TestTable::Rows& rows, std::size_t column) {
  for (const auto& row : rows) {
    if (column >= row.size() || !VarAssigned(row[column])) continue;
    switch (row[column].Type()) {
      case varBoolean: return dtBoolean;
      case varInt64: return dtInt64;
      case varDouble: return dtDouble;
      case varCurrency: return dtCurrency;
      case varDate: return dtDateTime;
      case varFixed: return dtFixed;
      default: return row[column].IsString() ? dtAnsiString : dtInteger;
    }
  }
  return dtInteger;
}

std::vector<Variant> Collect(const auto& records, const QString& column) {
  std::vector<Variant> values;
  for (const TVynRecord* record : records) values.push_back(record->GetDataN(column));
  return values;
}

}  // namespace

TestTable::TestTable(const QString& columns, const Rows& rows) : fTable(new TVynTable("T")) {
  Build(columns, rows);
}

TestTable::TestTable(TVynStore& store, const QString& name, const QString& columns, const Rows& rows)
    : fTable(store.Tables().Add(name)) {
  Build(columns, rows);
}

void TestTable::Build(const QString& columns, const Rows& rows) const {
  QStringList keys;
  for (const QString& definition : columns.split(u',', Qt::SkipEmptyParts)) {
    const QStringList words = definition.split(u' ', Qt::SkipEmptyParts);
    TVynColumn* column = fTable->Columns().Add(words[0], TypeOfValues(rows, fTable->Columns().Count()));
    for (const QString& word : words.sliced(1)) {
      if (word == "key") {
        keys << words[0];
      } else if (word[0].isDigit()) {
        column->SetLength(word.toInt());
      } else {
        column->SetDataType(TypeWords.at(word));
      }
    }
  }
  fTable->SetPrimaryKey(keys.join(u','));
  for (const auto& row : rows) fTable->Insert(row);
}

TVynView* TestTable::View(const QString& orderBy, const QString& filter) const {
  return fTable->Select(orderBy, filter).release();
}

TVynRecord* TestTable::Row(const Variant& first) const {
  for (TVynRecord* record : fTable->Records()) {
    if (record->GetDataI(0) == first) return record;
  }
  throw Exception(Format("No row %s in %s", first, fTable->Name()));
}

void TestTable::Set(const Variant& first, const QString& column, const Variant& value) const {
  TVynRecord* record = Row(first);
  record->Modify([&] { record->SetDataN(column, value); });
}

std::vector<Variant> ValuesOf(const TVynView* view, const QString& column) {
  return Collect(view->Records(), column);
}

std::vector<Variant> ValuesOf(const TVynTable* table, const QString& column) {
  return Collect(table->Records(), column);
}

QString VynErrorOf(const std::function<void()>& action) {
  try {
    action();
    return {};
  } catch (const EVynError& error) {
    return error.Message();
  }
}

}  // namespace salvent
