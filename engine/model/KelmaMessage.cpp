#include "engine/model/KelmaMessage.h"

#include <algorithm>

#include "engine/model/KelmaIface.h"
#include "store/tables/VynRecord.h"

namespace salvent {

bool TKelmaLookup::ExternalLookup() const {
  return &LookupMsg->Iface() != &Owner->Iface();
}

TKelmaMessage::TKelmaMessage(TKelmaIface& iface, bool isTable) : fIface(iface) {
  Flags.Set(kmfTable, isTable);
}

TKelmaMessage::~TKelmaMessage() {
  Unbind();
}

void TKelmaMessage::InitTableType() {
  TableType = TableTypeOf(Name);
  Limits = TRowLimits::Of(TableType);
}

void TKelmaMessage::Reset() {
  fObservers = std::make_shared<TObservers>();
  VynTable = nullptr;
}

bool TKelmaMessage::AffectsTable(const TKelmaMessage* table) const {
  return std::ranges::find(Affected, table) != Affected.end();
}

void TKelmaMessage::AffectTable(TKelmaMessage* table) {
  if (table && !IsTable() && !AffectsTable(table)) Affected.push_back(table);
}

QString TKelmaMessage::AffectedTables() const {
  QStringList names;
  for (const TKelmaMessage* table : Affected) names << table->Name;
  return names.join(", ");
}

void TKelmaMessage::SetAffectedTables(const QString& names) {
  Affected.clear();
  for (const QString& name : SplitCommaText(names)) AffectTable(fIface.Tables.Find(name));
}

void TKelmaMessage::ChangeObservers(const std::function<void(TObservers&)>& change) {
  for (TKelmaMessage* message : {this, PrincipalMsg, SecondaryMsg}) {
    if (!message) continue;
    auto observers = std::make_shared<TObservers>(*message->fObservers);
    change(*observers);
    message->fObservers = std::move(observers);
  }
}

void TKelmaMessage::AppendObserver(const std::shared_ptr<IMessageObserver>& observer) {
  ChangeObservers([&](TObservers& observers) { observers.push_back(observer); });
}

void TKelmaMessage::RemoveObserver(const std::shared_ptr<IMessageObserver>& observer) {
  ChangeObservers([&](TObservers& observers) {
    const auto found = std::ranges::find(observers, observer);
    if (found != observers.end()) observers.erase(found);
  });
}

void TKelmaMessage::NotifyObservers(TVynRecord* row, TUpdateReason reason, TUpdateMoment moment,
                                    std::uint32_t changedFields) {
  if (!HasObservers()) return;
  const auto observers = fObservers;
  const TVynRecord::TWatch rowLives(row);
  for (const auto& observer : *observers) {
    if (row && !rowLives) return;
    observer->Updated(this, row, reason, moment, changedFields);
  }
}

bool TKelmaMessage::ObserversRequireRefresh(std::int64_t tag) {
  const auto observers = fObservers;
  return std::ranges::any_of(*observers, [&](const auto& observer) { return observer->Refresh(this, tag); });
}

void TKelmaMessage::BindTo(TKelmaMessage& principal) {
  Unbind();
  principal.Unbind();
  PrincipalMsg = &principal;
  principal.SecondaryMsg = this;

  if (!IsTable()) {
    TransactionType = principal.TransactionType;
    TableName = principal.TableName;
    Affected = principal.Affected;
    return;
  }

  Alias = principal.Alias;
  Flags = principal.Flags;
  VynTable = principal.VynTable;
  DefaultRefreshInterval = principal.DefaultRefreshInterval;
  DefaultPriority = principal.DefaultPriority;
  Storable = principal.Storable;
  ValueSetFlagColumn = principal.ValueSetFlagColumn;
  VirtualKeys = principal.VirtualKeys;
  RequestID = principal.RequestID;
  Hidden = principal.Hidden;
  fObservers = principal.fObservers;

  for (TKelmaField* field : Output) {
    const TKelmaField* twin = principal.Output.Find(field->Name);
    if (!twin) continue;
    if (field->Type != twin->Type) field->Decimals = twin->Decimals;
    field->Type = twin->Type;
    field->TypeOverride = twin->TypeOverride;
    field->Flags = twin->Flags;
    field->Options = twin->Options;
    field->Precision = twin->Precision;
    field->Dictionary = twin->Dictionary;
    field->VynColumn = twin->VynColumn;
    field->ChangeColumn = twin->ChangeColumn;
    field->ChangeIndex = twin->ChangeIndex;
    if (twin->LatName) field->LatName = Output.Find(twin->LatName->Name);
  }
  Output.InitSpecialFields();
}

void TKelmaMessage::Unbind() {
  if (PrincipalMsg) std::exchange(PrincipalMsg, nullptr)->SecondaryMsg = nullptr;
  if (SecondaryMsg) std::exchange(SecondaryMsg, nullptr)->PrincipalMsg = nullptr;
}

TKelmaMessage* TKelmaMessages::FindByType(TKelmaTableType type, int systemIndex) const {
  if (type == kttNone) return nullptr;
  TKelmaMessage* first = nullptr;
  for (TKelmaMessage* message : *this) {
    if (message->TableType != type) continue;
    if (message->SystemIndex == systemIndex) return message;
    if (!first) first = message;
  }
  return first;
}

}  // namespace salvent
