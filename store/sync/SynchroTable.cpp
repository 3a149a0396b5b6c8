#include "store/sync/SynchroTable.h"

#include "store/types/VynSplit.h"

namespace salvent {
namespace {

constexpr TVynAttributes ComputingAttributes{caAutoInc, caCalculated, caDelayedCalc, caDontStore};

TVynColumn* AddColumnLike(TVynTable& table, const TVynColumn& source) {
  const TVynTable* master = source.MasterTable();
  if (!table.Store() || !master || source.IsLookupKey()) return table.Columns().Add(source.Name(), source.DataType());

  const QString masterName =
      master->Store() == table.Store() ? master->Name() : Format("%s:%s", master->Store()->Name(), master->Name());
  if (!source.IsReference()) return table.Columns().Add(source.Name(), masterName, source.MasterField()->Name());
  return table.Columns().Add(source.Name(), masterName, source.SourceField()->Name(), source.MasterField()->Name(),
                             source.TargetField()->Name());
}

void CopyProperties(const TVynColumn& source, TVynColumn& target) {
  target.SetLength(source.Length());
  target.SetPrecision(source.Precision());
  target.SetDisplayLabel(source.DisplayLabel());
  target.SetAttributes(source.Attributes() - ComputingAttributes);
  target.SetDescription(source.Description());
  target.SetFormatter(source.Formatter());
  target.SetRenderer(source.Renderer());
  target.SetVisibility(source.Visibility());
  target.SetDecimals(source.Decimals());
  target.SetDictionary(source.Dictionary());
}

/// The row of `table` whose key is in the columns of the same names of a record of another table.
TVynRecord* FindRow(const TVynRecord* record, const TVynTable& table) {
  const TVynView* primary = table.PrimaryView();
  if (!primary) return nullptr;
  std::vector<const TVynColumn*> key;
  for (const TVynOrderColumn& item : primary->Columns()) {
    key.push_back(record->Table()->Columns().GetName(item.Column->Name()));
  }
  const int row = primary->FindRow(record, key);
  return row < 0 ? nullptr : primary->Records()[row];
}

}  // namespace

TSynchroVynTable::TSynchroVynTable(const QString& name, TVynView* view, const QString& columnList, TVynStore* store)
    : fTable(store ? store->Tables().Add(name) : new TVynTable(name)), fView(view) {
  const QStringList wanted = Split(columnList, u',');
  QStringList keys;
  for (TVynColumn* source : view->Table()->Columns()) {
    if (!source->IsPrimaryKey() && !wanted.isEmpty() && IndexText(source->Name(), wanted) < 0) continue;
    TVynColumn* target = AddColumnLike(*fTable, *source);
    CopyProperties(*source, *target);
    fColumns.push_back({source, target});
    if (source->IsPrimaryKey()) keys.append(source->Name());
  }
  if (!keys.isEmpty()) fTable->SetPrimaryKey(keys.join(u','));

  fLink.SetCall(ctAlways);
  fLink.OnHandle = [this](TVynView*, const TVynEvent& event) { ViewChange(event); };
}

void TSynchroVynTable::Fill() {
  const TVynLoadScope frozen(*fTable);
  fTable->Clear();
  if (!fView) return;
  for (const TVynRecord* source : fView->Records()) UpsertRow(source);
}

void TSynchroVynTable::Run() {
  Stop();
  Fill();
  fLink.SetView(fView);
}

TVynRecord* TSynchroVynTable::FindTargetRow(const TVynRecord* sourceRow) const {
  return FindRow(sourceRow, *fTable);
}

TVynRecord* TSynchroVynTable::FindSourceRow(const TVynRecord* targetRow) const {
  return fView ? FindRow(targetRow, *fView->Table()) : nullptr;
}

void TSynchroVynTable::Calculate(const TVynRecord* source, TVynRecord* target) {
  if (OnCalculate) OnCalculate(source, target);
}

void TSynchroVynTable::Changed() {
  if (OnChange) OnChange();
}

void TSynchroVynTable::CopyRow(const TVynRecord* source, TVynRecord* target) {
  target->SetDecimals(source->Decimals());
  for (const TColumnPair& pair : fColumns) {
    if (pair.Source && pair.Target) target->CopyValueC(pair.Target, source, pair.Source);
  }
  Calculate(source, target);
}

void TSynchroVynTable::UpsertRow(const TVynRecord* source) {
  if (TVynRecord* target = FindTargetRow(source)) return target->Modify([&] { CopyRow(source, target); });
  auto target = fTable->NewRow();
  CopyRow(source, target.get());
  fTable->Records().Add(std::move(target));
}

void TSynchroVynTable::ViewChange(const TVynEvent& event) {
  if (!fTable) return;  // Its store has freed it.
  switch (event.Reason) {
    case evSourceChange:
    case evRecordSignal: return;
    case evFieldsChange: break;
    case evStatusChange:
      if (event.NewRow > 0) return;  // Those changes have come one by one.
      Fill();
      break;
    case evRecordInsert:
    case evRecordUpdate:
      if (event.Origin) UpsertRow(event.Origin);
      break;
    case evRecordDelete:
      if (TVynRecord* target = event.Origin ? FindTargetRow(event.Origin) : nullptr) target->Delete();
      break;
  }
  Changed();
}

}  // namespace salvent
