#include "plugins/rfs/RfsAdminDialogs.h"

#include "engine/UlmarManager.h"
#include "engine/jobs/MessageJobs.h"
#include "foundation/utils/Dates.h"
#include "platform/DateTime.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/toolkit/forms/ClassRegistry.h"
#include "ui/transactions/framework/TransDialogClass.h"

namespace salvent {

TfrmRFSTransElemLookup::TfrmRFSTransElemLookup(QWidget* owner) : TfrmBaseTransElem(owner) {
  lcList->SetStyle(lcsDropDownList);
  lcList->SetSortable(true);
  lcList->AutoDropDownCount = true;
  lcList->SetKeyField("ID");
  lcList->SetListFields("NAME;ID");
  Text->setBuddy(lcList);
  SetLayout(Field(Text, Width(lcList, 30)));
  WhenChanged({lcList}, [this] { ReportChange(lcList); });
}

void TfrmRFSTransElemLookup::Setup(const QString& table, const QString& keyField, const QString& listFields,
                                   const QString& paramName, TRequireValue require) {
  lcList->SetKeyField(keyField);
  lcList->SetListFields(listFields);
  fParamName = paramName;
  RequireValue = require;
  SetTableName(table);
}

void TfrmRFSTransElemLookup::SetTableName(const QString& name) {
  if (name == fTableName) return;
  fTableName = name;
  const TVynStore* store = Dialog()->Store();
  fTable = store ? store->Tables().Find(name) : nullptr;
  if (Dialog()->ControlsInitialized()) PopulateLookup();
}

void TfrmRFSTransElemLookup::AcceptRow(TVynView* view, TVynRecord* row, bool& accept) {
  if (OnLookupAccept) {
    OnLookupAccept(view, row, accept);
  } else {
    accept = true;
  }
}

void TfrmRFSTransElemLookup::PopulateLookup() {
  if (!fTable) return;
  // Enumerations are built by the session itself; the engine's tables come from its system.
  if (!fTable->Name().startsWith("ENUM_", Qt::CaseInsensitive)) {
    Dialog()->Manager()->LoadTable(fTable->Store()->Name() + ":" + fTable->Name());
  }
  const QStringList fields = lcList->ListFields().split(';');
  const QString order = fields.value(0);
  lcList->SetListSource(fTable->Select(
      order, {}, [this](TVynView* view, TVynRecord* row, bool& accept) { AcceptRow(view, row, accept); }));
  fPopulated = true;
}

void TfrmRFSTransElemLookup::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  PopulateLookup();
}

void TfrmRFSTransElemLookup::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcList);
}

void TfrmRFSTransElemLookup::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  const TVynParam* param = params.Find(fParamName);
  lcList->SetKeyValue(param ? param->Value() : Variant(Null));
}

void TfrmRFSTransElemLookup::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (HasRow()) params.Put(fParamName, lcList->KeyValue());
}

bool TfrmRFSTransElemLookup::InputAccepted() const {
  return TfrmBaseTransElem::InputAccepted() && (RequireValue == rvAny || HasRow());
}

TdlgRfsTimeSet::TdlgRfsTimeSet(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("New RFS Time Event");
  Ok->setText("OK");
  Cancel->setText("Close");
  dtTime->setDisplayFormat("HH:mm:ss");
  EventTime->setBuddy(dtTime);
  frmBoard->Label()->setText("Board:");
  frmSec->Label()->setText("Security:");
  frmEvent->Label()->setText("Event:");
  // An event that waits for a confirmation is set by the exchange's own console, never from here.
  TPlus5->setFocusPolicy(Qt::NoFocus);
  TPlus5->hide();
  InstallLayout(pnTime, salvent::Row{dtTime, TPlus5, Stretch()}, 0);
  SetContent(Column{frmBoard, frmSec, frmEvent, Field(EventTime, pnTime)});
}

