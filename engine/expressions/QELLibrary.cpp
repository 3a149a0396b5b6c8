#include "engine/expressions/QELLibrary.h"

#include <array>
#include <cmath>

#include <QScopeGuard>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "settings/access/AccessManager.h"

namespace salvent {
namespace {

using Args = const TExpressionArguments&;

constexpr std::array FirmKindNames{"Unknown",      "TechCenter",  "Investor",    "CentralBank",
                                   "Exchange",     "Member",      "Corporate",   "FinInst",
                                   "AuctionOwner", "FoMember",    "FoMemberICM", "FoMemberGCM",
                                   "FoMemberITM",  "FoMemberGTM", "FoWatcher",   "FoClrHouse"};

std::uint32_t ToMask(const Variant& value) {
  return static_cast<std::uint32_t>(value.ToInt64());
}

Variant FirmTypeToStr(Args arguments) {
  if (!IsOrdinalType(arguments[0].Type())) return Null;
  return FirmKindNames.at(static_cast<std::size_t>(AccessManager().FirmKind(ToMask(arguments[0]))));
}

Variant UserTypeToStr(Args arguments) {
  if (!IsOrdinalType(arguments[0].Type()) || !IsOrdinalType(arguments[1].Type())) return Null;
  const QString role = arguments.Count() > 2 ? VarToStr(arguments[2]) : QString();
  return AccessManager().UserRole(ToMask(arguments[0]), ToMask(arguments[1]), role);
}

Variant ToValue(Args arguments) {
  if (!arguments[0].IsNumeric() || !arguments[1].IsNumeric() || arguments[1].ToDouble() == 0) return Null;
  return arguments[0] - arguments[1];
}

Variant ToValuePct(Args arguments) {
  const Variant difference = ToValue(arguments);
  if (difference.IsNull()) return Null;
  return RoundToDecimals(difference.ToDouble() / arguments[1].ToDouble() * 100, 2);
}

Variant StrToIntOr(Args arguments) {
  std::int64_t number = 0;
  return TryStrToInt64(VarToStr(arguments[0]), number) ? number : arguments[1];
}

Variant ScaledToFixed(Args arguments) {
  if (arguments[0].IsNull() || arguments[1].IsNull()) return Null;
  return TFixed(arguments[0].ToInt64(), arguments[1].ToInt());
}

/// How many whole spans of that many milliseconds lie between two moments.
template <class Count, int Span>
Variant SpansBetween(Args arguments) {
  if (arguments[0].IsNull() || arguments[1].IsNull()) return Null;
  return static_cast<Count>(std::abs(MilliSecondsTo(arguments[0].ToDateTime(), arguments[1].ToDateTime())) / Span);
}

bool TakesLookupArguments(Args arguments) {
  return arguments.Count() >= 3 && arguments[0].IsString() && arguments[1].IsString() && arguments[2].IsString();
}

/// By its own name, or by that of its store, a colon and its own.
bool IsCalled(const TVynTable& table, const QString& name) {
  return SameText(table.Name(), name) || (table.Store() && SameText(table.Store()->Name() + u':' + table.Name(), name));
}

const TVynRecord* RecordAt(const TVynView& view, int index) {
  return index < 0 ? nullptr : view.Records()[index];
}

}  // namespace

TQELLibrary::TQELLibrary(TUlmarManager& manager) : TExpressionLibrary(Functions(this)), fManager(&manager) {}

std::vector<TLibraryFunction> TQELLibrary::Functions(TQELLibrary* self) {
  const auto nothing = Takes({});
  const auto one = Takes({nullptr});
  const auto two = Takes({nullptr, nullptr});
  const auto name = Takes({IsStringType});
  std::vector<TLibraryFunction> functions{
      {"Lookup", TakesLookupArguments, [self](Args arguments) { return self->Lookup(arguments); }},
      {"FirmTypeToStr", one, FirmTypeToStr},
      {"UserTypeToStr", Takes({nullptr, nullptr, nullptr}, 1), UserTypeToStr},
      {"ToValue", two, ToValue},
      {"ToValuePct", two, ToValuePct},
      {"TeDate", nothing, [self](Args) { return FormatDateTime("YYYYMMDD", self->EngineTime()); }},
      {"TeTime", nothing, [self](Args) { return FormatDateTime("HHNNSS", self->EngineTime()); }},
      {"Exists", name, [self](Args arguments) { return self->ColumnOfRecord(arguments[0]) != nullptr; }},
      {"GetIfExists", name,
       [self](Args arguments) {
         const TVynColumn* column = self->ColumnOfRecord(arguments[0]);
         return column ? self->fRecord->GetDataC(column) : Null;
       }},
      {"LookupSecs", name, [self](Args arguments) { return self->LookupSecs(arguments[0].ToString()); }},
      {"DateDiff", one,
       [self](Args arguments) {
         return arguments[0].IsNull() ? Variant(Null) : DateOf(arguments[0].ToDateTime()) - DateOf(self->EngineTime());
       }},
      {"StrToIntDef", two, StrToIntOr},
      {"ToFixed", two, ScaledToFixed},
      {"SystemDate", nothing, [self](Args) { return Variant::Date(DateOf(self->EngineTime())); }},
      {"SystemTime", nothing, [self](Args) { return Variant::Date(TimeOf(self->EngineTime())); }},
      {"ToYesNo", one, [](Args arguments) { return !arguments[0].IsNull() && arguments[0].ToBool() ? "Y" : "N"; }},
      {"SecondsBetween", two, SpansBetween<std::int64_t, 1000>},
      {"DaysBetween", two, SpansBetween<int, MSecsPerDay>},
  };
  // Reading a calculated column of another row positions the library there, and the rest of the expression needs it
  // back.
  for (TLibraryFunction& function : functions) {
    function.Evaluate = [self, evaluate = std::move(function.Evaluate)](Args arguments) {
      const auto restore = qScopeGuard([self, record = self->fRecord] {
        if (self->fRecord != record) self->Position(record);
      });
      return evaluate(arguments);
    };
  }
  return functions;
}

void TQELLibrary::SetStore(TVynStore* store) {
  fStore = store;
  Position(nullptr);
}

void TQELLibrary::Position(const TVynRecord* record) {
  fRecord = record;
  // Even for the same address, which may be another row's by now.
  fSecRecord.reset();
}

TDateTime TQELLibrary::EngineTime() const {
  return fManager ? fManager->SystemDateTime() : 0;
}

const TVynColumn* TQELLibrary::ColumnOfRecord(const Variant& name) const {
  return fRecord ? fRecord->Table()->Columns().Find(name.ToString()) : nullptr;
}

Variant TQELLibrary::Lookup(const TExpressionArguments& arguments) const {
  if (!fStore || !fRecord || !fManager) return Null;
  const TVynRecord* row = arguments.Count() == 3
                              ? FindByColumn(*fRecord, arguments[0].ToString(), arguments[1].ToString())
                              : FindByValues(arguments);
  return row ? row->GetDataN(arguments[2].ToString()) : Null;
}

const TVynRecord* TQELLibrary::FindByColumn(const TVynRecord& record, const QString& keyColumn,
                                            const QString& tableName) const {
  const TVynColumn* key = record.Table()->Columns().GetName(keyColumn);
  if (key->IsLookupKey() && key->MasterTable() && IsCalled(*key->MasterTable(), tableName)) {
    return record.GetAsRowC(key);
  }
  const TVynView* view = fManager->NeedVynTable(tableName)->PrimaryView();
  return view ? RecordAt(*view, view->FindRow(&record, {key})) : nullptr;
}

const TVynRecord* TQELLibrary::FindByValues(const TExpressionArguments& arguments) const {
  const TVynView* view = fStore->Tables().GetTable(arguments[1].ToString())->PrimaryView();
  if (!view) return nullptr;
  std::vector<Variant> values;
  for (int i = 3; i < arguments.Count(); ++i) values.push_back(arguments[i]);
  const QString keyColumns = arguments[0].ToString();
  return RecordAt(*view, keyColumns == view->OrderBy() ? view->Find(values) : view->Find(values, keyColumns));
}

Variant TQELLibrary::LookupSecs(const QString& column) {
  if (!fRecord || !fManager || !fManager->Market()) return Null;
  if (!fSecRecord) fSecRecord = fManager->Market()->FindSecurity(fRecord);
  const TVynRecord* security = *fSecRecord;
  return security ? security->GetDataN(column) : Null;
}

}  // namespace salvent
