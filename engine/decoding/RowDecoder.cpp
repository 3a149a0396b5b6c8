#include <optional>
#include <string>
#include <vector>

#include "engine/decoding/FieldText.h"
#include "engine/decoding/FieldWriter.h"
#include "engine/decoding/OrderBookRows.h"
#include "engine/decoding/RowLimits.h"
#include "engine/decoding/TableReply.h"
#include "engine/model/KelmaIface.h"
#include "engine/securities/Markets.h"
#include "foundation/utils/NumberText.h"
#include "platform/CodePages.h"
#include "store/VynData.h"

namespace salvent {

namespace {

/// One field as a row carries it.
struct TCell {
  const TKelmaField* Field;
  int Number;
  std::string_view Bytes;  ///< All of its width; none for a "#".
  TNewFieldWriter Write;

  std::string_view Value() const {
    if (Field->Options.Has(kfoSingleChar)) return Bytes;
    const std::string_view text =
        Field->Options.Has(kfoDontTrimSpecials) ? Bytes.substr(0, Bytes.find_last_not_of(' ') + 1) : TrimField(Bytes);
    return Field->Options.Has(kfoZeroNull) && IsZeroKavrBuffer(text) ? text.substr(0, 0) : text;
  }

  /// Blank unless the field has just that width.
  template <int Width>
  TPaddedText<Width> Padded() const {
    return Bytes.size() == Width ? QByteArrayView(Bytes) : QByteArrayView();
  }
};

/// Turns the rows of one table's part of a reply into records.
class TRowDecoder {
public:
  TRowDecoder(TKelmaMessage& message, const TRowSource& source, TReplyReader& reader, int rowCount)
      : fMessage(message),
        fIface(message.Iface()),
        fFields(message.Output),
        fTable(*message.VynTable),
        fSource(source),
        fReader(reader),
        fIsBook(message.Flags.Has(kmfOrderBook)),
        fBookToClear(source.Opening != 0),
        fRowsLeft(rowCount) {
    fWriters.reserve(fFields.Count());
    int keys = 0;
    for (int number = 0; number < fFields.Count(); ++number) {
      const TKelmaField* field = fFields[number];
      fWriters.push_back(NewFieldWriter(*field));
      fFixedWidths = fFixedWidths && !CanBeSharp(*field);
      fFullRowLength += static_cast<std::size_t>(field->Size);
      fFullRowChanged |= field->ChangeIndex;
      if (field->Flags.Has(kffKey) && number <= message.MaxPreparseFieldIndex) {
        ++keys;
        fAheadKey = number;
      }
    }
    if (keys != 1 || !fFixedWidths || !fFields[fAheadKey]->VynColumn || !CanBeKey(*fFields[fAheadKey])) fAheadKey = -1;
  }

  void ParseRow() {
    --fRowsLeft;
    const TReplyRow row = TReplyRow::Read(fReader);
    const int fieldCount = row.FieldNumbers.empty() ? fFields.Count() : static_cast<int>(row.FieldNumbers.size());
    if (row.Data.empty()) {
      ClearCells();
    } else {
      Split(row, fieldCount);
    }
    if (fIsBook && std::exchange(fBookToClear, false) && ClearOrderBook(fMessage, fSource, fieldCount)) return;
    if (fCells.empty()) return;

    fLocator = fTable.PrimaryView() ? fTable.Locator() : nullptr;
    fProps = {};
    // A book's row that begins after the first field goes on with the security of the row before.
    if (fMessage.MaxPreparseFieldIndex >= 0 && !(fIsBook && fCells.front().Number != 0)) PreparseRow();
    if (IsForeignSecurity()) return;

    TVynRecord* record = FindRecord();
    PrefetchNextKey();
    record = record ? Update(*record) : Insert();
    if (record && fMessage.TableType == kttSysTime && fIface.OnSysTimeUpdate) fIface.OnSysTimeUpdate(&fMessage, record);
  }

private:
  static bool CanBeSharp(const TKelmaField& field) {
    return field.Flags.Has(kffSharp) && !field.Options.Has(kfoSingleChar);
  }

  void ClearCells() {
    fCells.clear();
    fCellsAreFull = false;
  }

