#include "ui/transactions/frames/TransElemTrdAccGroupFrame.h"

#include <QScopedValueRollback>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/TEProfile.h"
#include "settings/valuesets/ValueSets.h"
#include "store/VynData.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr int ClientCodeLength = 12;
constexpr int GkoClientCodeLength = 5;
/// The longest reference, and that of the client code, slash and reference that it packs.
constexpr int ReferenceLength = 20;
constexpr int PackedLength = 19;
constexpr int PackedReferenceLimit = 14;
/// The account types of the firm's own trading.
constexpr QStringView OwnTrdAccTypes = u"CMR";

}  // namespace

TfrmTransElemTrdAccGroup::TfrmTransElemTrdAccGroup(QWidget* owner) : TfrmTransElemTrdAcc(owner) {
  lcClient->SetStyle(lcsDropDown);
  lcClient->SetKeyField("CLIENTCODE");
  lcClient->SetListFields("CLIENTCODE;DETAILS");
  TTextLimit::Set(lcClient, ClientCodeLength);
  lcClient->AutoDropDownCount = true;
  lcBrokerRef->SetStyle(lcsDropDown);
  lcBrokerRef->SetKeyField("REFERENCE");
  lcBrokerRef->SetListFields("REFERENCE");
  TTextLimit::Set(lcBrokerRef, PackedReferenceLimit);
  lcBrokerRef->AutoDropDownCount = true;
  lcBrokerRef->SetColumnsHeader(false);
  LayOut({Field(Client, Width(lcClient, 20)), Field(Ref, Width(lcBrokerRef, 20))});

  WhenChanged({lcClient}, &TfrmTransElemTrdAccGroup::ClientChanged);
  On(lcTrdAcc, &TVynLookupCombo::OnCloseUp, [this] { ResetGkoClientCode(); });
  On(lcTrdAcc, &TVynLookupCombo::OnDblClick, [this] { ReinitGkoClientCode(); });
  On(lcClient, &TVynLookupCombo::OnDblClick, [this] {
    if (fClientSet) Dialog()->EditValueSet(fClientSet);
  });
  On(lcBrokerRef, &TVynLookupCombo::OnDblClick, [this] {
    if (TValueSets* sets = Dialog()->ValueSets()) Dialog()->EditValueSet(sets->GetSet(vstBrokerRefs));
  });
}

TTrdAccLinkingMode TfrmTransElemTrdAccGroup::BrokerRefsDefined() const {
  if (fBrokerRefTable && !fBrokerRefTable->Records().IsEmpty() && TdlgBaseTE::ValueSetsUsed()) return lmFile;
  if (fTrdAccClientCodeTable && !fTrdAccClientCodeTable->Records().IsEmpty()) return lmTE;
  if (Dialog()->GetMarketType() == mktGko) return lmGKO;
  return lmNone;
}

void TfrmTransElemTrdAccGroup::InitializeColors() {
  TfrmTransElemTrdAcc::InitializeColors();
  UpdateBrokerrefLength();
}

void TfrmTransElemTrdAccGroup::InitializeControls() {
  TfrmTransElemTrdAcc::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  TUlmarManager& manager = *dialog->Manager();
  const TVynStore& store = *dialog->Store();
  fUniqueClients.clear();
  if (!IsAdministrator()) manager.LoadTableAndRefresh("CLIENTCODES");
  fTrdAccIdColumn = NeedColumn(fTrdAccTable, "TRDACCID");
  fTrdAccTypeColumn = FindColumn(fTrdAccTable, "TRDACCTYPE");
  fDedicatedClientCode = dialog->TransactionName.isEmpty()
                             ? dialog->Market() && dialog->Market()->Options.Has(kmoClientCode)
                             : dialog->HasTransactionField("CLIENTCODE");
  UpdateBrokerrefLength();

  fBrokerRefTable = NeedTable(store, "SYS_BROKERREFS");
  fBrokerRefBoardColumn = NeedColumn(fBrokerRefTable, "SECBOARD");
  fBrokerRefAccountColumn = NeedColumn(fBrokerRefTable, "ACCOUNT");
  fBrokerRefFilter = std::make_unique<TParamsFilter>(fBrokerRefTable);
  lcBrokerRef->SetListSource(fBrokerRefTable->Select(
      "REFERENCE", {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && BrokerRefFilter(row); }));

  fTrdAccClientCodeTable = store.Tables().Find("TRDACC_CLIENTCODE");
  if (fTrdAccClientCodeTable) {
    fTrdAccClientCodeAccountColumn = NeedColumn(fTrdAccClientCodeTable, "ACCOUNT");
    // Its rows decide the linking mode, which follows them once they arrive. The lists are rebuilt for it, but keep
    // what the dialog was given or the user typed: only the user's own changes clear what a list no longer holds.
    manager.LoadTable("TRDACC_CLIENTCODE", {}, false, {this, [this](TKelmaJob&) { LinksArrived(); }});
  }
  if (TValueSets* sets = dialog->ValueSets()) fClientSet = sets->GetSet(vstClientCodes);
  InitClientCodes();
}

