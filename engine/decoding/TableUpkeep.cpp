#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "settings/valuesets/ValueSets.h"
#include "store/helpers/VynHelpers.h"

// What is done to the rows of engine tables besides decoding them.
namespace salvent {

namespace {

QByteArray AnsiOf(const TVynRecord* row, const TVynColumn* column) {
  return column ? row->GetDataP(column).Ansi().toByteArray() : QByteArray();
}

/// Marks the rows of one table that belong to the user's set of securities.
class TValueSetMarker {
public:
  explicit TValueSetMarker(const TKelmaMessage& table)
      : fIsSecurities(table.TableType == kttSecs),
        cFlag(table.ValueSetFlagColumn),
        cBoard(ColumnOf(table.Output.SecBoard)),
        cCode(ColumnOf(table.Output.SecCode)),
        cSearch(cCode) {
    const TKelmaIface& iface = table.Iface();
    const bool byType = iface.MarketType.HasAny({mktFO, mktCommodity});
    if (iface.ValueSets) fSet = iface.ValueSets->GetSet(byType ? vstFoSecTypes : vstSecs);
    if (!byType) return;
    if (const TVynColumn* type = ColumnOf(table.Output.FoSecType)) {
      cSearch = type;
    } else {
      cBoard = nullptr;
    }
  }

  bool Applies() const { return fSet && cSearch; }

  void Mark(TVynRecord* row) const {
    const QString id = row->AsString(cSearch);
    const bool inSet = cBoard ? fSet->Contains(row->AsString(cBoard), id) : fSet->WholeList().Contains(id);
    if (inSet && fIsSecurities) fSet->AddToWholeList(row->AsString(cCode));
    if (inSet == row->AsBoolean(cFlag)) return;
    WriteToRow(*row, [&] { row->SetDataC(cFlag, inSet ? Variant(true) : Null); });
  }

private:
  const bool fIsSecurities;
  TValueSet* fSet = nullptr;
  const TVynColumn* cFlag;
  const TVynColumn* cBoard;  ///< Null where the ids of all boards count.
  const TVynColumn* cCode;
  const TVynColumn* cSearch;
};

}  // namespace

void TKelmaMessage::UpdateValueSetFlag(TVynRecord* row) {
  if (!VynTable || !ValueSetFlagColumn) return;
  const TValueSetMarker marker(*this);
  if (!marker.Applies()) return;
  if (row) return marker.Mark(row);
  const TVynLoadScope frozen(*VynTable);
  for (TVynRecord* each : VynTable->Records()) marker.Mark(each);
}

void TKelmaMessage::BeforeTEAccess() {
  if (TableType != kttExchanges || !VynTable || VynTable->Records().Find({""})) return;
  std::unique_ptr<TVynRecord> row = VynTable->NewRow();
  row->SetDataN("EXCHANGE", "");
  row->SetDataN("EXCHANGENAME", TranslateConst("AllExchanges"));
  VynTable->Records().Add(std::move(row));
}

void TKelmaMessage::FindOutSingleBoardMarket() {
  if (!fIface.MarketType.HasAny({mktFO, mktCommodity, mktAuction}) || VynTable->Records().Count() > 1) return;
  fIface.Options.Include(kmoSingleBoard);
  if (!VynTable->Records().IsEmpty()) fIface.SingleBoardId = VynTable->Records().First()->AsString("BOARDID");
}

void TKelmaMessage::HandleNewSecurity(const TVynRecord* row, const TSecurityAttributes& attributes) {
  fIface.SecProps.Add(attributes.Security, attributes.Props);
  if (fIface.SecUniqTable) fIface.SecUniqTable->AddSecUniqRecord(Output, row);
}

void TKelmaMessage::AddSecUniqRecord(const TKelmaFields& securityFields, const TVynRecord* security) {
  const TVynColumn* code = ColumnOf(securityFields.SecCode);
  if (!VynTable || !VynTable->PrimaryView() || !Output.SecCode || !code || security->GetIsNullC(code)) return;
  if (VynTable->Records().Find({security->GetDataC(code)})) return;

  std::unique_ptr<TVynRecord> row = VynTable->NewRow();
  row->SetDecimals(2);
  const auto copy = [&](const TVynColumn* target, const TVynColumn* source) {
    if (target && source) row->SetDataC(target, security->GetDataC(source));
  };
  for (const TKelmaField* field : Output)
    copy(field->VynColumn, field->BaseField ? field->BaseField->Column() : nullptr);
  copy(Output.MarketIdColumn, securityFields.MarketIdColumn);

  NotifyObservers(row.get(), urInsert, umBefore, 0);
  UpdateValueSetFlag(row.get());
  if (TVynRecord* added = VynTable->Records().Add(std::move(row))) NotifyObservers(added, urInsert, umAfter, 0);
}

void TKelmaMessage::OnCachedSecsLoaded() {
  std::optional<TVynLoadScope> frozen;
  if (fIface.SecUniqTable && fIface.SecUniqTable->VynTable) frozen.emplace(*fIface.SecUniqTable->VynTable);
  for (const TVynRecord* row : VynTable->Records()) {
    const TKelmaSecurity security{{AnsiOf(row, ColumnOf(Output.SecBoard))},
                                  {AnsiOf(row, ColumnOf(Output.SecCode))},
                                  {AnsiOf(row, Output.MarketIdColumn)}};
    TKelmaSecurityProps props;
    GetSecPropsFromRow(row, props, true);
    HandleNewSecurity(row, {security, props});
  }
}

void TKelmaMessage::HideNotChosenBoards(const TVynTable& boards) {
  const TVynColumn* board = ColumnOf(Output.SecBoard);
  const TVynColumn* status = VynTable ? VynTable->Columns().Find("SYS_USERSTATUS") : nullptr;
  if (!board || !status) return;

  const TVynLoadScope frozen(*VynTable);
  const bool modified = VynTable->Modified();
  for (TVynRecord* row : VynTable->Records().Reversed()) {
    const TVynRecord* boardRow = boards.Records().Find({row->GetDataC(board)});
    const bool chosen = boardRow && boardRow->AsBoolean("SYS_USERSTATUS");
    if (!boardRow || (chosen && Output.SecCode && !GetSecurityAttributesForRow(row))) {
      row->Delete();
    } else {
      row->Modify([&] { row->SetDataC(status, chosen); });
    }
  }
  VynTable->SetModified(modified);
}

}  // namespace salvent