  /// Cuts the row into cells, so that a malformed one is refused before anything is written.
  void Split(const TReplyRow& row, int fieldCount) {
    std::string_view data = fieldCount == fFields.Count() ? WithUniqueSecurity(row.Data) : row.Data;
    if (row.FieldNumbers.empty() && fFixedWidths && data.size() >= fFullRowLength) return SplitFullRow(data);
    ClearCells();
    fChanged = 0;
    for (int index = 0; index < fieldCount; ++index) {
      const int number = row.FieldNumbers.empty() ? index : static_cast<std::uint8_t>(row.FieldNumbers[index]);
      if (number >= fFields.Count()) fReader.Fail();
      const TKelmaField* field = fFields[number];
      const bool sharp = CanBeSharp(*field) && data.starts_with('#');
      const std::size_t extent = sharp ? 1 : field->Size;
      if (extent > data.size()) fReader.Fail();
      fCells.push_back({field, number, data.substr(0, sharp ? 0 : extent), fWriters[number]});
      data.remove_prefix(extent);
      fChanged |= field->ChangeIndex;
    }
  }

  /// A row of every field, none of which can shrink to a "#", lies where the widths put it: the cells of the row
  /// before are kept but for their bytes.
  void SplitFullRow(std::string_view data) {
    if (!fCellsAreFull) {
      fCells.clear();
      for (int number = 0; number < fFields.Count(); ++number)
        fCells.push_back({fFields[number], number, {}, fWriters[number]});
      fCellsAreFull = true;
    }
    for (TCell& cell : fCells) {
      const auto extent = static_cast<std::size_t>(cell.Field->Size);
      cell.Bytes = data.substr(0, extent);
      data.remove_prefix(extent);
    }
    fChanged = fFullRowChanged;
  }

  /// The unique-security field may hold a flag, a board and a code, which replace those of a full row.
  std::string_view WithUniqueSecurity(std::string_view data) {
    const TKelmaField* unique = fFields.SecUniq;
    if (!unique || !fFields.SecBoard || std::ssize(data) < fFields.Length) return data;
    std::string_view replacement = data.substr(unique->Offset, unique->Size);
    if (TrimField(replacement.substr(0, 1)).empty()) return data;
    replacement.remove_prefix(1);
    fRowCopy = data;
    for (const TKelmaField* field : {fFields.SecBoard, fFields.SecCode}) {
      if (field) replacement.remove_prefix(replacement.copy(fRowCopy.data() + field->Offset, field->Size));
    }
    return fRowCopy;
  }

  /// Reads the keys into the locator, and what the row tells of its security.
  void PreparseRow() {
    fSecurity = {};
    std::optional<TFixed> minStep;
    for (const TCell& cell : fCells) {
      if (cell.Number > fMessage.MaxPreparseFieldIndex) break;
      const TKelmaFieldFlags flags = cell.Field->Flags;
      if (fLocator && flags.Has(kffKey)) WriteKey(cell);
      if (flags.Has(kffDecimals)) {
        fProps.Decimals = StrToIntPChar(cell.Value(), 0);
      } else if (flags.Has(kffLotDivider)) {
        fProps.LotDivider = StrToIntPChar(cell.Value(), 1);
      } else if (flags.Has(kffMinStep)) {
        minStep = EStrToFixedPChar(cell.Value());
      } else if (flags.Has(kffSecBoard)) {
        fSecurity.SecBoard = cell.Padded<4>();
      } else if (flags.Has(kffSecCode)) {
        fSecurity.SecCode = cell.Padded<12>();
      } else if (flags.Has(kffMarketId)) {
        fSecurity.MarketId = cell.Padded<4>();
      }
    }
    fProps.BoundDecimals();
    fProps.MinStepDecimals = fProps.Decimals;
    if (minStep && fFields.SecBoard && BoardShowsStepDecimals()) {
      fProps.SetMinStep(fFields.MinStep->Type == ftFloatPoint ? *minStep : TFixed(minStep->Value, fProps.Decimals));
    }
  }

  /// Asked once for each run of rows of one board, as a page's rows mostly come board by board. An answer holds for as
  /// long as the decoder lives, which is one table's part of one reply: a board's order methods and whether the user
  /// chose it change only when the boards' own part of a reply is decoded, by a decoder of its own, or when a choice of
  /// boards is applied, which comes between replies.
  bool BoardShowsStepDecimals() {
    if (!fStepDecimalsBoard || *fStepDecimalsBoard != fSecurity.SecBoard) {
      fStepDecimalsBoard = fSecurity.SecBoard;
      fBoardShowsStepDecimals =
          NeedMinStepDecimals(fIface.GetBoardOrderMethods(TrimRight(FromAnsi(fSecurity.SecBoard.Text()))));
    }
    return fBoardShowsStepDecimals;
  }

  static bool CanBeKey(const TKelmaField& field) {
    return field.Type != ftFloat && field.Type != ftFloatPoint && field.Type != ftBitStr && field.Type <= ftBoolean;
  }

