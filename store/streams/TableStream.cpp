#include "store/streams/TableStream.h"

#include <set>

#include <QScopeGuard>

#include "foundation/prompts/ProgressIndicator.h"
#include "store/streams/RecordCoder.h"
#include "store/streams/StreamCoding.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

constexpr int StreamVersion = 16;
constexpr TVynTableOptions StoredOptions{vtoSkipPKCheck, vtoStaticData, vtoStripNulls};

struct TFieldWriter {
  void operator()(int value) const { WriteEncodedInt(Stream, value); }
  void operator()(const QString& text) const { WriteEncodedText(Stream, text); }
  void operator()(TVynTableOptions options) const { WriteValue(Stream, options.Bits()); }

  QIODevice& Stream;
};

/// Reads a field, which must have the value given.
struct TFieldChecker {
  void operator()(int value) const { Check(ReadEncodedInt(Stream) == value); }
  void operator()(const QString& text) const { Check(ReadEncodedText(Stream) == text); }
  void operator()(TVynTableOptions options) const { Check(ReadValue<std::uint8_t>(Stream) == options.Bits()); }
  static void Check(bool same) {
    if (!same) VynError("StreamReadError");
  }

  QIODevice& Stream;
};

void VisitStructure(const TVynTable& table, const auto& field) {
  field(table.Name());
  field(table.Tag());
  field(table.Options() * StoredOptions);
  field(table.Columns().RecordSize());
  field(table.Columns().Count());
  for (const TVynColumn* column : table.Columns()) {
    field(static_cast<int>(column->DataType()));
    field(column->Name());
    field(column->DataSize());
    field(column->Length());
  }
}

/// A bulk load notices a repeated key only at its end, and the primary view can't be built while that record stays.
void DropFromFirstDuplicate(TVynTable& table) {
  if (!table.PrimaryView() || table.Options().Has(vtoSkipPKCheck)) return;
  const TVynOrderColumnList key(table, table.PrimaryKey());
  const auto less = [&](const TVynRecord* a, const TVynRecord* b) { return a->Compare(&key, -1, b) < 0; };
  std::set<const TVynRecord*, decltype(less)> unique(less);
  TVynTableRecordList& records = table.Records();
  for (const TVynRecord* record : records) {
    if (!unique.insert(record).second) break;
  }
  if (records.Count() == std::ssize(unique)) return;
  const TVynLoadScope loading(table, vtsMassive);
  while (records.Count() > std::ssize(unique)) records.Last()->Delete();
}

void ReadRecords(TVynTable& table, QIODevice& stream, const TVynFilterRecordEvent& filter,
                 IProgressIndicator* progress) {
  const TVynLoadScope loading(table, vtsMassive);
  table.DiscardRecords();
  const TRecordCoder coder(table, stream);
  const int count = ReadEncodedInt(stream);
  if (count < 0) VynError("StreamReadError");
  if (progress) progress->Range(count);
  for (int index = 0; index < count; ++index) {
    auto record = coder.Read();
    bool accept = true;
    if (filter) filter(&table, record.get(), accept);
    if (accept) table.Records().Add(std::move(record));
    if (progress) progress->Step(1);
  }
}

}  // namespace

void SaveToStream(TVynTable& table, QIODevice& stream, bool saveStructure, IProgressIndicator* progress) {
  WriteEncodedInt(stream, StreamVersion);
  WriteEncodedInt(stream, saveStructure);
  if (saveStructure) VisitStructure(table, TFieldWriter{stream});

  const TRecordCoder coder(table, stream);
  WriteEncodedInt(stream, table.Records().Count());
  if (progress) progress->Range(table.Records().Count());
  for (const TVynRecord* record : table.Records()) {
    coder.Write(*record);
    if (progress) progress->Step(1);
  }
}

void LoadFromStream(TVynTable& table, QIODevice& stream, const TVynFilterRecordEvent& filter,
                    IProgressIndicator* progress) {
  auto rewind = qScopeGuard([&] { stream.reset(); });
  const TFieldChecker expect{stream};
  expect(StreamVersion);
  if (ReadEncodedInt(stream) & 1) VisitStructure(table, expect);

  const auto unmodify = qScopeGuard([&] { table.SetModified(false); });
  try {
    ReadRecords(table, stream, filter, progress);
  } catch (const Exception&) {
    DropFromFirstDuplicate(table);
    throw;
  }
  rewind.dismiss();
}

void SaveToFile(TVynTable& table, const QString& fileName, bool saveStructure) {
  const auto file = CreateFile(fileName);
  SaveToStream(table, *file, saveStructure);
  CommitFile(*file);
}

void LoadFromFile(TVynTable& table, const QString& fileName) {
  LoadFromStream(table, *OpenFile(fileName));
}

}  // namespace salvent
