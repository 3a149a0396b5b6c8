#include "edition/orders/OrderPacketFrame.h"

#include <algorithm>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "market/accounts/DefaultAccount.h"
#include "market/members/UserFirmJunction.h"
#include "market/netting/LiquidationNetting.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {
namespace {

constexpr int MaxClientLength = 12;
constexpr int MaxReferenceLength = 14;
constexpr int MaxJoinedLength = 20;

constexpr TText UserFirmMismatchPktLoad{"UserFirmMismatchPktLoad",
                                        "Order entered by a user different from special firm user"};

bool HasColumn(const TImportColumns& columns, const QString& name) {
  return std::ranges::any_of(
      columns, [&](const TImportColumn& column) { return column.Id.compare(name, Qt::CaseInsensitive) == 0; });
}

void RemoveColumn(std::vector<TVynPointer<TVynColumn>>& columns, const QString& name) {
  std::erase_if(columns, [&](const TVynPointer<TVynColumn>& column) {
    return column && column->Name().compare(name, Qt::CaseInsensitive) == 0;
  });
}

void AddColumn(std::vector<TVynPointer<TVynColumn>>& columns, TVynColumn* column) {
  if (column && std::ranges::none_of(columns, [&](const auto& present) { return present.get() == column; })) {
    columns.emplace_back(column);
  }
}

/// Changes a row: one in the regular state is put into editing for it and posted afterwards.
template <class Change>
void ChangeRow(TVynRecord& row, Change&& change) {
  const bool regular = row.RowState() == TVynRecordState::rsRegular;
  if (regular) row.Edit();
  change();
  if (regular) row.Post();
}

}  // namespace

void SplitBrokerRef(TVynRecord& row, const TVynColumn& clientCode, const TVynColumn& brokerRef) {
  const QString text = row.AsString(&brokerRef);
  const auto slash = text.indexOf(u'/');
  ChangeRow(row, [&] {
    if (slash < 0) {
      row.SetDataC(&clientCode, text.left(MaxClientLength));
      row.SetNullC(&brokerRef);
      return;
    }
    const QString client = text.left(std::min<qsizetype>(slash, MaxClientLength));
    row.SetDataC(&clientCode, client);
    const auto room = std::min<qsizetype>(MaxReferenceLength, MaxJoinedLength - 1 - client.size());
    row.SetDataC(&brokerRef, text.mid(slash + 1, room));
  });
}

void TfrmClientCodeOrderPacket::SetupGrid(TVynTable& table) {
  TfrmBaseOrderPacket::SetupGrid(table);
  fBrokerRefColumn = table.Columns().Find("BROKERREF");
  fClientCodeColumn = table.Columns().Find("CLIENTCODE");
  fCpBrokerRefColumn = table.Columns().Find("CPBROKERREF");
  fCpClientCodeColumn = table.Columns().Find("CPCLIENTCODE");
}

void TfrmClientCodeOrderPacket::BeforeLoading(const TImportColumns& columns) {
  TfrmBaseOrderPacket::BeforeLoading(columns);
  fSplitBrokerRef = fBrokerRefColumn && fClientCodeColumn && !HasColumn(columns, "CLIENTCODE");
  fCpSplitBrokerRef = fCpBrokerRefColumn && fCpClientCodeColumn && !HasColumn(columns, "CPCLIENTCODE");
}

void TfrmClientCodeOrderPacket::RecordLoaded(TVynRecord* row) {
  TfrmBaseOrderPacket::RecordLoaded(row);
  if (fSplitBrokerRef) SplitBrokerRef(*row, *fClientCodeColumn, *fBrokerRefColumn);
  if (fCpSplitBrokerRef) SplitBrokerRef(*row, *fCpClientCodeColumn, *fCpBrokerRefColumn);
}

void TfrmClientCodeOrderPacket::GetParams(TVynParams& params, TVynRecord* row) {
  TfrmBaseOrderPacket::GetParams(params, row);
  for (const TVynColumn* column : {fClientCodeColumn.get(), fCpClientCodeColumn.get()}) {
    if (column && row->GetIsNullC(column)) params.Put(column->Name(), Null);
  }
}