void TfrmTransElemTrdAccGroup::LinksArrived() {
  if (!lcClient->ListSource()) return;
  const TTrdAccLinkingMode former = fBrokerRefsDefined;
  InitClientCodes();
  // The account's only reference, which a dialog opened once the links were in has picked as the account was chosen.
  if (fBrokerRefsDefined != former && lcBrokerRef->Text().isEmpty()) RefreshReferences();
}

void TfrmTransElemTrdAccGroup::FinalizeControls() {
  TfrmTransElemTrdAcc::FinalizeControls();
  FreeVynLookup(lcClient);
  FreeVynLookup(lcBrokerRef);
  fBrokerRefFilter.reset();
  fClientFirmIdFilter.reset();
  fUniqueClients.clear();
}

void TfrmTransElemTrdAccGroup::InitClientCodes() {
  const TTrdAccLinkingMode mode = BrokerRefsDefined();
  if (lcClient->ListSource() && mode == fBrokerRefsDefined) return;
  const QScopedValueRollback refreshing(fClientCodeRefreshing, true);
  const Variant client = lcClient->Value();
  fBrokerRefsDefined = mode;
  TVynTable* table = nullptr;
  if (mode == lmFile) {
    table = fBrokerRefTable;
    lcClient->SetListFields("CLIENTCODE");
    lcClient->SetColumnsHeader(false);
  } else {
    table = NeedTable(*Dialog()->Store(), "CLIENTCODES");
    const QString type = FindColumn(table, "CLIENTTYPE.TEXT") ? "CLIENTTYPE.TEXT" : "CLIENTTYPE";
    QString details = FindColumn(table, "SUBDETAILS") ? ";SUBDETAILS" : "";
    if (!details.isEmpty() && FindColumn(table, "QINVESTOR.TEXT")) details += ";QINVESTOR.TEXT";
    QStringList fields{"CLIENTCODE"};
    if (FindColumn(table, type)) fields << type;
    if (FindColumn(table, "DETAILS")) fields << "DETAILS";
    if (!details.isEmpty()) fields << details.mid(1).split(u';');
    lcClient->SetListFields(fields.join(u';'));
    lcClient->SetColumnsHeader(true);
  }
  lcClient->SetSortable(mode != lmFile);
  fClientCodeColumn = NeedColumn(table, "CLIENTCODE");
  fFirmIDCanChange = IsAdministrator();
  fClientFirmID = FindColumn(table, "FIRMID");
  fUniqueClients.clear();
  SetupClientFirmIdFilter();
  lcClient->SetListSource(
      table->Select(fClientFirmID ? "CLIENTCODE,FIRMID" : "CLIENTCODE", {},
                    [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && ClientFilter(row); }));
  lcClient->SetValue(client);
}

void TfrmTransElemTrdAccGroup::SetupClientFirmIdFilter() {
  fClientFirmIdFilter.reset();
  if (!fClientFirmID || !fFirmIDCanChange) return;
  fClientFirmIdFilter = std::make_unique<TParamsFilter>(fClientFirmID->Table());
  fClientFirmIdFilter->Setup({{"FIRMID", FirmID()}});
}

