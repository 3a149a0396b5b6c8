#include <algorithm>

#include "engine/binding/Renderers.h"
#include "engine/binding/TableBuilder.h"
#include "engine/books/OrderBooks.h"
#include "engine/decoding/PurgedOrders.h"
#include "engine/model/KelmaIface.h"
#include "engine/overlay/Overlay.h"
#include "engine/overlay/XmlResources.h"
#include "engine/tables/QELTables.h"
#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/TEProfile.h"
#include "store/render/VynInterfaces.h"

// How an interface comes by its store, and lets go of it.
namespace salvent {

namespace {

constexpr int MinEnumDescriptionLength = 16;
constexpr int BrokerRefLengthWithClientCode = 20;

void CreateEnumTable(TKelmaEnumType& type, TVynStore& store) {
  TVynTable* table = store.Tables().Add(type.VynName());
  table->SetCaption(type.Caption);
  table->SetOptions(vtoStaticData);
  type.Renderer = FindVynInterface(type.SimpleName()).Renderer;

  table->Columns().Add("ID", dtChar)->SetLength(type.Size);
  TVynColumn* text = table->Columns().Add("TEXT", dtChar);
  // A list of the constants is headed by what they are, such as "Access".
  text->SetDisplayLabel(type.Caption);
  text->SetLength(std::max(type.MaxCaptionLength, 1));
  text->SetRenderer(type.Renderer);
  if (!type.HasCaptions) text->SetVisibility(viNothing);
  table->Columns()
      .Add("DESCRIPTION", dtAnsiString)
      ->SetLength(std::max(type.MaxDescriptionLength, MinEnumDescriptionLength));
  if (type.Indexed) table->Columns().Add("INDEX", dtInteger);
  table->SetPrimaryKey("ID");
}

/// Tables come after those that they look up; any that do so in a circle come last.
std::vector<TKelmaMessage*> GetTableCreateOrder(const TKelmaMessages& tables) {
  std::vector<TKelmaMessage*> order;
  std::vector<TKelmaMessage*> waiting;
  for (TKelmaMessage* table : tables) (table->Lookups.empty() ? order : waiting).push_back(table);

  const auto isListed = [&](const auto& entry) {
    return entry.second.ExternalLookup() || std::ranges::find(order, entry.second.LookupMsg) != order.end();
  };
  for (std::size_t listed = 0; listed != order.size();) {
    listed = order.size();
    for (TKelmaMessage* table : std::exchange(waiting, {})) {
      (std::ranges::all_of(table->Lookups, isListed) ? order : waiting).push_back(table);
    }
  }
  std::ranges::copy(waiting, std::back_inserter(order));
  return order;
}

void SetupForeignKeys(const std::vector<TPendingForeignKey>& keys) {
  for (const TPendingForeignKey& key : keys) {
    try {
      key.Column->ForeignKey(key.Table, key.Field);
    } catch (const EVynError&) {
      // It only offers choices to the user, and the column does without.
    }
  }
}

void CreateVynTables(const TKelmaIface& iface) {
  std::vector<TPendingForeignKey> keys;
  for (TKelmaMessage* table : GetTableCreateOrder(iface.Tables)) {
    if (table->Hidden) continue;
    std::ranges::copy(TTableBuilder(*table, table->Name, *iface.Store).Build(table->Output), std::back_inserter(keys));
  }
  SetupForeignKeys(keys);
}

void FillTransactionList(TKelmaIface& iface) {
  if (iface.OnFillTransaction) iface.OnFillTransaction(&iface);
  TVynTable* list = iface.MainStore->Tables().GetTable("SYS_TRANSACTIONS");
  for (const TKelmaMessage* transaction : iface.Transactions) {
    list->Upsert({MakeQelName(iface.SystemIDs.value(transaction->SystemIndex), transaction->Name), transaction->Alias,
                  transaction->Caption, transaction->TableName, transaction->AffectedTables()});
  }
}

void CreateOrderPacketTable(TKelmaMessage& transaction, bool multiMarketMode) {
  TKelmaIface& iface = transaction.Iface();
  TTableBuilder builder(transaction, transaction.TableName, *iface.Store);
  SetupForeignKeys(builder.Build(transaction.Input));
  if (multiMarketMode) builder.AddHiddenColumn("SYS_MARKETID", dtAnsiString)->SetLength(4);

  TVynColumn* status = builder.AddHiddenColumn("SYS_ENTRYSTATUS", dtChar);
  status->SetLength(1);
  TVynColumn* text = builder.AddEnumText(
      status, *iface.UseEnumeration("TEntryStatus", transaction, status->Name(), "TKelmaIface.CreateOrderPacketTable"));
  text->SetDisplayLabel(TranslateConst("EntryStatusCaption"));
  text->SetDescription(TranslateConst("EntryStatusDescrip"));
  text->SetVisibility(viRegular);
  text->SetRenderer(GetRendererByName(transaction, text, "EntryStatus"));

  builder.AddHiddenColumn("COMMISSION", dtFixed)->SetDecimals(2);
}

void BindMessages(const TKelmaMessages& messages, const TKelmaMessages& principals, int systemIndex) {
  for (TKelmaMessage* message : messages) {
    message->SystemIndex = systemIndex;
    const auto principal = std::ranges::find_if(principals, [&](const TKelmaMessage* candidate) {
      return candidate->SystemIndex == systemIndex && candidate->GetIfaceName() == message->Name;
    });
    if (principal != principals.end()) message->BindTo(**principal);
  }
}

TVynTable* StoreTable(const TKelmaMessage* table) {
  return table ? table->VynTable : nullptr;
}

/// Orders count from the moment they are in their table, and their changes while the old values can be read.
bool CountsForOwnOrders(TUpdateReason reason, TUpdateMoment moment) {
  return (reason == urInsert) != (moment == umBefore);
}

}  // namespace

void TKelmaIface::CreateVynStore(TVynStore& store, TVynStore& mainStore, bool multiMarketMode) {
  Store = &store;
  MainStore = &mainStore;
  ApplyOverlay(*this, LoadInheritableXML("TEConfiguration", store.Name(), "Name"), &store == &mainStore);
  for (TKelmaEnumType* type : UsedEnums) CreateEnumTable(*type, store);
  CreateVynTables(*this);
  FillTransactionList(*this);
  for (TKelmaMessage* transaction : Transactions) {
    if (!transaction->TableName.isEmpty()) CreateOrderPacketTable(*transaction, multiMarketMode);
  }
  if (TVynTable* references = store.Tables().Find("SYS_BROKERREFS"); references && Options.Has(kmoClientCode)) {
    references->Columns().GetName("REFERENCE")->SetLength(BrokerRefLengthWithClientCode);
  }
  if (StoreTable(SecTable) && StoreTable(OrdersTable) && StoreTable(OrderBookTable)) {
    OrderBooks = std::make_unique<TOrderBooks>(*this);
  }
  CreateHelpers(store);
}

void TKelmaIface::BindToVynStore(TVynStore& store, TVynStore& mainStore, TKelmaIface& principal, int systemIndex) {
  Store = &store;
  MainStore = &mainStore;
  BindMessages(Tables, principal.Tables, systemIndex);
  BindMessages(Transactions, principal.Transactions, systemIndex);
  CreateHelpers(store);
}

void TKelmaIface::CreateHelpers(TVynStore& store) {
  const bool isMain = &store == MainStore;
  const TVynTableAttributeOption option = isMain ? taRequired : taOptional;
  if (SecTable || isMain) {
    SecSettleCodes = Host.CreateSecSettleCodes(store);
    SecuritiesTable = std::make_unique<TSecuritiesTable>(store);
    SecAccIntTable = std::make_unique<TSecAccIntTable>(store, [this] { return Host.TradeSessionDate(); });
  }
  CurrencyTable = std::make_unique<TCurrencyTable>(store, option);
  // The clearing system has a clock table of its own in the same store.
  SysTimeTable = std::make_unique<TSysTimeTable>(store, option, StoreTable(Tables.FindByType(kttSysTime)));
  FirmsTable = std::make_unique<TFirmsTable>(store, option, StoreTable(Tables.Find("FIRMS")));
  UsersTable = std::make_unique<TUsersTable>(store, option, StoreTable(Tables.Find("USERS")));
  TradeTimeTable = std::make_unique<TTradeTimeTable>(store, option);
  SettleCodes = std::make_unique<TSettleCodesTable>(store);
  if (SecUniqTable || isMain) UniqueSecsTable = std::make_unique<TUniqueSecsTable>(store);
  TrdAccTypes = std::make_unique<TTrdAccTypesTable>(store);
}

void TKelmaIface::DeleteHelpers() {
  SecSettleCodes.reset();
  TrdAccTypes.reset();
  UniqueSecsTable.reset();
  SettleCodes.reset();
  TradeTimeTable.reset();
  UsersTable.reset();
  FirmsTable.reset();
  SysTimeTable.reset();
  CurrencyTable.reset();
  SecAccIntTable.reset();
  SecuritiesTable.reset();
}

void TKelmaIface::PopulateEnums(TVynStore& store) const {
  for (const TKelmaEnumType* type : UsedEnums) {
    TVynTable* table = store.Tables().GetTable(type->VynName());
    for (const TKelmaEnumConst& constant : type->Consts()) {
      Variant::TArray values{constant.Id, constant.Caption, constant.Description};
      if (type->Indexed) values.emplace_back(constant.Index);
      table->Insert(values);
    }
  }
}

void TKelmaIface::MakeAllStorable() {
  for (TKelmaMessage* table : Tables) {
    if (table->Storable == sttNone) table->Storable = sttSession;
  }
}

void TKelmaIface::Reset() {
  DeleteHelpers();
  for (TKelmaMessage* table : Tables) table->Reset();
  for (TKelmaMessage* transaction : Transactions) transaction->Reset();
  Options = {};
  OrderBooks.reset();
  PurgedOrders.reset();
  fBuildOwnOrderBook = false;
  fOrderMethods.reset();
  Store = MainStore = nullptr;
}

void TKelmaIface::FreezeTable(TVynTable* table) {
  if (!table || std::ranges::find(fFreezedTables, table, &TVynPointer<TVynTable>::get) != fFreezedTables.end()) return;
  fFreezedTables.emplace_back(table);
  table->FreezeControls();
}

void TKelmaIface::UnlockTables() {
  // A listener that fails must not keep the other tables frozen.
  std::exception_ptr firstError;
  while (!fFreezedTables.empty()) {
    TVynTable* table = fFreezedTables.back();
    fFreezedTables.pop_back();
    try {
      if (table) table->UnlockControls();
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
}

void TKelmaIface::UserTypeKnown() {
  const TAccessManager& access = AccessManager();
  if (fBuildOwnOrderBook || !OrderBooks || access.UserRoleSafe().isEmpty() || !access.MemberOf("Traders")) return;
  if (!OrderBookTable->VynTable->Columns().Find("MYORDERS") || OrderBookTable->Output.Find("MYORDERS")) return;

  fBuildOwnOrderBook = true;
  if (Settings().Profile().MyOrderbookPerUser) OrderBooks->SetUserID(Settings().UserID());
  const auto onOrdersRowChanged = [this](TKelmaMessage*, TVynRecord* row, TUpdateReason reason, TUpdateMoment moment,
                                         std::uint32_t) {
    if (!CountsForOwnOrders(reason, moment)) return;
    FreezeTable(OrderBookTable->VynTable);
    OrderBooks->Update(reason == urInsert, row);
  };
  const auto onOrderBookRowChanged = [this](TKelmaMessage*, TVynRecord* row, TUpdateReason reason, TUpdateMoment moment,
                                            std::uint32_t) {
    if (CountsForOwnOrders(reason, moment)) OrderBooks->FillOwnOrders(row);
  };
  OrdersTable->AppendObserver(std::make_shared<TMessageObserver>(onOrdersRowChanged, true));
  OrderBookTable->AppendObserver(std::make_shared<TMessageObserver>(onOrderBookRowChanged, false));
}

void TKelmaIface::HideNotAdminRenderers() {
  for (TVynColumn* column : std::exchange(NotAdminRenderers, {})) {
    if (column) column->SetRenderer(nullptr);
  }
}

}  // namespace salvent