  void WriteKey(const TCell& cell) {
    const TKelmaField& field = *cell.Field;
    if (!CanBeKey(field)) {
      throw EQELError(Format("Float values in primary key (%s.%s) is not supported!", fMessage.Name, field.Name),
                      "TKelmaMessage.PreparseRow");
    }
    PutKey(*fLocator, cell);
  }

  void PutKey(TVynRecord& record, const TCell& cell) const {
    const TKelmaField& field = *cell.Field;
    // These may be left unwritten, and must not keep the key of the row before.
    if (field.VynColumn && (field.Type == ftDate || field.Options.Has(kfoWantNulls))) record.SetNullC(field.VynColumn);
    cell.Write(record, field, cell.Value(), fProps);
  }

  /// Has the primary view start loading where the next row's key will be looked up, so that the record of that key is
  /// found without waiting for the memory of a large table: a row takes long enough for the load to be done. Only a
  /// row of every field is read ahead, whose key lies where the widths put it.
  void PrefetchNextKey() {
    if (fAheadKey < 0 || !fLocator || fRowsLeft == 0) return;
    const std::optional<TReplyRow> next = TReplyRow::Peek(fReader.Rest());
    if (!next || !next->FieldNumbers.empty() || next->Data.size() < fFullRowLength) return;
    if (!fAheadLocator) fAheadLocator = fTable.NewRow(false);
    const TKelmaField* field = fFields[fAheadKey];
    PutKey(*fAheadLocator, {field, fAheadKey, next->Data.substr(field->Offset, field->Size), fWriters[fAheadKey]});
    fTable.PrimaryView()->PrefetchRecordOf(fAheadLocator.get());
  }

  /// A table without boards also has the securities of boards that the user didn't choose.
  bool IsForeignSecurity() const {
    return fMessage.Flags.Has(kmfSecWithoutBoard) && !fSecurity.SecCode.IsBlank() &&
           !fIface.SecProps.FindSecUniq(fSecurity);
  }

  TVynRecord* FindRecord() const {
    if (!fLocator) return nullptr;
    WriteInt64(*fLocator, fMessage.RequestID, fSource.Tag);
    return fTable.PrimaryView()->RecordOf(fLocator);
  }

  static void WriteInt64(TVynRecord& record, const TVynColumn* column, std::int64_t value) {
    if (column) record.SetDataC(column, value);
  }

  /// Null when the table is full, or a listener has deleted the record.
  TVynRecord* Insert() {
    std::unique_ptr<TVynRecord> row = CreateVynRecord(fMessage);
    if (!row) return nullptr;
    if (fIsBook && !fLocator) {
      CopyOrderBookFields(fMessage, *row, fCells.front().Number);
      WriteInt64(*row, fFields.OrderbookViewId, fSource.Opening);
    }
    const PSecurityAttributes security = ApplySecurity(*row);
    WriteInt64(*row, fMessage.RequestID, fSource.Tag);
    if (fFields.MarketIdColumn) WriteMarket(*row, security);
    for (const TCell& cell : fCells) cell.Write(*row, *cell.Field, cell.Value(), fProps);

    fMessage.NotifyObservers(row.get(), urInsert, umBefore, fChanged);
    fMessage.UpdateValueSetFlag(row.get());
    TVynRecord* record = fTable.Records().Add(std::move(row));
    if (!record || !NotifyAfter(record, urInsert)) return nullptr;
    if (fMessage.TableType == kttSecs) fMessage.HandleNewSecurity(record, {fSecurity, fProps});
    return record;
  }

  TVynRecord* Update(TVynRecord& record) {
    const TVynRecord::TWatch recordLives(&record);
    record.Modify([&] {
      fMessage.GetSecPropsFromRow(&record, fProps, false);
      ApplySecurity(record);
      for (const TCell& cell : fCells) UpdateField(record, *cell.Field, cell.Value(), fProps);
      fMessage.NotifyObservers(&record, urUpdate, umBefore, fChanged);
    });
    return recordLives && NotifyAfter(&record, urUpdate) ? &record : nullptr;
  }

  /// Returns whether the record is still there.
  bool NotifyAfter(TVynRecord* record, TUpdateReason reason) {
    const TVynRecord::TWatch recordLives(record);
    fMessage.NotifyObservers(record, reason, umAfter, fChanged);
    return bool(recordLives);
  }