bool TfrmTransElemTrdAccGroup::ClientFilter(const TVynRecord* row) {
  if (fClientFirmIdFilter && !fClientFirmIdFilter->Match(row)) return false;
  const QString code = row->AsString(fClientCodeColumn);
  if (fClientList && !fClientList->Contains(code)) return false;
  const Variant account = lcTrdAcc->KeyValue();
  if ((fBrokerRefsDefined == lmFile || fBrokerRefsDefined == lmTE) && !VarToStr(account).isEmpty()) {
    if (fBrokerRefsDefined == lmFile) {
      const QString board = row->AsString(fBrokerRefBoardColumn);
      if (!board.isEmpty() && board != Dialog()->CurrentBoard()) return false;
      if (row->AsString(fBrokerRefAccountColumn) != VarToStr(account)) return false;
    } else {
      bool listed = false;
      bool any = false;
      for (const TVynRecord* link : fTrdAccClientCodeTable->Records()) {
        if (link->AsString(fTrdAccClientCodeAccountColumn) != VarToStr(account)) continue;
        any = true;
        listed = listed || link->AsString("CLIENTCODE") == code;
      }
      if (any && !listed) return false;
    }
  }
  const auto found = fUniqueClients.constFind(code);
  if (found != fUniqueClients.cend()) return *found == row;
  fUniqueClients.insert(code, row);
  return true;
}

void TfrmTransElemTrdAccGroup::RefreshReferences() {
  ++fBrokerRefRefreshCount;
  fBrokerRefParams.Put("ACCOUNT", lcTrdAcc->Value());
  fBrokerRefParams.Put("CLIENTCODE", lcClient->Value());
  if (fBrokerRefFilter) fBrokerRefFilter->Setup(fBrokerRefParams);
  if (TVynView* view = lcBrokerRef->ListSource()) view->Refresh();
  if (fBrokerRefsDefined != lmFile && fBrokerRefsDefined != lmTE) return;
  if (const Variant only = OnlyKey(lcBrokerRef); VarAssigned(only)) {
    lcBrokerRef->SetKeyValue(only);
  } else if (!ListHolds(lcBrokerRef, lcBrokerRef->Value(), "REFERENCE")) {
    lcBrokerRef->SetKeyValue({});
  }
}

bool TfrmTransElemTrdAccGroup::BrokerRefFilter(const TVynRecord* row) const {
  if (!fBrokerRefFilter || !fBrokerRefFilter->Active() || !fBrokerRefFilter->Match(row)) return false;
  const QString board = row->AsString(fBrokerRefBoardColumn);
  return board.isEmpty() || board == Dialog()->CurrentBoard();
}

int TfrmTransElemTrdAccGroup::PackedReferenceLength() const {
  return std::min(PackedLength - static_cast<int>(TTextLimit::Value(lcClient->Text()).size()), PackedReferenceLimit);
}

void TfrmTransElemTrdAccGroup::UpdateBrokerrefLength() {
  const bool slash = Settings().Profile().SlashInBrokerRef;
  int length = ReferenceLength;
  if (!fDedicatedClientCode || slash) {
    length = PackedLength - static_cast<int>(TTextLimit::Value(lcClient->Text()).size());
    if (!fDedicatedClientCode) length = std::min(length, PackedReferenceLimit);
  }
  TTextLimit::Set(lcBrokerRef, length);
  const QString reference = TTextLimit::Value(lcBrokerRef->Text());
  if (reference.size() > length) lcBrokerRef->SetText(reference.left(length));
}

void TfrmTransElemTrdAccGroup::SetClient(const Variant& client) {
  const QScopedValueRollback refreshing(fClientCodeRefreshing, true);
  lcClient->SetValue(client);
}

