#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "store/criteria/VynParams.h"

// What the interface knows about securities and boards.
namespace salvent {

namespace {

/// A board may allow both of these order methods, but a security has one of them.
constexpr std::int64_t OrdinaryMethod = 1 << 10;
constexpr std::int64_t SpecialMethod = 1 << 25;

TVynTable* StoreTable(const TKelmaMessage* table) {
  return table ? table->VynTable : nullptr;
}

const TVynRecord* IfChosen(const TVynRecord* board) {
  return board && board->AsBoolean("SYS_USERSTATUS") ? board : nullptr;
}

const TVynRecord* ChosenBoard(const TKelmaIface& iface, const Variant& boardId) {
  const TVynTable* boards = StoreTable(iface.BoardTable);
  return boards ? IfChosen(boards->Records().Find({boardId})) : nullptr;
}

const TVynRecord* ChosenBoard(const TKelmaIface& iface, const TVynRecord* row, const TVynColumn* secBoard) {
  if (!row) return nullptr;
  if (row->Table() == StoreTable(iface.BoardTable)) return IfChosen(row);
  if (!secBoard) return nullptr;
  const bool looksUp = secBoard->IsLookupKey() && secBoard->MasterTable() == StoreTable(iface.BoardTable);
  return looksUp ? IfChosen(row->GetAsRowC(secBoard)) : ChosenBoard(iface, row->GetDataC(secBoard));
}

const TVynColumn* FindColumn(const TVynRecord* row, const char* name) {
  return row ? row->Table()->Columns().Find(name) : nullptr;
}

std::int64_t OrderMethodsOf(const TKelmaIface& iface, const TVynRecord* board) {
  if (!board) return 0;
  const TKelmaFields& fields = iface.BoardTable->Output;
  const TVynColumn* low = fields.OrderMethods(0);
  if (!low) return 0;
  const auto half = [&](const TVynColumn* column) { return static_cast<std::uint32_t>(board->AsInt64(column)); };
  return static_cast<std::int64_t>(std::uint64_t{half(fields.OrderMethods(1))} << 32 | half(low));
}

bool DependsOnSecurity(const TKelmaIface& iface, std::int64_t methods) {
  return (methods & OrdinaryMethod) && (methods & SpecialMethod) && iface.SecuritiesTable &&
         iface.SecuritiesTable->cSecType;
}

std::int64_t NarrowToSecurity(const TKelmaIface& iface, std::int64_t methods, const TVynRecord* security) {
  if (!security) return methods;
  const bool special = QStringView(u"GHL").contains(security->AsChar(iface.SecuritiesTable->cSecType));
  return methods & ~(special ? OrdinaryMethod : SpecialMethod);
}

QString MarketIdOf(const TKelmaIface& iface, const TVynRecord* board) {
  return board ? board->AsString(ColumnOf(iface.BoardTable->Output.MarketId)) : QString();
}

bool IsPrimary(const TVynRecord* security) {
  return security && security->AsChar("PRIMARYDIST", u'N') == u'Y';
}

}  // namespace

PSecurityAttributes TKelmaMessage::GetSecurityAttributesForRow(const TVynRecord* row) const {
  const TVynColumn* board = ColumnOf(Output.SecBoard);
  const TVynColumn* code = ColumnOf(Output.SecCode);
  if (!board || !code || row->GetIsNullC(board) || row->GetIsNullC(code)) return nullptr;
  return fIface.SecProps.Find({.SecBoard = row->GetDataP(board).Ansi(), .SecCode = row->GetDataP(code).Ansi()});
}

void TKelmaMessage::GetSecPropsFromRow(const TVynRecord* row, TKelmaSecurityProps& props, bool initialize) const {
  if (initialize) props = {};
  props.Decimals = row->AsInteger(ColumnOf(Output.Decimals), props.Decimals);
  props.BoundDecimals();
  props.LotDivider = row->AsInteger(ColumnOf(Output.LotDivider), props.LotDivider);

  const bool hasStep = Output.MinStep && Output.SecBoard;
  if (hasStep && NeedMinStepDecimals(fIface.GetBoardOrderMethods(row, Output.SecBoard->VynColumn))) {
    props.SetMinStep(row->AsFixed(Output.MinStep->VynColumn));
  } else if (hasStep || initialize) {
    props.MinStepDecimals = props.Decimals;
  }
}

PSecurityAttributes TKelmaIface::GetSecurityAttributes(const QString& secBoard, const QString& secCode) const {
  return SecProps.Find(TKelmaSecurity::Of(secBoard, secCode));
}

PSecurityAttributes TKelmaIface::GetSecUniqAttributes(const QString& secCode) const {
  return SecProps.FindSecUniq(TKelmaSecurity::Of({}, secCode));
}

TVynRecord* TKelmaIface::FindSecurity(const QString& secBoard, const QString& secCode) const {
  const TVynTable* securities = StoreTable(SecTable);
  return securities ? securities->Records().Find({secBoard, secCode}) : nullptr;
}

TVynRecord* TKelmaIface::FindSecurity(const TVynParams& params) const {
  if (!SecTable || !SecTable->Output.SecBoard || !SecTable->Output.SecCode) return nullptr;
  return FindSecurity(VarToStr(params.Get(SecTable->Output.SecBoard->Name)),
                      VarToStr(params.Get(SecTable->Output.SecCode->Name)));
}

TVynRecord* TKelmaIface::FindSecurity(const TVynRecord* row, const TVynColumn* secBoard,
                                      const TVynColumn* secCode) const {
  return row && secBoard && secCode ? FindSecurity(row->AsString(secBoard), row->AsString(secCode)) : nullptr;
}

TVynRecord* TKelmaIface::FindSecurity(const TVynRecord* row) const {
  if (!row || !SecTable || !SecTable->Output.SecBoard || !SecTable->Output.SecCode) return nullptr;
  return FindSecurity(row->AsString(SecTable->Output.SecBoard->Name), row->AsString(SecTable->Output.SecCode->Name));
}

bool TKelmaIface::IsPrimarySec(const TVynParams& params) const {
  return IsPrimary(FindSecurity(params));
}

bool TKelmaIface::IsPrimarySec(const TVynRecord* row) const {
  const TVynTable* securities = StoreTable(SecTable);
  return securities && securities->Columns().Find("PRIMARYDIST") && IsPrimary(FindSecurity(row));
}

std::int64_t TKelmaIface::GetBoardOrderMethods(const TVynRecord* row) const {
  const TVynColumn* board = FindColumn(row, "SECBOARD");
  const std::int64_t methods = GetBoardOrderMethods(row, board);
  if (!DependsOnSecurity(*this, methods)) return methods;
  return NarrowToSecurity(*this, methods, FindSecurity(row, board, FindColumn(row, "SECCODE")));
}

std::int64_t TKelmaIface::GetBoardOrderMethods(const TVynParams* params) const {
  if (!params) return 0;
  const std::int64_t methods = GetBoardOrderMethods(VarToStr(params->Get("SECBOARD")));
  return DependsOnSecurity(*this, methods) ? NarrowToSecurity(*this, methods, FindSecurity(*params)) : methods;
}

std::int64_t TKelmaIface::GetBoardOrderMethods(const QString& boardId) const {
  return OrderMethodsOf(*this, ChosenBoard(*this, boardId));
}

std::int64_t TKelmaIface::GetBoardOrderMethods(const TVynRecord* row, const TVynColumn* secBoard) const {
  return OrderMethodsOf(*this, ChosenBoard(*this, row, secBoard));
}

std::int64_t TKelmaIface::GetAvailableOrderMethods(TVynMarketType market) const {
  const TVynTable* boards = StoreTable(BoardTable);
  if (!boards || market == mktNone) return 0;
  if (!fOrderMethods) {
    TOrderMethodsByMarket& byMarket = fOrderMethods.emplace();
    for (const TVynRecord* board : boards->Records()) {
      const std::int64_t methods = OrderMethodsOf(*this, IfChosen(board));
      const QString name = board->AsString(FindColumn(board, "SYS_MARKETID"));
      for (TVynMarketType each : TVynMarketTypes::Range(mktAnything, mktClearing)) {
        if (each == mktAnything || name.isEmpty() || each == MarketByName(name))
          byMarket[static_cast<int>(each)] |= methods;
      }
    }
  }
  return (*fOrderMethods)[static_cast<int>(market)];
}

QString TKelmaIface::GetBoardMarketID(const TVynRecord* row) const {
  return MarketIdOf(*this, ChosenBoard(*this, row, FindColumn(row, "SECBOARD")));
}

QString TKelmaIface::GetBoardMarketID(const QString& boardId) const {
  return MarketIdOf(*this, ChosenBoard(*this, boardId));
}

}  // namespace salvent
