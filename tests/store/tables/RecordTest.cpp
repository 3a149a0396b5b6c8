#include <algorithm>
#include <functional>
#include <random>

#include <gmock/gmock.h>

#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;

struct Observer : IVynObserver {
  void Notify(const TNotification& notification) override { OnNotify(notification); }
  std::function<void(const TNotification&)> OnNotify;
};

/// What a reading of each of a record's columns gives, column by column.
std::vector<Variant> EachColumn(const TVynRecord* record, const std::function<Variant(const TVynColumn*)>& read) {
  std::vector<Variant> result;
  for (const TVynColumn* column : record->Table()->Columns()) result.push_back(read(column));
  return result;
}

TEST(Record, StoresEveryKindOfTextWithinItsLength) {
  TestTable table("A char 3, B text 3, C wide 3, D memo 3");
  const auto record = table->NewRow();
  for (TVynColumn* column : table->Columns()) {
    for (const Variant& value : {Variant("abя"), Variant("z"), Variant(""), Variant(Null)}) {
      record->SetDataC(column, value);
      EXPECT_EQ(record->GetDataC(column), value);
    }
    EXPECT_EQ(VynErrorOf([&] { record->SetDataC(column, "abcd"); }),
              "Value too big to fit in column T." + column->Name());
    column->SetAttributes(column->Attributes() + caAutoTrim);
    record->SetDataC(column, "abcd");
    EXPECT_EQ(record->GetDataC(column), "abc");
  }
}

TEST(Record, ClearsWhatALongerTextLeftInTheSlotAndNothingBeyond) {
  TestTable table("L char 40, A char 3, M char 15, B char 40, N");
  const auto record = table->NewRow();
  record->SetDataN("N", 7);
  const QByteArray letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
  for (const char* name : {"A", "M", "B"}) {
    const TVynColumn* column = table.Column(name);
    record->SetDataC(table.Column("L"), QString(letters));
    for (int length = column->Length(); length >= 0; --length) {
      record->SetDataP(column, {letters.data() + 40 - column->Length(), column->Length()});
      record->SetDataP(column, {letters.data(), length});
      EXPECT_EQ(record->GetDataC(column), QString(letters.left(length))) << name << " " << length;
      // A value written from its own slot stays.
      record->SetDataP(column, record->GetDataP(column));
      EXPECT_EQ(record->GetDataC(column), QString(letters.left(length))) << name << " " << length;
    }
  }
  EXPECT_EQ(record->GetDataN("L"), QString(letters));
  EXPECT_EQ(record->GetDataN("N"), 7);
}

TEST(Record, HoldsAValueObjectForAsLongAsABufferDoes) {
  TestTable table("ID key, OBJECT custom");
  const auto object = std::make_shared<IInterface>();
  table->Insert({1, Variant::Object(object)});
  table.Set(1, "ID", 2);
  EXPECT_EQ(table.Get(2, "OBJECT").ToObject(), object);
  EXPECT_EQ(object.use_count(), 2);

  table->Clear();
  EXPECT_EQ(object.use_count(), 1);
}

TEST(Record, IsWrittenOnlyDuringAnEdit) {
  TestTable table("ID key, QTY", {{1, 10}});
  TVynRecord* record = table.Row(1);
  EXPECT_EQ(VynErrorOf([&] { record->SetDataN("QTY", 1); }), "Record is not in editable state");
  EXPECT_EQ(VynErrorOf([&] { record->GetOldN("QTY"); }), "Invalid operation for record state");
  EXPECT_EQ(VynErrorOf([&] { table->NewRow()->Delete(); }), "Record cannot be deleted");

  record->Edit();
  EXPECT_EQ(VynErrorOf([&] { record->Edit(); }), "Record is already editable");
  EXPECT_EQ(VynErrorOf([&] { record->SetDataP(table.Column("QTY"), {"ab", 2}); }),
            "Datatype buffer length mismatch T.QTY");
  record->SetValues({Variant(), 20});
  EXPECT_EQ(record->GetOldN("QTY"), 10);
  EXPECT_EQ(record->GetDataN("QTY"), 20);
  record->Cancel();
  EXPECT_EQ(record->GetDataN("QTY"), 10);

  table.Column("QTY")->SetReadOnly(true);
  EXPECT_EQ(VynErrorOf([&] { table.Set(1, "QTY", 1); }), "Column \"QTY\" is read only");
}