Variant TfrmTransElemTrdAccGroup::FindAccountOfClient(const QString& client) const {
  const QString account = VarToStr(lcTrdAcc->KeyValue());
  if (fBrokerRefsDefined == lmFile) {
    const QString board = Dialog()->CurrentBoard();
    const auto find = [&](const QString& onBoard, bool withAccount) -> const TVynRecord* {
      if (withAccount && account.isEmpty()) return nullptr;
      for (const TVynRecord* row : fBrokerRefTable->Records()) {
        if (row->AsString(fBrokerRefBoardColumn) == onBoard && row->AsString("CLIENTCODE") == client &&
            (!withAccount || row->AsString(fBrokerRefAccountColumn) == account)) {
          return row;
        }
      }
      return nullptr;
    };
    const TVynRecord* row = find(board, true);
    if (!row) row = find(board, false);
    if (!row && !board.isEmpty()) row = find({}, true);
    if (!row && !board.isEmpty()) row = find({}, false);
    return row ? row->GetDataC(fBrokerRefAccountColumn) : Variant();
  }
  const TVynRecord* byClient = nullptr;
  for (const TVynRecord* row : fTrdAccClientCodeTable->Records()) {
    if (row->AsString("CLIENTCODE") != client) continue;
    if (row->AsString(fTrdAccClientCodeAccountColumn) == account) return account;
    if (!byClient) byClient = row;
  }
  return byClient ? byClient->GetDataC(fTrdAccClientCodeAccountColumn) : lcTrdAcc->KeyValue();
}

void TfrmTransElemTrdAccGroup::ClientChanged() {
  UpdateBrokerrefLength();
  const int references = fBrokerRefRefreshCount;
  const bool linked = fBrokerRefsDefined == lmFile || fBrokerRefsDefined == lmTE;
  if (!fClientCodeRefreshing) {
    const QScopedValueRollback changing(fClientCodeChanging, true);
    const QString client = lcClient->Text();
    if (!Dialog()->Initializing()) {
      if (linked) {
        lcBrokerRef->SetKeyValue({});
        if (!client.isEmpty() && OwnEnabled(lcTrdAcc)) {
          const Variant account = FindAccountOfClient(client);
          if (VarToStr(account) != VarToStr(lcTrdAcc->KeyValue())) lcTrdAcc->SetKeyValue(account);
        }
      } else if (fBrokerRefsDefined == lmGKO && OwnEnabled(lcTrdAcc)) {
        const TVynRecord* chosen = lcTrdAcc->CurrentRow();
        if (!chosen || IsGkoClientAccount(chosen)) {
          if (client.size() == GkoClientCodeLength) {
            fGkoClientCode = client;
            lcTrdAcc->ListSource()->Refresh();
            if (ListCount(lcTrdAcc) < 2) {
              if (const Variant only = OnlyKey(lcTrdAcc); VarAssigned(only)) lcTrdAcc->SetKeyValue(only);
              ResetGkoClientCode();
            } else {
              lcTrdAcc->DropDown();
            }
          } else {
            lcTrdAcc->SetKeyValue({});
          }
        }
      }
    }
  }
  if (linked && references == fBrokerRefRefreshCount) RefreshReferences();
}

void TfrmTransElemTrdAccGroup::TrdAccChanged() {
  TfrmTransElemTrdAcc::TrdAccChanged();
  if (!fClientCodeColumn) return;
  const Variant account = lcTrdAcc->Value();
  const bool initializing = Dialog()->Initializing();
  if (OwnEnabled(lcTrdAcc) && VarToStr(account) != VarToStr(fTrdAccValue)) {
    if (fBrokerRefsDefined == lmFile || fBrokerRefsDefined == lmTE) {
      if (!fClientCodeChanging && !initializing && !lcClient->Text().isEmpty()) {
        SetClient({});
        lcBrokerRef->SetKeyValue({});
      }
      RefreshClientCodes();
    } else if (!initializing) {
      UseUserCodeAsClient();
    }
  }
  if (OwnEnabled(lcTrdAcc)) UpdateClientCodeForBankAcc();
  fTrdAccValue = account;
}

