#include "ui/transactions/dialogs/IpAddrDialog.h"

#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "foundation/utils/Utils.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/dialogs/IpAddrRangeDialog.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

/// The gateway passes a change on to the trading system with a delay.
constexpr int GatewayDelay = 1000;

QString VarToIp(const Variant& value) {
  const QString text = VarToStr(value).trimmed();
  return text.isEmpty() ? "0.0.0.0" : text;
}

}  // namespace

TdlgIpAddr::TdlgIpAddr(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Firm Network Addresses|User Network Addresses");
  Ok->hide();
  Cancel->setText("Close");
  SetDefaultButton(Cancel);
  IpAddr->SetOptions({tgoColLines, tgoRowLines, tgoRowHilight, tgoColRibbon});
  GWDelayTimer->setSingleShot(true);
  GWDelayTimer->setInterval(GatewayDelay);
  SetBoldValues({edId});
  SetLayout(Column{Field(Id, edId), PermAddr,
                   Grow(salvent::Row{Grow(MinSize(IpAddr, 72, 14)), Column{btAdd, btModify, btDelete, Stretch()}}),
                   Buttons{Stretch(), Cancel}});
  WhenClicked(btAdd, [this] { EditAddress(false); });
  WhenClicked(btModify, [this] { EditAddress(true); });
  WhenClicked(btDelete, &TdlgIpAddr::DeleteClick);
  On(IpAddr, &TVynGrid::OnDblClick, [this] {
    if (btModify->isEnabled()) btModify->click();
  });
  // The list is read again whole: a range deleted or changed is no longer among the rows that come.
  On(GWDelayTimer, &QTimer::timeout, [this] {
    Addresses()->Clear();
    UpdateIpAddr();
  });
}

void TdlgIpAddr::FormCreate() {
  TdlgBaseTE::FormCreate();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
}

TVynTable* TdlgIpAddr::Addresses() const {
  return Store()->Tables().GetTable(fUserIdMode ? "USER_IPADDR" : "FIRM_IPADDR");
}

void TdlgIpAddr::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  const TVynParam* id = params.Find("FIRMID");
  if (!id) {
    fUserIdMode = true;
    id = params.Find("USERID");
  }
  if (!id) throw Exception("ID not specified!");
  fId = VarToStr(id->Value());
  edId->setText(fUserIdMode ? UserShownName(*Store(), fId) : FirmShownName(*Store(), fId));
  SetCaption(ExtractStrHalf(Caption(), fUserIdMode));
  Id->setText(ExtractStrHalf(Id->text(), fUserIdMode));
  TVynTable* addresses = Addresses();
  addresses->Clear();
  cExternalIp = addresses->Columns().Find("EXTIPFLAG");
  IpAddr->SetView(addresses->GetDefaultView());
  UpdateIpAddr();
}

void TdlgIpAddr::UpdateIpAddr() {
  const TVynParams owner{{fUserIdMode ? "USERID" : "FIRMID", fId}};
  Manager()->LoadTable(Addresses()->Name(), owner, false, {}, tltInfoRequest);
}

void TdlgIpAddr::UpdateActions() {
  TdlgBaseTE::UpdateActions();
  btAdd->setEnabled(!Executing());
  btModify->setEnabled(!Executing() && IpAddr->FocusedRow());
  btDelete->setEnabled(!Executing() && IpAddr->FocusedRow());
}

TVynParams TdlgIpAddr::Target(QChar action) const {
  return {{"USERFIRMID", fId}, {"USERORFIRM", fUserIdMode ? "U" : "F"}, {"ACTION", QString(action)}};
}

void TdlgIpAddr::EditAddress(bool modify) {
  const TVynRecord* row = modify ? IpAddr->FocusedRow() : nullptr;
  if (modify && !row) return;
  const auto range = CreateOwned<TdlgIpAddrRange>(this);
  range->SetModify(modify);
  range->ExternalIP->setVisible(cExternalIp);
  TVynParams params = Target(modify ? u'M' : u'A');
  if (row) {
    params.Put("OLDIPFROM", VarToIp(row->GetDataN("IPFROM")));
    params.Put("OLDIPTO", VarToIp(row->GetDataN("IPTO")));
    range->edFrom->setText(VarToIp(row->GetDataN("IPFROM")));
    range->edTo->setText(VarToIp(row->GetDataN("IPTO")));
    if (cExternalIp) range->ExternalIP->setChecked(row->AsChar(cExternalIp.get()) == u'Y');
    range->ExternalIP->setEnabled(false);
  }
  if (range->ShowModal() != mrOk) return;
  params.Put("NEWIPFROM", range->From());
  params.Put("NEWIPTO", range->To());
  if (cExternalIp) params.Put("EXTIPFLAG", range->ExternalIP->isChecked() ? "Y" : "N");
  Execute(TransactionName, params, true);
}

void TdlgIpAddr::DeleteClick() {
  const TVynRecord* row = IpAddr->FocusedRow();
  if (!row) return;
  TVynParams params = Target(u'D');
  params.Put("OLDIPFROM", VarToIp(row->GetDataN("IPFROM")));
  params.Put("OLDIPTO", VarToIp(row->GetDataN("IPTO")));
  if (cExternalIp) params.Put("EXTIPFLAG", row->GetDataC(cExternalIp.get()));
  Execute(TransactionName, params, true);
}

/// Only a deletion asks, and it names the range and whose it is.
bool TdlgIpAddr::Confirm(const TVynParams& params) {
  if (VarToStr(params.Get("ACTION")) != "D") return true;
  if (ConfirmMessage.isEmpty()) return TdlgBaseTE::Confirm({});
  const QString prompt = Format("%s %s - %s, %s", ConfirmMessage, VarToStr(params.Get("OLDIPFROM")),
                                VarToStr(params.Get("OLDIPTO")), edId->text());
  return DoConfirmTransaction(prompt, TransactionName, {}, GetConfirmFlags());
}

void TdlgIpAddr::OnTransactionExecuted(TKelmaJob& job) {
  if (job.Success) GWDelayTimer->start();
  TdlgBaseTE::OnTransactionExecuted(job);
}

}  // namespace salvent