bool TfrmOrderPacket::AccountFromFirm() const {
  const TKelmaIface* market = ParentDialog().Market();
  return !TransName().contains("TRANSFER", Qt::CaseInsensitive) && !(market && market->Options.Has(kmoClientCode));
}

void TfrmOrderPacket::SetupGrid(TVynTable& table) {
  TfrmClientCodeOrderPacket::SetupGrid(table);
  cID = table.Columns().Find("USERFIRMID");
  cTrdAccFirm = table.Columns().Find("TRDACCFIRMID");
  cCcpTradeType = table.Columns().Find("CCPTRADETYPE");
}

void TfrmOrderPacket::SetupColumns(const QStringList& columns) {
  TfrmClientCodeOrderPacket::SetupColumns(columns);
  // The account comes from the firm when it is missing, and a swap order's mode is always the same. A deal settles by
  // its instrument's code unless it names another, and needs no match reference.
  for (const char* name : {"ACCOUNT", "SETTLECODE", "MATCHREF"}) RemoveColumn(NotNullColumns, name);
  if (TransName().contains("SWAP", Qt::CaseInsensitive)) {
    for (const char* name : {"PRICEYIELDENTERTYPE", "MKTLIMIT", "SPLITFLAG"}) RemoveColumn(NotNullColumns, name);
  }
  AddColumn(NotNullColumns, cID.get());
  AddColumn(AllowNullColumns, cTrdAccFirm.get());
  AddColumn(AllowNullColumns, cCcpTradeType.get());
}

void TfrmOrderPacket::InitParams(TVynParams& params) {
  TfrmClientCodeOrderPacket::InitParams(params);
  TLiquidationNetting::UpdateParams(params);
}

void TfrmOrderPacket::PutParams(const TVynParams& params, TVynRecord* row) {
  TfrmClientCodeOrderPacket::PutParams(params, row);
  // A row is sent with the default account of its firm as it is then.
  if (const TVynColumn* account = row->Table()->Columns().Find("ACCOUNT"); account && AccountFromFirm()) {
    row->SetNullC(account);
  }
}

void TfrmOrderPacket::RecordLoaded(TVynRecord* row) {
  TUserFirmJunction* junction = TUserFirmJunction::Instance();
  const bool forMember = cID && IsAdministrator();
  const QString user = forMember ? row->AsString(cID.get()) : QString();
  // A liquidation-netting order is entered in the name of the central counterparty itself, which is no member's user.
  const bool netting = !user.isEmpty() && user == TLiquidationNetting::CentralCounterpartyFirmID;
  if (forMember && !netting && (!junction || junction->GetValidUser(user) != user)) {
    throw EImportLineError(UserFirmMismatchPktLoad());
  }
  if (cTrdAccFirm && row->GetIsNullC(cTrdAccFirm.get())) {
    QString firm = ParentDialog().Manager()->FirmID();
    if (netting) {
      firm = user;
    } else if (forMember) {
      firm = junction->FirmOfUser(user);
    }
    row->SetDataC(cTrdAccFirm.get(), firm);
  }
  if (AccountFromFirm()) {
    if (const TVynColumn* account = row->Table()->Columns().Find("ACCOUNT")) {
      ChangeRow(*row, [&] { row->SetNullC(account); });
    }
    CacheAccount(*row);
  }
  TfrmClientCodeOrderPacket::RecordLoaded(row);
}

bool TfrmOrderPacket::CanExecute(bool selected) {
  if (!cID) return true;
  TVynView* view = Grid->View();
  if (!view) return true;
  const TVynGridBookmarks* marks = selected ? Grid->VynSelection() : nullptr;
  const auto named = [&](const TVynRecord* row) { return !row->GetIsNullC(cID.get()); };
  if (marks && marks->Count() > 0) {
    for (int i = 0; i < marks->Count(); ++i) {
      if (!named(marks->GetItem(i))) return false;
    }
    return true;
  }
  return std::ranges::all_of(view->Records(), named);
}

}  // namespace salvent
