// The changes of the restrictions: which rows differ from what was loaded, the transactions that carry them, and what
// the editor does once they have been sent.

#include <QPointer>
#include <QScopedValueRollback>

#include "admin/sma/SMALimitsDialog.h"
#include "engine/jobs/MessageJobs.h"
#include "platform/Text.h"
#include "store/VynData.h"

namespace salvent {
namespace {

/// Not a field of any transaction: it names the row that a parameter set was made from.
constexpr char RowPtr[] = "$ROWPTR$";

quintptr RowPtrOf(const TVynParams& params) {
  const Variant identity = params.Get(RowPtr);
  return identity.IsNull() || identity.IsEmpty() ? 0 : static_cast<quintptr>(identity.ToInt64());
}

bool IsLookup(const TVynColumn* column) {
  return column->SourceField() != nullptr;
}

}  // namespace

void TdlgTransSMALimits::CommonParams(TVynParams& params) const {
  params.Put("FIRMID", fCurrentFirmID);
  params.Put("SMALIMITSOWNERTYPE", fLimitOwner == loGroup ? "G" : "U");
  params.Put("USERID", CurrentLimitOwnerID());
}

void TdlgTransSMALimits::SaveChanges() {
  if (PointAtRefusal()) return;
  std::vector<TTransaction> chain;
  fSent.clear();
  const auto append = [&](TLimitElem element, std::vector<TVynParams> sets) {
    for (TVynParams& params : sets) {
      fSent.push_back({element, TransactionName(element), RowPtrOf(params)});
      chain.push_back({TransactionName(element), std::move(params)});
    }
  };
  if (fChanges.Has(smaGeneral)) append(smaGeneral, {CreateGeneralParams()});
  for (int index = 1; index < LimitElemCount; ++index) {
    const TLimitElem element = ElementAt(index);
    const TLimitControls& controls = Controls(element);
    if (!fChanges.Has(element) || !controls.Available || controls.LoadFailed) continue;
    append(element, IsList(element) ? CreateBWList(element) : CreateChangeList(element));
  }
  // An apply always sends something.
  if (chain.empty()) append(smaGeneral, {CreateGeneralParams()});
  MultiExecute(std::move(chain), 0, true);
  UpdateControls();
}

TVynParams TdlgTransSMALimits::CreateGeneralParams() const {
  TVynParams params;
  CommonParams(params);
  params.Put("RESTRICTIONON", RestrictionOn->isChecked() ? "Y" : "N");
  if (neTransRateLimit->Valid() && !neTransRateLimit->IsZero()) params.Put("TRATELIMIT", neTransRateLimit->AsInteger());
  return params;
}

TVynParams TdlgTransSMALimits::CreateRecord(const TVynRecord* row) const {
  TVynParams params;
  params.Put(RowPtr, static_cast<std::int64_t>(reinterpret_cast<quintptr>(row)));
  for (const TVynColumn* column : row->Table()->Columns()) {
    if (!IsLookup(column)) params.Put(column->Name(), row->GetDataC(column));
  }
  return params;
}

bool TdlgTransSMALimits::SameRecords(TLimitElem element, const TVynRecord* local, const TVynRecord* loaded) const {
  const auto& readOnly = Controls(element).ReadOnlyCols;
  for (const TVynColumn* column : local->Table()->Columns()) {
    if (IsLookup(column) || std::ranges::find(readOnly, column, &TVynPointer<TVynColumn>::get) != readOnly.end())
      continue;
    const TVynColumn* other = loaded->Table()->Columns().Find(column->Name());
    if (other && !VarEqual(local->GetDataC(column), loaded->GetDataC(other))) return false;
  }
  return true;
}

std::vector<TVynParams> TdlgTransSMALimits::CreateChangeList(TLimitElem element) const {
  std::vector<TVynParams> list;
  const TLimitControls& controls = Controls(element);
  if (!controls.TargetTable || !controls.SourceView) return list;
  for (const TVynRecord* loaded : controls.SourceView->Records()) {
    if (controls.TargetTable->FindTargetRow(loaded)) continue;
    TVynParams deletion = CreateRecord(loaded);
    deletion.Put("USERLIMITSTATUS", "D");
    list.push_back(std::move(deletion));
  }
  for (const TVynRecord* local : controls.TargetTable->Table()->GetDefaultView()->Records()) {
    const TVynRecord* loaded = controls.TargetTable->FindSourceRow(local);
    if (!loaded || !SameRecords(element, local, loaded)) list.push_back(CreateRecord(local));
  }
  return list;
}

std::vector<TVynParams> TdlgTransSMALimits::CreateBWList(TLimitElem element) const {
  const TLimitControls& controls = Controls(element);
  QString mode = "D";
  if (controls.OnOff->isChecked() && controls.BlackList->isChecked()) mode = "B";
  if (controls.OnOff->isChecked() && controls.WhiteList->isChecked()) mode = "W";
  // Switching off a list that was off sends nothing.
  if (!controls.HasAccessList && mode == "D") return {};
  TVynParams params;
  CommonParams(params);
  params.Put("SETMODE", mode);
  if (mode != "D" && controls.TargetTable) {
    // The whole list, one value list for each column.
    for (const TVynRecord* row : controls.TargetTable->Table()->GetDefaultView()->Records()) {
      for (const TVynColumn* column : row->Table()->Columns()) {
        if (IsLookup(column) || IndexText(column->Name(), {"USERID", "SMALIMITSOWNERTYPE", "FIRMID"}) >= 0) continue;
        params.Need(column->Name()).AddItem(row->GetDataC(column));
      }
    }
  }
  return {params};
}

void TdlgTransSMALimits::OnTransactionExecuted(TKelmaJob& job) {
  const auto* executed = dynamic_cast<const TKelmaExecuteJob*>(&job);
  const TVynParams* params = executed ? executed->Params() : nullptr;
  // Where the chain stopped: the failed transaction; those before it are stored.
  auto failed = fSent.end();
  if (!job.Success && executed) {
    failed = std::ranges::find_if(fSent, [&](const TSentRow& sent) {
      return sent.transaction == executed->MessageName && sent.rowPtr == (params ? RowPtrOf(*params) : 0);
    });
    if (failed == fSent.end()) failed = std::ranges::find(fSent, executed->MessageName, &TSentRow::transaction);
  }
  // A failure that names none of the chain's transactions keeps every edit.
  const bool known = job.Success || failed != fSent.end();
  for (int index = 0; known && index < LimitElemCount; ++index) {
    const TLimitElem element = ElementAt(index);
    if (failed != fSent.end() && failed->element == element) {
      SelectPage(element);
      SetupTable(element, true);
      TLimitControls& controls = Controls(element);
      if (!controls.TargetTable) break;
      const QScopedValueRollback changing(fChanging, fChanging + 1);
      // Only the rows whose own transactions went through are stored; every other edit stays marked.
      const TVynView* view = controls.TargetTable->Table()->GetDefaultView();
      for (int row = 0; row < view->Records().Count(); ++row) {
        TVynRecord* local = view->Records()[row];
        const quintptr identity = reinterpret_cast<quintptr>(local);
        if (identity == failed->rowPtr) {
          controls.Grid->FocusRow(row);
          controls.Grid->setFocus();
        }
        const bool stored = std::any_of(fSent.begin(), failed, [&](const TSentRow& sent) {
          return sent.element == element && sent.rowPtr == identity;
        });
        if (stored) local->SetRowFlags({});
      }
      break;
    }
    fChanges -= element;
    SetupTable(element, false);
  }
  fSent.clear();
  const QPointer<TdlgTransSMALimits> alive = this;
  TdlgBaseTE::OnTransactionExecuted(job);
  if (alive && !IsDestroying()) UpdateControls();
}

}  // namespace salvent