TEST(Record, TakesAValueInTheTypeOfItsColumn) {
  TestTable table("ID key, QTY, PRICE fixed, DAY date", {{1, 10, TFixed(15, 1), Null}});
  TVynRecord* record = table.Row(1);
  record->Modify([&] {
    record->SetDataN("QTY", "30");
    record->SetDataN("PRICE", 2);
    record->SetDataN("DAY", Variant::Date(100.75));
  });
  EXPECT_EQ(record->GetDataN("QTY"), 30);
  EXPECT_EQ(record->GetDataN("PRICE"), TFixed(2, 0));
  EXPECT_EQ(record->GetDataN("DAY"), Variant::Date(100));

  record->Edit();
  EXPECT_EQ(VynErrorOf([&] { record->SetDataN("QTY", "many"); }), "Cannot convert value to column datatype");
  record->SetDataN("QTY", Null);
  record->Post();
  EXPECT_TRUE(record->GetIsNullN("QTY"));
  EXPECT_EQ(VynErrorOf([&] { table->Records().Find({"one"}); }), "Cannot convert value to column datatype");
  EXPECT_EQ(table->Records().Find({Null}), nullptr);
}

/// An int, a 64-bit integer, a double or a decimal written as it is ends as it would in a Variant, in a column of its
/// own type or of another, and fails alike.
TEST(Record, TakesANumberAsItWouldTakeItInAVariant) {
  TestTable table("ID key, N int, L int64, D double, F fixed, T char 4, B bool");
  auto typed = table->NewRow();
  auto boxed = table->NewRow();
  const auto both = [&](const char* column, auto value) {
    const QString typedError = VynErrorOf([&] { typed->SetDataN(column, value); });
    const QString boxedError = VynErrorOf([&] { boxed->SetDataN(column, Variant(value)); });
    EXPECT_EQ(typedError, boxedError) << column;
    EXPECT_TRUE(typed->GetDataN(column).IsIdentical(boxed->GetDataN(column)))
        << column << " " << qPrintable(typedError);
  };
  for (const char* column : {"N", "L", "D", "F", "T", "B"}) {
    both(column, 7);
    both(column, -3);
    both(column, std::int64_t{1} << 40);
    both(column, static_cast<long long>(-5));
    both(column, 2.75);
    both(column, -1e30);
    both(column, TFixed(12'345, 3));
    both(column, TFixed(MAX_INT64, 0));
  }
}

/// Two decimals on either side of a short column, written in turn with values of every reach and scale and with null:
/// each keeps what was written last, its neighbours are untouched, and an edit remembers the value it started from.
TEST(Record, KeepsEachDecimalAsWrittenBesideItsNeighbours) {
  TestTable table("ID key, A fixed, B short, C fixed", {{1, TFixed(1, 2), 7, TFixed(-3, 6)}});
  TVynRecord* record = table.Row(1);
  const Variant values[] = {
      TFixed(MAX_INT64, 0), TFixed(MIN_INT64, 18), Null,         TFixed(-1, 6),
      TFixed(0, 6),         TFixed(12'345, -3),    TFixed(1, 6), TFixed(-(std::int64_t{1} << 61), 6)};
  Variant a = TFixed(1, 2);
  Variant c = TFixed(-3, 6);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    const Variant& next = values[(i + 3) % std::size(values)];
    record->Edit();
    record->SetDataN("A", values[i]);
    record->SetDataN("C", next);
    EXPECT_TRUE(record->GetOldN("A").IsIdentical(a)) << i;
    EXPECT_TRUE(record->GetOldN("C").IsIdentical(c)) << i;
    if (i % 2) {
      record->Cancel();
    } else {
      record->Post();
      a = values[i];
      c = next;
    }
    EXPECT_TRUE(record->GetDataN("A").IsIdentical(a)) << i;
    EXPECT_EQ(record->GetDataN("B"), 7) << i;
    EXPECT_TRUE(record->GetDataN("C").IsIdentical(c)) << i;
  }
}

/// Views hear which columns an edit changed, whether its record is the latest edited or not, written or not, and
/// written again with the same value.
TEST(Record, TellsItsViewsWhatItsEditChangedWhileOtherRecordsAreEdited) {
  TestTable table("ID key, PRICE, QTY, NAME text 8", {{1, 10, 5, "a"}, {2, 20, 6, "b"}, {3, 30, 7, "c"}});
  const TVynView* byPrice = table.View("PRICE");
  const TVynView* byQty = table.View("QTY");
  TVynRecord* first = table.Row(1);
  TVynRecord* second = table.Row(2);
  const TVynColumn* price = table.Column("PRICE");
  const TVynColumn* qty = table.Column("QTY");
  const TVynColumn* name = table.Column("NAME");

  first->Edit();
  first->SetDataC(price, 25);
  second->Edit();
  second->SetDataC(qty, 6);
  second->SetDataC(name, "b");
  first->SetDataC(qty, 1);
  EXPECT_TRUE(first->IsChanged(price));
  EXPECT_TRUE(first->IsChanged(qty));
  EXPECT_FALSE(first->IsChanged(name));
  EXPECT_FALSE(second->IsChanged(price));
  EXPECT_FALSE(second->IsChanged(qty));
  EXPECT_FALSE(second->IsChanged(name));
  second->Post();
  first->Post();
  EXPECT_THAT(ValuesOf(byPrice, "ID"), ElementsAre(2, 1, 3));
  EXPECT_THAT(ValuesOf(byQty, "ID"), ElementsAre(1, 2, 3));
}

/// Past 64 columns a written column is seen as changed whatever its index, and one that shares its note with a written
/// column is told by its values.
TEST(Record, TellsWhatItsEditChangedAmongMoreThanSixtyFourColumns) {
  QStringList columns{"ID key"};
  for (int index = 1; index < 70; ++index) columns << Format("C%d", index);
  TestTable table(columns.join(", "), {{1}, {2}});
  const TVynView* byLast = table.View("C66");
  TVynRecord* first = table.Row(1);
  const auto changed = [&](const char* column) { return first->IsChanged(table.Column(column)); };
  table.Set(1, "C65", 4);
  table.Set(2, "C66", 9);
  ASSERT_THAT(ValuesOf(byLast, "ID"), ElementsAre(2, 1));

  first->Edit();
  first->SetDataN("C1", Null);
  // C65 shares the mark of C1 among the columns written, and its slot, past the lines that the edit has taken, lies
  // in bytes that the last post left otherwise.
  EXPECT_FALSE(changed("C65"));
  first->SetDataN("C66", 5);
  EXPECT_TRUE(changed("C66"));
  EXPECT_FALSE(changed("C2"));
  EXPECT_FALSE(changed("C1"));
  EXPECT_FALSE(changed("C65"));
  first->SetDataN("C65", 3);
  EXPECT_TRUE(changed("C65"));
  EXPECT_FALSE(changed("C1"));
  first->Post();
  EXPECT_THAT(ValuesOf(byLast, "ID"), ElementsAre(1, 2));
}

/// An edit that writes a column in the first line of a wide record and one in its last reads every other column as it
/// was: while it is open, through the buffer that a stream reads, in the listeners of its post, after a listener edits
/// the record again, and once a refused post is cancelled.
TEST(Record, ThatWritesTwoOfManyColumnsReadsEveryOtherAsItWas) {
  QStringList names{"ID key", "FIRST", "NAME char 20"};
  for (int index = 1; index <= 40; ++index) names << Format("C%d int64", index);
  names << "LAST";
  TestTable table(names.join(", "));
  const TVynColumnList& columns = table->Columns();
  for (int id = 1; id <= 3; ++id) {
    std::vector<Variant> row{id, 10 * id, Format("name %d", id)};
    for (int index = 3; index < columns.Count(); ++index) row.emplace_back(100 * id + index);
    table->Insert(row);
  }
  const TVynView* byFirst = table.View("FIRST");
  const TVynView* byLast = table.View("LAST");
  TVynRecord* record = table.Row(2);
  const auto values = [&](const std::function<Variant(const TVynColumn*)>& read) { return EachColumn(record, read); };
  const auto now = [&] { return values([&](const TVynColumn* column) { return record->GetDataC(column); }); };
  const auto old = [&] { return values([&](const TVynColumn* column) { return record->GetOldC(column); }); };
  const auto stored = [&] {
    const std::byte* buffer = record->FindBuffer();
    return values([&](const TVynColumn* column) { return BufferToVar(column->DataType(), column->ReadSlot(buffer)); });
  };
  const std::vector<Variant> before = now();
  std::vector<Variant> after = before;
  after[1] = 35;
  after.back() = 5;
  const auto edit = [&] {
    record->Edit();
    record->SetDataN("FIRST", 35);
    record->SetDataN("LAST", 5);
  };

  edit();
  EXPECT_EQ(now(), after);
  EXPECT_EQ(old(), before);
  EXPECT_TRUE(record->IsChanged(columns[1]));
  EXPECT_FALSE(record->IsChanged(columns[20]));
  EXPECT_EQ(stored(), after);
  record->Cancel();
  EXPECT_EQ(now(), before);

  edit();
  record->SetDataN("ID", 1);
  EXPECT_EQ(VynErrorOf([&] { record->Post(); }), "Unique constraint \"UV_T\" violated");
  record->Cancel();
  EXPECT_EQ(now(), before);
  EXPECT_THAT(ValuesOf(byFirst, "ID"), ElementsAre(1, 2, 3));

  std::vector<std::vector<Variant>> heard;
  TVynViewHandler link(table.View("C20"), [&](TVynView*, const TVynEvent& event) {
    if (!event.Origin || !heard.empty()) return;
    heard = {old(), now()};
    record->Modify([&] { record->SetDataN("C20", -1); });
  });
  edit();
  record->Post();
  ASSERT_EQ(heard.size(), 2);
  EXPECT_EQ(heard[0], before);
  EXPECT_EQ(heard[1], after);
  after[table.Column("C20")->Index()] = Variant(std::int64_t{-1});
  EXPECT_EQ(now(), after);
  EXPECT_THAT(ValuesOf(byFirst, "ID"), ElementsAre(1, 3, 2));
  EXPECT_THAT(ValuesOf(byLast, "ID"), ElementsAre(2, 1, 3));
  EXPECT_THAT(ValuesOf(link.View(), "ID"), ElementsAre(2, 1, 3));
}

/// Many edits of a wide record, each writing a few columns anywhere in it, and then cancelled, refused by a key or a
/// null that the key doesn't take, or posted to listeners that read every old and new value and sometimes edit the
/// record again: every read during the edit and the post, a column worked out from two others at each read, every
/// later read and the order and rows of each view agree with what was written.
TEST(Record, ThatWritesAFewOfManyColumnsAgreesWithWhatWasWrittenAtEveryStep) {
  const QStringList types{"int", "int64", "double", "char 10", "bool", "short", "fixed"};
  QStringList names{"ID key"};
  for (int index = 1; index <= 48; ++index) names << Format("C%d %s", index, types[(index - 1) % types.size()]);
  names << "SUM int";
  TestTable table(names.join(", "));
  const TVynColumnList& columns = table->Columns();
  const int sum = columns.Count() - 1;
  columns[sum]->SetAttributes({caCalculated, caDontStore, caAllowNull});
  columns[sum]->SetOnGetValue([](const TVynColumn*, const TVynRecord* row, Variant& value) {
    value = row->GetDataN("C1").ToInt() + row->GetDataN("C48").ToInt();
  });
  const auto settle = [&](std::vector<Variant>& values) { values[sum] = values[1].ToInt() + values[48].ToInt(); };
  std::mt19937 random(20270103);
  const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
  const std::vector<int> ordered{1, 25, 45, 46, 48, sum};
  const auto valueFor = [&](int index) -> Variant {
    const int number = pick(7);
    if (index != 0 && !std::ranges::count(ordered, index) && pick(6) == 0) return Null;
    switch (columns[index]->DataType()) {
      case dtInteger: return number;
      case dtInt64: return std::int64_t{number} * 1'000'000'000'000;
      case dtDouble: return number / 2.0;
      case dtChar: return QString(number + pick(4), QChar(u'a' + number));
      case dtBoolean: return number % 2 == 0;
      case dtFixed: return TFixed(25 * number, number % 3);
      default: return static_cast<short>(number);
    }
  };

  std::vector<std::pair<TVynRecord*, std::vector<Variant>>> rows;
  for (int id = 1; id <= 6; ++id) {
    std::vector<Variant> row{id};
    for (int index = 1; index < sum; ++index) row.push_back(valueFor(index));
    table->Insert(row);
    row.emplace_back();
    settle(row);
    rows.emplace_back(table.Row(id), row);
  }
  std::vector<const TVynView*> views;
  for (const int index : ordered) views.push_back(table.View(columns[index]->Name()));
  const TVynView* filtered = table.View("ID", "C8 > 2");

  TVynRecord* record = nullptr;
  const auto read = [&](const std::function<Variant(const TVynColumn*)>& value) { return EachColumn(record, value); };
  const auto now = [&] { return read([&](const TVynColumn* column) { return record->GetDataC(column); }); };
  const auto old = [&] { return read([&](const TVynColumn* column) { return record->GetOldC(column); }); };
  const auto nulls = [&] {
    return read([&](const TVynColumn* column) { return Variant(record->GetIsNullC(column)); });
  };
  const auto changes = [&] {
    return read([&](const TVynColumn* column) { return Variant(record->IsChanged(column)); });
  };
  const auto inBuffer = [&] {
    const std::byte* buffer = record->FindBuffer();
    return read([&](const TVynColumn* column) {
      return column->IsPlain() ? BufferToVar(column->DataType(), column->ReadSlot(buffer)) : record->GetDataC(column);
    });
  };
  // Where the views read an old value without asking the record to read its old values.
  const auto oldInBuffers = [&] {
    return read([&](const TVynColumn* column) {
      if (!column->IsPlain()) return record->GetOldC(column);
      const std::byte* buffer = record->OldBuffer(column);
      return buffer ? BufferToVar(column->DataType(), column->ReadSlot(buffer)) : Variant("none");
    });
  };
  const auto compare = [](const std::vector<Variant>& a, const std::vector<Variant>& b, auto same) {
    std::vector<Variant> result;
    for (std::size_t index = 0; index < a.size(); ++index) result.emplace_back(same(a[index], b[index]));
    return result;
  };
  const auto nullsOf = [&](const std::vector<Variant>& values) {
    return compare(values, values, [](const Variant& value, const Variant&) { return value.IsNull(); });
  };
  const auto changesOf = [&](const std::vector<Variant>& before, const std::vector<Variant>& after) {
    return compare(before, after, [](const Variant& a, const Variant& b) { return !(a == b); });
  };
  const auto write = [&](std::vector<Variant>& values, int writes) {
    for (int count = 0; count < writes; ++count) {
      // Mostly in the first line, where a tick writes, and otherwise anywhere.
      const int index = pick(2) == 0 ? 1 + pick(3) : 1 + pick(sum - 1);
      values[index] = valueFor(index);
      if (values[index].IsNull() && pick(2) == 0) {
        record->SetNullC(columns[index]);
      } else {
        record->SetDataC(columns[index], values[index]);
      }
      settle(values);
    }
  };

  bool posting = false;
  std::vector<Variant> before;
  std::vector<Variant> after;
  std::vector<Variant>* stored = nullptr;
  TVynViewHandler link(table.View("C13"), [&](TVynView*, const TVynEvent& event) {
    if (!posting || event.Origin != record) return;
    posting = false;
    EXPECT_EQ(old(), before);
    EXPECT_EQ(oldInBuffers(), before);
    EXPECT_EQ(now(), after);
    EXPECT_EQ(changes(), changesOf(before, after));
    if (pick(3) != 0) return;
    record->Modify([&] { write(*stored, 1 + pick(2)); });
    EXPECT_EQ(now(), *stored);
  });
  Observer observer;
  int prepared = 0;
  observer.OnNotify = [&](const TNotification& notification) {
    if (!posting || notification.Action != acPrepareUpdate || notification.Sender != record) return;
    ++prepared;
    EXPECT_EQ(old(), before);
    EXPECT_EQ(now(), after);
  };
  table->AppendObserver(&observer);

  for (int step = 0; step < 600; ++step) {
    SCOPED_TRACE(step);
    auto& [edited, values] = rows[pick(static_cast<int>(rows.size()))];
    record = edited;
    before = values;
    record->Edit();
    after = before;
    write(after, 1 + pick(4));
    if (pick(4) == 0) EXPECT_EQ(inBuffer(), after);
    if (pick(2) == 0) write(after, 1);
    EXPECT_EQ(now(), after);
    EXPECT_EQ(old(), before);
    EXPECT_EQ(oldInBuffers(), before);
    EXPECT_EQ(nulls(), nullsOf(after));
    EXPECT_EQ(changes(), changesOf(before, after));
    // Its key finds it where it stood before the edit.
    const TVynView* primary = table->PrimaryView();
    EXPECT_EQ(primary->Records()[primary->Find({before[0]})], record);
    switch (pick(4)) {
      case 0: record->Cancel(); break;
      case 1: {
        const Variant key = pick(2) == 0 ? Variant(Null) : rows[pick(static_cast<int>(rows.size()))].second[0];
        record->SetDataC(columns[0], key);
        if (key != before[0]) {
          EXPECT_NE(VynErrorOf([&] { record->Post(); }), "");
          EXPECT_EQ(record->RowState(), rsEditing);
        }
        record->Cancel();
        break;
      }
      default:
        values = after;
        stored = &values;
        posting = true;
        record->Post();
        EXPECT_FALSE(posting);
        posting = false;
    }
    EXPECT_EQ(now(), values);
    for (const auto& [other, expected] : rows) {
      ASSERT_EQ(table.Row(expected[0]), other);
      EXPECT_EQ(EachColumn(other, [&](const TVynColumn* column) { return other->GetDataC(column); }), expected);
    }
    for (std::size_t index = 0; index < views.size(); ++index) {
      std::vector<Variant> expected;
      for (const auto& row : rows) expected.push_back(row.second[ordered[index]]);
      std::ranges::sort(expected);
      const std::vector<Variant> shown = ValuesOf(views[index], columns[ordered[index]]->Name());
      EXPECT_EQ(shown, expected) << qPrintable(columns[ordered[index]]->Name());
    }
    std::vector<Variant> passed;
    for (const auto& row : rows) {
      if (!row.second[8].IsNull() && row.second[8].ToInt() > 2) passed.push_back(row.second[0]);
    }
    std::ranges::sort(passed);
    EXPECT_EQ(ValuesOf(filtered, "ID"), passed);
  }
  table->RemoveObserver(&observer);
  EXPECT_GT(prepared, 200);
}

/// A listener of a post made while the table loads, when a record is written outside an edit, that writes a column past
/// the lines the edit wrote still reads that column's old value as it was before the edit, and the record keeps what
/// the listener wrote.
TEST(Record, ThatAListenerOfItsPostWritesInPlaceKeepsThePostsOldValues) {
  QStringList names{"ID key", "PRICE"};
  for (int index = 1; index <= 40; ++index) names << Format("C%d int64", index);
  TestTable table(names.join(", "), {{1, 10}});
  table.Set(1, "C40", std::int64_t{7});
  TVynRecord* record = table.Row(1);
  Observer observer;
  std::vector<Variant> heard;
  observer.OnNotify = [&](const TNotification& notification) {
    if (notification.Action != acConfirmUpdate || notification.Sender != record) return;
    record->SetDataN("C40", std::int64_t{8});
    heard = {record->GetOldN("PRICE"), record->GetDataN("PRICE"), record->GetOldN("C40"), record->GetDataN("C40")};
  };
  table->AppendObserver(&observer);
  {
    const TVynLoadScope load(*table, vtsMassive);
    record->Modify([&] { record->SetDataN("PRICE", 11); });
  }
  table->RemoveObserver(&observer);
  EXPECT_THAT(heard, ElementsAre(10, 11, std::int64_t{7}, std::int64_t{8}));
  EXPECT_EQ(record->GetDataN("PRICE"), 11);
  EXPECT_EQ(record->GetDataN("C40"), std::int64_t{8});
}

TEST(Record, ThatBreaksAConstraintLeavesTheTableAsItWas) {
  TestTable table("ID key, QTY", {{1, 10}, {2, 20}});
  EXPECT_EQ(VynErrorOf([&] { table->Insert({Null, 1}); }), "Column \"T.ID\" cannot contain null");
  EXPECT_EQ(VynErrorOf([&] { table->Insert({2, 1}); }), "Unique constraint \"UV_T\" violated");

  TVynRecord* record = table.Row(1);
  record->Edit();
  record->SetDataN("ID", 2);
  EXPECT_THROW(record->Post(), EVynError);
  record->SetDataN("ID", 3);
  record->Post();

  EXPECT_EQ(VynErrorOf([&] { table->SetMaxRecords(1); }), "Current capacity exceeds Maximum");
  table->SetMaxRecords(2);
  EXPECT_EQ(VynErrorOf([&] { table->Insert({4}); }), "List size limit exceeded");
  table->SetMaxRecords(0);
  table->Insert({4});
  EXPECT_THAT(ValuesOf(table->PrimaryView(), "ID"), ElementsAre(2, 3, 4));
}

TEST(Table, ReportsDuplicateKeysWhenABulkLoadEnds) {
  TestTable table("ID key", {{1}});
  TVynView* view = table.View("ID desc");
  table->EnterLoad(vtsMassive);
  table->Insert({1});

  EXPECT_EQ(VynErrorOf([&] { table->LeaveLoad(); }), "Duplicate rows for \"UV_T\"");
  EXPECT_EQ(table->Status(), vtsRegular);
  EXPECT_EQ(view->Records().Count(), 2);
}

TEST(Table, HoldsNoMoreRecordsThanItsMaximumAndNoLimitAtZero) {
  TestTable table("ID key", {{1}, {2}});
  EXPECT_EQ(VynErrorOf([&] { table->SetMaxRecords(1); }), "Current capacity exceeds Maximum");
  table->SetMaxRecords(3);
  table->Insert({3});
  EXPECT_EQ(VynErrorOf([&] { table->Insert({4}); }), "List size limit exceeded");
  EXPECT_EQ(table->Records().Count(), 3);

  table->SetMaxRecords(0);
  table->Insert({4});
  EXPECT_EQ(table->Records().Count(), 4);
}

TEST(Table, FindsRecordsByKeyAndRowIdAndRestartsTheIdsWhenCleared) {
  TestTable table("ID key, QTY", {{5, 0}, {6, 0}, {7, 0}});
  EXPECT_EQ(table->Upsert({7, 1})->RowID(), 2u);
  EXPECT_TRUE(table->Delete({5}));
  EXPECT_FALSE(table->Delete({5}));
  EXPECT_EQ(table->Records().FindRowID(0), nullptr);
  EXPECT_EQ(table->Records().IndexOf(table->Records().FindRowID(2)), 1);

  table->Clear();
  EXPECT_EQ(table->Upsert({7})->RowID(), 0u);
}

TEST(Table, FindsARecordByAKeyThatChangedOrThatTwoRecordsShare) {
  TestTable table("ID key, QTY", {{5, 50}, {6, 60}, {7, 70}});
  const auto quantity = [&](const Variant& id) {
    const TVynRecord* row = table->Records().Find({id});
    return row ? row->GetDataN("QTY") : Variant("none");
  };
  table.Set(5, "ID", 8);
  table->Delete({6});
  {
    const TVynLoadScope load(*table, vtsMassive);
    table->Insert({9, 90});
  }
  EXPECT_EQ(quantity(5), "none");
  EXPECT_EQ(quantity(8), 50);
  EXPECT_EQ(quantity(6), "none");
  EXPECT_EQ(quantity("7"), 70);
  EXPECT_EQ(quantity(9), 90);

  table->SetOptions(vtoSkipPKCheck);
  table->Insert({7, 71});
  EXPECT_EQ(quantity(7), 70);
  table->Delete({7});
  EXPECT_EQ(quantity(7), 71);
}

/// A char key that changes in length only is a new key: it is refused where another record has it, and found by it.
TEST(Table, TakesACharKeyThatChangesInLengthOnlyAsANewKey) {
  TestTable table("CODE char 4 key, QTY", {{"ab", 1}, {"abc", 2}});
  const auto quantity = [&](const Variant& code) {
    const TVynRecord* row = table->Records().Find({code});
    return row ? row->GetDataN("QTY") : Variant("none");
  };
  EXPECT_EQ(VynErrorOf([&] { table.Set("abc", "CODE", "ab"); }),
            QString("Unique constraint \"%1\" violated").arg(table->PrimaryView()->Name()));
  table.Set("abc", "CODE", "abcd");
  table.Set("ab", "CODE", "a");

  EXPECT_EQ(quantity("ab"), "none");
  EXPECT_EQ(quantity("abc"), "none");
  EXPECT_EQ(quantity("a"), 1);
  EXPECT_EQ(quantity("abcd"), 2);
  EXPECT_THAT(ValuesOf(table->PrimaryView(), "CODE"), ElementsAre("a", "abcd"));
}

TEST(Table, WidensAStrippedRecordForAWriteInABulkLoad) {
  TestTable table("ID, NAME text 200");
  table->SetOptions(vtoStripNulls);
  const TVynLoadScope load(*table, vtsMassive);
  TVynRecord* record = table->Insert({1});
  EXPECT_EQ(table->Buffers().GetCompactRecordSize(record->FindBuffer()), 6);

  record->SetDataN("NAME", QString(200, u'x'));
  EXPECT_EQ(record->GetDataN("NAME"), QString(200, u'x'));
}

TEST(Table, KeepsTheValuesOfRecordsMadeBeforeItStripsThem) {
  TestTable table("ID key, QTY, NAME text 20", {{1, 10, "a"}, {2, 20, "b"}, {3, 30, "c"}});
  table->SetOptions(vtoStripNulls);
  table.Set(1, "NAME", Null);
  table.Set(3, "QTY", 31);
  table->Delete({2});
  for (int id = 4; id <= 6; ++id) table->Insert({id, id * 10, "d"});
  table->Delete({1});

  EXPECT_THAT(ValuesOf(table.get(), "QTY"), ElementsAre(31, 40, 50, 60));
  EXPECT_THAT(ValuesOf(table.get(), "NAME"), ElementsAre("c", "d", "d", "d"));
}

TEST(Calculation, RunsAfterDefaultsOnInsertAndOnPostUnlessItsOriginIsUnchanged) {
  TestTable table("ID, QTY, PRICE, VALUE");
  table.Column("ID")->SetAutoIncrement(true);
  table.Column("QTY")->SetDefaultValue(2);
  table.Column("VALUE")->SetExpression("QTY * PRICE");
  table.Column("VALUE")->SetExpressionOrig(table.Column("PRICE"));

  table->Insert({Variant(), Variant(), 5});
  table->Insert({Variant(), 3, 5});
  table.Set(0, "QTY", 4);
  table.Set(1, "PRICE", 6);

  EXPECT_THAT(ValuesOf(table.get(), "VALUE"), ElementsAre(10, 18));
}

TEST(Calculation, ThatFailsOnInsertLeavesTheTableUnchanged) {
  TestTable table("QTY, SHARE");
  table.Column("SHARE")->SetExpression("1 / QTY");

  EXPECT_THROW(table->Insert({0}), Exception);

  EXPECT_TRUE(table->Records().IsEmpty());
  EXPECT_EQ(table->Insert({1})->RowID(), 0u);
}

TEST(Calculation, ThatIsDelayedRunsOnceForEachVersionAndSwallowsErrors) {
  TestTable table("ID, SLOW");
  int calls = 0;
  table.Column("SLOW")->SetDelayedCalc(true);
  table.Column("SLOW")->SetOnGetValue([&](const TVynColumn*, const TVynRecord*, Variant& value) {
    value = ++calls < 3 ? calls : throw Exception("failed");
  });
  table->Insert({1});

  EXPECT_EQ(table.Get(1, "SLOW"), 1);
  EXPECT_EQ(table.Get(1, "SLOW"), 1);
  table->Dirty();
  EXPECT_EQ(table.Get(1, "SLOW"), 2);
  table->Dirty();
  EXPECT_TRUE(table.Get(1, "SLOW").IsNull());
}

TEST(Calculation, ThatIsNotStoredMayBeLongAndChangeUnannounced) {
  TestTable table("ID, TEXT memo");
  int shift = 0;
  table.Column("TEXT")->SetAttributes({caAllowNull, caDontStore});
  table.Column("TEXT")->SetOnGetValue([&](const TVynColumn*, const TVynRecord* row, Variant& value) {
    value = QString(5000, u'x') + QString::number((row->GetDataN("ID").ToInt() + shift) % 4);
  });
  TVynView* view = table.View("TEXT desc");
  for (int id = 0; id < 4; ++id) table->Insert({id});
  EXPECT_EQ(table.Row(1)->Format("TEXT").size(), 5001);

  shift = 2;
  table.Row(0)->Delete();
  EXPECT_THAT(ValuesOf(view, "ID"), ElementsAre(3, 2, 1));
}

}  // namespace
}  // namespace salvent