void TdlgRfsTimeSet::FormCreate() {
  frmBoard->Setup("BOARDS", "BOARDID", "BOARDNAME;BOARDID", "BOARDID", rvAny);
  frmSec->Setup("SECUNIQ", "SECCODE", "SHORTNAME;SECCODE", "SECCODE", rvAny);
  frmEvent->Setup("ENUM_RFSEVENTTYPE", "ID", "TEXT;ID", "EVENTTYPE", rvNotNull);
  TdlgBaseTE::FormCreate();
  TransactionName = DefaultTransName();
  CloseOnSuccess = false;
}

void TdlgRfsTimeSet::DisplayParams(TVynParams& params) {
  const TVynParam* time = params.Find("TIME");
  dtTime->setTime(ToQTime(time && VarAssigned(time->Value()) ? time->Value().ToDouble()
                                                             : RoundTimeToMinutes(Manager()->SystemDateTime())));
  TdlgBaseTE::DisplayParams(params);
}

void TdlgRfsTimeSet::GatherParams(TVynParams& params) {
  if (TPlus5->isChecked()) {
    params.Add("TIME", QString("C"));
  } else {
    params.Put("TIME", ToDateTime({}, dtTime->time()));
  }
  TdlgBaseTE::GatherParams(params);
}

bool TdlgRfsTimeSet::InputAccepted() const {
  return TdlgBaseTE::InputAccepted() && (frmBoard->HasRow() || frmSec->HasRow());
}

void TdlgRfsPermsBase::SetUpFrames(TfrmRFSTransElemLookup* owner, const QString& ownerTable, const QString& ownerList,
                                   TfrmRFSTransElemLookup* security, TfrmRFSTransElemLookup* access,
                                   const QString& permsTable) {
  fOwnerKey = ownerList.section(';', -1);
  fPermsTable = permsTable;
  owner->Setup(ownerTable, fOwnerKey, ownerList, fOwnerKey, rvNotNull);
  security->Setup("SECUNIQ", "SECCODE", "SHORTNAME;SECCODE", "SECCODE", rvAny);
  access->Setup("ENUM_RFSPERM", "ID", "TEXT", "ACCESS", rvNotNull);
}

void TdlgRfsPermsBase::OnTransactionExecuted(TKelmaJob& job) {
  if (job.Success) {
    const TVynParams* sent = job.As<TKelmaParamedJob>().Params();
    TVynParams params;
    if (sent) params.Add(fOwnerKey, sent->Get(fOwnerKey));
    Manager()->LoadTable(Store()->Name() + ":" + fPermsTable, params, false, {}, tltReload);
  }
  TdlgBaseTE::OnTransactionExecuted(job);
}

TdlgFirmPerms::TdlgFirmPerms(const TTransDialogArgs& args) : TdlgRfsPermsBase(args) {
  SetCaption("Change Firm Permissions");
  Ok->setText("OK");
  Cancel->setText("Close");
  frmFirm->Label()->setText("Firm:");
  frmSec->Label()->setText("Security:");
  frmAccess->Label()->setText("Access:");
  SetContent(Column{frmFirm, frmSec, frmAccess});
}

void TdlgFirmPerms::FormCreate() {
  SetUpFrames(frmFirm, "FIRMS", "FIRMNAME;FIRMID", frmSec, frmAccess, "FIRM_PERMS");
  TdlgRfsPermsBase::FormCreate();
  TransactionName = DefaultTransName();
  CloseOnSuccess = false;
}

TdlgUserPerms::TdlgUserPerms(const TTransDialogArgs& args) : TdlgRfsPermsBase(args) {
  SetCaption("Change RFS User Permissions");
  Ok->setText("OK");
  Cancel->setText("Close");
  frmUser->Label()->setText("User:");
  frmSec->Label()->setText("Security:");
  frmAccess->Label()->setText("Access:");
  SetContent(Column{frmUser, frmSec, frmAccess});
}

void TdlgUserPerms::FormCreate() {
  SetUpFrames(frmUser, "USERS", "USERNAME;USERID", frmSec, frmAccess, "USER_PERMS");
  TdlgRfsPermsBase::FormCreate();
  TransactionName = DefaultTransName();
  CloseOnSuccess = false;
}

void RegisterRfsAdminDialogs() {
  RegisterClasses<TdlgRfsTimeSet, TdlgFirmPerms, TdlgUserPerms>();
}

}  // namespace salvent
