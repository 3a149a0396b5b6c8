// The pages of the restriction lists: how each is loaded for the owner, copied, shown and edited.

#include <QGuiApplication>
#include <QScopedValueRollback>

#include "admin/sma/SMALimitsDialog.h"
#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "engine/model/KelmaMessage.h"
#include "foundation/translation/Texts.h"
#include "platform/Format.h"
#include "store/VynData.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {
namespace {

constexpr TText AllSecurities{"SMALimitAllSecurities", " (all)"};
constexpr TText RecordLimitExceeded{"SMARecordLimitExceeded",
                                    "Restriction count limit reached. Cannot add more restrictions."};
constexpr TText DeleteAllRecords{"SMADeleteAllRecords",
                                 "If you deactivate the list, all entries will be deleted. Turn off the list?"};
constexpr TText LoadFailedText{
    "SMALoadFailed", "The list could not be loaded, so it can be neither changed nor sent until it loads: %s"};
/// A security that the store doesn't know.
constexpr char UnknownSecurity[] = " ???";

/// The widest a column starts, and what its width leaves for the scroll bar.
constexpr int MaxColumnWidth = 190;
constexpr int ScrollBarWidth = 17;

/// The owner's columns, which the editor fills and the grid doesn't show.
const QStringList OwnerColumns = {"USERID", "FIRMID", "SMALIMITSOWNERTYPE"};

}  // namespace

bool TdlgTransSMALimits::UserGroupsAvailable(TLimitElem element) const {
  const TVynTable* table = Store()->Tables().Find(TableName(element));
  return table && table->Columns().Find("FIRMID") && table->Columns().Find("SMALIMITSOWNERTYPE");
}

void TdlgTransSMALimits::SetupTables(bool afterError) {
  for (int index = 0; index < LimitElemCount; ++index) SetupTable(ElementAt(index), afterError);
}

void TdlgTransSMALimits::SetupTable(TLimitElem element, bool afterError) {
  TLimitControls& controls = Controls(element);
  if (!controls.Available || element == smaGeneral) return;
  const QScopedValueRollback changing(fChanging, fChanging + 1);
  if (IsList(element)) controls.HasAccessListTmp = controls.OnOff->isChecked();
  if (!afterError) {
    if (IsList(element)) controls.HasAccessList = controls.OnOff->isChecked();
    controls.OnOff->setEnabled(false);
    controls.OnOff->setChecked(false);
  }

  TVynTable* table = Store()->Tables().Find(TableName(element));
  TVynParams params;
  TTableHandle handle = 0;
  const int number = ++controls.LoadNumber;
  if (const QString owner = CurrentLimitOwnerID(); !owner.isEmpty()) {
    params.Put("FIRMID", fCurrentFirmID);
    params.Put("SMALIMITSOWNERTYPE", fLimitOwner == loGroup ? "G" : "U");
    params.Put("USERID", owner);
    if (IsList(element)) params.Put("UACCESSLISTTYPE", controls.WhiteList->isChecked() ? "W" : "B");
    if (fLoadingCount++ == 0) QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    handle = Manager()->LoadTable(TableName(element), params, true,
                                  {this, [this, element, number, afterError](
                                             TKelmaJob& job) { LimitTableLoaded(element, number, afterError, job); }},
                                  tltReload, afterError ? 1 : 0);
    // Without a connection the load never answers.
    if (handle == 0 && Manager()->State() != kcsConnected && --fLoadingCount == 0)
      QGuiApplication::restoreOverrideCursor();
    // Deleted restrictions are never shown; the exchange is asked for them all the same.
    if (!IsList(element)) params.Add("USERLIMITSTATUS", "D").SetRelation(prNE);
  }
  if (afterError) return;

  controls.Release();
  controls.SourceFilter = std::make_unique<TParamsFilter>(table);
  controls.SourceFilter->Setup(params);
  const TParamsFilter* filter = controls.SourceFilter.get();
  controls.SourceView = table->Select({}, {}, [filter](TVynView*, TVynRecord* row, bool& accept) {
    accept = accept && filter->Active() && filter->Match(row);
  });
  controls.SourceView->SetInfo(handle);
  controls.TargetTable =
      std::make_unique<TSynchroVynTable>('$' + TableName(element) + '$', controls.SourceView.get(), QString(), Store());
  controls.TargetTable->Run();
  controls.Grid->Columns().Clear();
  controls.Grid->SetView(controls.TargetTable->Table()->GetDefaultView());
  SetupColumns(element);
  controls.Editor->MaxRecordsMessage = RecordLimitExceeded();
  controls.Editor->SetGrid(controls.Grid);
  UpdateRestrictionCount(element);
  UpdateControls(element);
}