bool TfrmTransElemTrdAccGroup::DisplayClientDefaults(bool clear) {
  bool changed = false;
  const Variant fallback = ValueSetDefault(*Dialog(), fClientSet);
  if (!VarToStr(fallback).isEmpty() &&
      (AccessManager().UserRoleSafe() == "UserTrdAcc" || ListHolds(lcClient, fallback, "CLIENTCODE"))) {
    if (VarToStr(lcClient->Value()) != VarToStr(fallback)) {
      SetClient(fallback);
      changed = true;
    }
  } else if (clear && !UseUserCodeAsClient() && !lcClient->Text().isEmpty()) {
    SetClient({});
    changed = true;
  }
  UpdateClientCodeForBankAcc();
  return changed;
}

bool TfrmTransElemTrdAccGroup::IsGkoClientAccount(const TVynRecord* row) const {
  if (!row || !fTrdAccTypeColumn) return false;
  const bool client = !OwnTrdAccTypes.contains(row->AsChar(fTrdAccTypeColumn));
  return Settings().Profile().ClientAccounts.contains(row->AsString(fTrdAccIdColumn)) ? !client : client;
}

bool TfrmTransElemTrdAccGroup::ValueSetFilter(const TVynRecord* row) {
  if (!TfrmTransElemTrdAcc::ValueSetFilter(row)) return false;
  if (fGkoClientCode.isEmpty()) return true;
  return IsGkoClientAccount(row) && row->AsString(fTrdAccIdColumn).right(GkoClientCodeLength) == fGkoClientCode;
}

bool TfrmTransElemTrdAccGroup::UseUserCodeAsClient() {
  if (fBrokerRefsDefined != lmGKO || fClientCodeChanging) return false;
  const TVynRecord* chosen = lcTrdAcc->CurrentRow();
  if (chosen && IsGkoClientAccount(chosen)) {
    SetClient(chosen->AsString(fTrdAccIdColumn).mid(7, GkoClientCodeLength));
  } else if (!lcClient->Text().isEmpty()) {
    SetClient({});
  }
  return true;
}

void TfrmTransElemTrdAccGroup::ResetGkoClientCode() {
  if (fGkoClientCode.isEmpty()) return;
  fGkoClientCode.clear();
  if (TVynView* view = lcTrdAcc->ListSource()) view->Refresh();
}

void TfrmTransElemTrdAccGroup::ReinitGkoClientCode() {
  if (fBrokerRefsDefined != lmGKO) return;
  fTrdAccValue = Null;
  TrdAccChanged();
}

void TfrmTransElemTrdAccGroup::UpdateClientCodeForBankAcc() {
  const TVynRecord* account = lcTrdAcc->CurrentRow();
  const TVynTable* bankAccounts = Dialog()->Store()->Tables().Find("BANKACC");
  if (!account || !bankAccounts) return;
  const TVynRecord* bank = bankAccounts->Records().Find({account->GetDataN("BANKACCID")});
  if (!bank) return;
  if (const TVynColumn* code = FindColumn(bankAccounts, "CLIENTCODE"); code && !bank->GetIsNullC(code)) {
    return SetClient(bank->GetDataC(code));
  }
  const TVynColumn* details = FindColumn(bankAccounts, "DETAILS");
  const TVynColumn* subDetails = FindColumn(bankAccounts, "SUBDETAILS");
  const TVynTable* clients = Dialog()->Store()->Tables().Find("CLIENTCODES");
  if (!details || !subDetails || !clients || (bank->GetIsNullC(details) && bank->GetIsNullC(subDetails))) return;
  for (const TVynRecord* row : clients->Records()) {
    if (row->AsString("FIRMID") == FirmID() && row->AsString("DETAILS") == bank->AsString(details) &&
        row->AsString("SUBDETAILS") == bank->AsString(subDetails)) {
      return SetClient(row->GetDataN("CLIENTCODE"));
    }
  }
}