  /// Completes the properties from the row's security, and returns it when it also tells the row's market.
  PSecurityAttributes ApplySecurity(TVynRecord& record) {
    const PSecurityAttributes security = FindSecurity(record);
    if (security && !fFields.Decimals) fProps.Decimals = security->Props.Decimals;
    if (security && !fFields.LotDivider) fProps.LotDivider = security->Props.LotDivider;
    if (security && !fFields.MinStep) fProps.MinStepDecimals = security->Props.MinStepDecimals;
    fProps.BoundDecimals();
    record.SetDecimals(fProps.Decimals);
    return fMessage.Flags.Has(kmfSecWithoutBoard) && !fIface.Options.Has(kmoSingleBoard) ? nullptr : security;
  }

  /// An update may leave out the board and the code, which its record has.
  PSecurityAttributes FindSecurity(const TVynRecord& record) const {
    if (!fFields.SecCode || fFields.Flags.HasAll({klfDecimals, klfLotDivider, klfMinStep})) return nullptr;
    if (!fFields.SecBoard) {
      return fSecurity.SecCode.IsBlank() ? fIface.GetSecUniqAttributes(record.AsString(fFields.SecCode->VynColumn))
                                         : fIface.SecProps.FindSecUniq(fSecurity);
    }
    if (fSecurity.SecBoard.IsBlank() || fSecurity.SecCode.IsBlank())
      return fMessage.GetSecurityAttributesForRow(&record);
    return fIface.SecProps.Find(fSecurity);
  }

  void WriteMarket(TVynRecord& record, PSecurityAttributes market) {
    if (!market && fFields.MarketId) market = GetMarketAttributes(fSecurity);
    if (!market && fFields.SecBoard) market = fIface.SecProps.FindBoard(fSecurity);
    if (!market && fFields.SecCode) market = fIface.SecProps.FindSecUniq(fSecurity);
    if (!market) market = TryInstrIdToMarketId(fIface, CellValue(fFields.Find("INSTRID")));
    if (!market) return;
    fSecurity.MarketId = market->Security.MarketId;
    const int length = static_cast<int>(GetTrimmedLength({fSecurity.MarketId.data(), fSecurity.MarketId.size()}));
    record.SetDataC(fFields.MarketIdColumn,
                    QByteArray(fSecurity.MarketId.data(), std::min(length, fFields.MarketIdColumn->Length())));
  }

  std::string_view CellValue(const TKelmaField* field) const {
    const auto found = std::ranges::find(fCells, field, &TCell::Field);
    return found == fCells.end() ? std::string_view() : found->Value();
  }

  TKelmaMessage& fMessage;
  TKelmaIface& fIface;
  const TKelmaFields& fFields;
  TVynTable& fTable;
  const TRowSource& fSource;
  TReplyReader& fReader;
  const bool fIsBook;
  bool fBookToClear;
  std::vector<TNewFieldWriter> fWriters;  ///< By field number.

  bool fFixedWidths = true;  ///< No field can be sent as a "#".
  std::size_t fFullRowLength = 0;
  std::uint32_t fFullRowChanged = 0;
  int fRowsLeft;
  /// The number of the one key field, when a row of every field can be read ahead for it, or -1; and where it is
  /// written.
  int fAheadKey = -1;
  std::unique_ptr<TVynRecord> fAheadLocator;

  // The row in hand.
  std::vector<TCell> fCells;
  bool fCellsAreFull = false;  ///< Whether the cells are those of every field in turn.
  std::string fRowCopy;
  std::uint32_t fChanged = 0;
  TVynRecord* fLocator = nullptr;
  TKelmaSecurity fSecurity;
  TKelmaSecurityProps fProps;
  std::optional<TPaddedText<4>> fStepDecimalsBoard;
  bool fBoardShowsStepDecimals = false;
};

}  // namespace

int TKelmaMessage::ParseData(QByteArrayView& reply, const TRowSource& source) {
  TReplyReader reader(reply, "TKelmaMessage.ParseData");
  const int rowCount = TTableHeader::Read(reader).RowCount;
  const bool replacesRows = Flags.Has(kmfClearOnUpdate) && !Flags.Has(kmfOrderBook);
  if (!VynTable || (rowCount <= 0 && !replacesRows)) {
    SkipTableData(reply);
    return rowCount;
  }

  fIface.FreezeTable(VynTable);
  if (replacesRows) VynTable->Clear();
  if (TableType == kttSecs && VynTable->Records().IsEmpty() && fIface.SecUniqTable) {
    fIface.FreezeTable(fIface.SecUniqTable->VynTable);
  }
  TRowDecoder decoder(*this, source, reader, rowCount);
  for (int row = 0; row < rowCount; ++row) decoder.ParseRow();
  reply = reader.Rest();

  for (TVynView* view : std::exchange(DisabledViews, {})) {
    if (view) view->SetActive(true);
  }
  return rowCount;
}

}  // namespace salvent