void TdlgTransSMALimits::SetupColumns(TLimitElem element) {
  TLimitControls& controls = Controls(element);
  const TKelmaMessage* transaction = Manager()->FindTransaction(TransactionName(element));
  const TVynGridColumns columns = controls.Grid->Columns();
  const int charWidth = (fontMetrics().horizontalAdvance("Wg1") + 2) / 3;
  for (TVynGridColumn* column : columns.Items()) {
    const TVynColumn* stored = column->Binding();
    if (!stored) continue;
    const QString name = stored->Name();
    // The owner is the dialog's, and a restriction's status follows its list's switch.
    const bool owner = OwnerColumns.contains(name) || name == "SMALIMITSOWNERTYPE.TEXT";
    if (owner || name == "USERLIMITSTATUS.TEXT") column->SetVisible(false);
    // Wide enough for the column's values and its caption.
    const int width = std::max(std::max(stored->Length() + 1, 4) * charWidth + ScrollBarWidth, column->OptimalWidth(0));
    column->SetWidth(std::min(width, MaxColumnWidth));
    const QString field = stored->SourceField() ? stored->SourceField()->Name() : name;
    if (name == "USERLIMITSTATUS") column->SetOptions(column->Options() + tcoReadOnly);
    if (transaction && !transaction->Input.Find(field)) {
      column->SetOptions(column->Options() + tcoReadOnly);
      controls.ReadOnlyCols.emplace_back(const_cast<TVynColumn*>(stored));
    }
  }
}

void TdlgTransSMALimits::LimitTableLoaded(TLimitElem element, int loadNumber, bool afterError, const TKelmaJob& job) {
  if (fLoadingCount > 0 && --fLoadingCount == 0) QGuiApplication::restoreOverrideCursor();
  TLimitControls& controls = Controls(element);
  // An answer for an owner who is no longer shown.
  if (loadNumber != controls.LoadNumber || !controls.TargetTable) return;
  const QScopedValueRollback changing(fChanging, fChanging + 1);
  // A list that failed to load is not what the exchange holds: sending it, a black or white list above all, would
  // overwrite the exchange's.
  controls.LoadFailed = !job.Success;
  controls.LoadError->setText(job.Success ? QString() : LoadFailedText(job.ErrorMsg.trimmed()));
  controls.LoadError->setVisible(!job.Success);
  if (!job.Success) {
    controls.OnOff->setEnabled(false);
    UpdateControls(element);
    return;
  }
  if (!afterError && controls.Grid->RowCount() > 0) controls.Grid->FocusRow(0);
  controls.OnOff->setChecked(IsList(element) ? controls.HasAccessListTmp : HasActiveRecords(element));
  controls.OnOff->setEnabled(!controls.ReadOnly);
  UpdateControls(element);
}

bool TdlgTransSMALimits::HasActiveRecords(TLimitElem element) const {
  const TLimitControls& controls = Controls(element);
  if (!controls.TargetTable) return false;
  const TVynTable* table = controls.TargetTable->Table();
  const TVynColumn* status = table->Columns().Find("USERLIMITSTATUS");
  return status && std::ranges::any_of(table->Records(),
                                       [status](const TVynRecord* row) { return row->AsString(status) == "A"; });
}

void TdlgTransSMALimits::UpdateRestrictionCount(TLimitElem element) {
  QCheckBox* check = Controls(element).OnOff;
  QString caption = check->text();
  if (caption.contains(Format("/%d)", RecordLimit))) caption = caption.left(caption.lastIndexOf('('));
  check->setText(caption.trimmed() + Format(" (%d/%d)", Controls(element).Grid->RowCount(), RecordLimit));
}