void TfrmTransElemTrdAccGroup::RefreshClientCodes() {
  ++fClientCodeRefreshCount;
  {
    const QScopedValueRollback refreshing(fClientCodeRefreshing, true);
    fUniqueClients.clear();
    SetupClientFirmIdFilter();
    if (TVynView* view = lcClient->ListSource()) view->Refresh();
    if (!fClientCodeChanging && !lcClient->Text().isEmpty() && !ListHolds(lcClient, lcClient->Value(), "CLIENTCODE")) {
      lcClient->SetValue({});
    }
  }
  RefreshReferences();
}

void TfrmTransElemTrdAccGroup::ValueSetChanged(bool used, TValueSetTypes types) {
  if (types.Has(vstClientCodes) || types.Has(vstBrokerRefs)) {
    const TValueList* former = fClientList;
    fClientList = used && Enabled() && fClientSet ? fClientSet->Values().GetList(Dialog()->CurrentBoard()) : nullptr;
    const int refreshes = fClientCodeRefreshCount;
    InitClientCodes();
    TfrmTransElemTrdAcc::ValueSetChanged(used, types);
    if (lcClient->ListSource() && (former || fClientList || fBrokerRefsDefined == lmFile) &&
        refreshes == fClientCodeRefreshCount) {
      RefreshClientCodes();
    }
  } else if (types.Has(vstUseAsClient)) {
    ReinitGkoClientCode();
  } else {
    TfrmTransElemTrdAcc::ValueSetChanged(used, types);
  }
}

void TfrmTransElemTrdAccGroup::FirmIdChanged() {
  fFirmIDCanChange = true;
  if (!FirmID().isEmpty()) {
    Dialog()->Manager()->LoadTableAndRefresh("CLIENTCODES", StrToVynParamsFmt("FIRMID=%s", FirmID()));
  }
  RefreshClientCodes();
}

void TfrmTransElemTrdAccGroup::BoardChanged(TVynRecord* boardRow) {
  TfrmTransElemTrdAcc::BoardChanged(boardRow);
  if (!Dialog()->Initializing()) DisplayClientDefaults(false);
}

void TfrmTransElemTrdAccGroup::GatherParams(TVynParams& params) {
  TfrmTransElemTrdAcc::GatherParams(params);
  const QString client = TTextLimit::Value(VarToStr(lcClient->Value())).left(ClientCodeLength);
  QString reference = TTextLimit::Value(VarToStr(lcBrokerRef->Value()));
  if (fDedicatedClientCode) {
    params.Put(ClientCodeName, client).SetVisible(!client.isEmpty());
    params.Put(BrokerRefName, reference).SetVisible(!reference.isEmpty());
    return;
  }
  if (client.isEmpty() && reference.contains(u'/') && !reference.startsWith(u'/')) reference.prepend(u'/');
  QString packed = client + u'/' + reference.left(PackedReferenceLength());
  if (packed == "/") packed.clear();
  params.Put(BrokerRefName, packed).SetVisible(!packed.isEmpty());
}

void TfrmTransElemTrdAccGroup::DisplayParams(TVynParams& params) {
  TfrmTransElemTrdAcc::DisplayParams(params);
  const TVynParam* reference = params.Find(BrokerRefName);
  if (fDedicatedClientCode) {
    const TVynParam* client = params.Find(ClientCodeName);
    if (!client) {
      DisplayClientDefaults(true);
      return;
    }
    if (VarToStr(lcClient->Value()) != VarToStr(client->Value())) SetClient(client->Value());
    UpdateBrokerrefLength();
    lcBrokerRef->SetValue(reference ? Variant(VarToStr(reference->Value()).left(TTextLimit::Of(lcBrokerRef)))
                                    : Variant());
    return;
  }
  if (!reference) {
    DisplayClientDefaults(true);
    return;
  }
  QString text = VarToStr(reference->Value());
  if (text.startsWith("//")) text.remove(0, 1);
  const qsizetype slash = text.indexOf(u'/');
  SetClient(slash < 0 ? text.left(ClientCodeLength) : text.left(std::min<qsizetype>(slash, ClientCodeLength)));
  UpdateBrokerrefLength();
  lcBrokerRef->SetValue(slash < 0 ? Variant() : Variant(text.mid(slash + 1).left(PackedReferenceLength())));
}

}  // namespace salvent