void TdlgTransSMALimits::LimitsOnClick(TLimitElem element) {
  if (CheckCanSuspend(element)) UpdateControls(element);
}

bool TdlgTransSMALimits::CheckCanSuspend(TLimitElem element) {
  TLimitControls& controls = Controls(element);
  if (fChanging > 0 || !IsList(element) || controls.OnOff->isChecked() || controls.Grid->RowCount() == 0) return true;
  if (MessageDlg(this, DeleteAllRecords(), mtWarning, {mrYes, mrNo}) == mrYes) {
    controls.TargetTable->Stop();
    controls.TargetTable->Table()->Clear();
    controls.WhiteList->setChecked(true);
    return true;
  }
  const QScopedValueRollback changing(fChanging, fChanging + 1);
  controls.OnOff->setChecked(true);
  return false;
}

void TdlgTransSMALimits::UpdateControls(TLimitElem element) {
  if (element == smaGeneral) return;
  TLimitControls& controls = Controls(element);
  UpdateImageIndex(element);
  const bool on = controls.OnOff->isChecked() && !controls.LoadFailed;
  controls.Editor->setEnabled(on && !controls.ReadOnly);
  controls.Grid->setEnabled(on);
  for (QRadioButton* button : {controls.BlackList, controls.WhiteList}) {
    if (button) button->setEnabled(on && !controls.ReadOnly);
  }
  if (fChanging > 0 || !controls.TargetTable) return;
  TVynTable* local = controls.TargetTable->Table();
  // Switching an empty limit table on or off changes nothing.
  if (!IsList(element) && local->Records().Count() == 0) return;
  Changed(element);
  controls.TargetTable->Stop();
  const TVynColumn* status = local->Columns().Find("USERLIMITSTATUS");
  if (IsList(element) || !status) return;
  // Switching a limit table off suspends all its restrictions, switching it on activates them.
  const std::vector<TVynRecord*> rows(local->Records().begin(), local->Records().end());
  for (TVynRecord* row : rows) row->Modify([&] { row->SetDataC(status, on ? "A" : "S"); });
}

void TdlgTransSMALimits::GridEditUpsertRow(TLimitElem element, TVynRecord* row) {
  const TVynColumnList& columns = row->Table()->Columns();
  if (UserGroupsAvailable(element)) row->SetDataN("SMALIMITSOWNERTYPE", fLimitOwner == loGroup ? "G" : "U");
  if (columns.Find("FIRMID")) row->SetDataN("FIRMID", fCurrentFirmID);
  row->SetDataN("USERID", CurrentLimitOwnerID());
  // A new or changed restriction is active.
  if (columns.Find("USERLIMITSTATUS")) row->SetDataN("USERLIMITSTATUS", "A");
}

void TdlgTransSMALimits::GridEditBeforeEditRow(TLimitElem element, TVynRecord* row) {
  row->SetRowFlags(row->RowFlags() + rfHighlight);
  // Refreshes of the exchange's rows would overwrite the edits from now on.
  Controls(element).TargetTable->Stop();
  Changed(element);
}

void TdlgTransSMALimits::AcceptLookup(const TVynView*, const TVynRecord* row, bool& accept) const {
  if (!accept || !row || fCurrentFirmID.isEmpty()) return;
  const QString table = row->Table()->Name();
  if (table == "TRDACC" && fTrdAccFilter && fTrdAccFilter->Active()) accept = fTrdAccFilter->Match(row);
  if (table == "CLIENTCODES" && fClientFilter && fClientFilter->Active()) accept = fClientFilter->Match(row);
}

void TdlgTransSMALimits::GridGetText(TVynGridColumn* column, TVynRecord* row, QString& text) const {
  if (!text.isEmpty() || !row || column->Mapping() != "SECCODE.TEXT") return;
  text = row->AsString("SECCODE").isEmpty() ? AllSecurities() : QString(UnknownSecurity);
}

}  // namespace salvent
