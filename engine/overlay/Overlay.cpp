#include "engine/overlay/Overlay.h"

#include "engine/model/KelmaIface.h"
#include "engine/overlay/FieldOverlay.h"
#include "engine/overlay/LookupOverlay.h"
#include "engine/overlay/OverlayAttributes.h"

namespace salvent {

namespace {

constexpr int MaxSystemIndex = 1;

void LoadDictionaries(TKelmaIface& iface, const TXmlNode& section) {
  iface.Dictionaries.clear();
  for (const TXmlNode& node : section.Children("Dictionary")) {
    if (iface.Dictionaries.contains(node.GetAttr("Name"))) throw EListError("Duplicates not allowed");
    iface.Dictionaries.insert(node.GetAttr("Name"), node.GetAttr("Value"));
  }
}

TKelmaEnumConst ReadEnumConst(const TXmlNode& node) {
  const QString id = node.NeedAttr("Const");
  const QString longName = LocalizedAttr(node, "LongName");
  const QString shortName = node.HasAttr("ShortName") ? LocalizedAttr(node, "ShortName", id) : longName;
  return {id, shortName, longName.isEmpty() ? shortName : longName, node.GetIntAttr("Index")};
}

void CreateEnum(TKelmaIface& iface, const TXmlNode& node) {
  if (iface.Types.Find(node.GetAttr("Name")) && IsOptional(node)) return;
  auto type = std::make_unique<TKelmaEnumType>();
  type->Name = node.GetAttr("Name");
  type->SetCaption(LocalizedAttr(node, "Caption"));
  type->Size = node.GetIntAttr("Size", 1);
  type->Indexed = node.GetBoolAttr("Indexed");
  type->MaxCaptionLength = node.GetIntAttr("CaptionLength");
  type->MaxDescriptionLength = node.GetIntAttr("DescriptionLength");
  for (const TXmlNode& child : node.Children("Enum")) type->Add(ReadEnumConst(child));
  iface.UsedEnums.push_back(iface.Types.Add(std::move(type)));
}

TStorableTableType ParseStorable(const QString& text, const TKelmaMessage& table) {
  const int storable = IndexText(text, {"none", "session", "local", "global"});
  if (storable < 0)
    throw Exception(Format("Invalid value \"%s\" specified for %s.Storable attribute", text, table.Name));
  return static_cast<TStorableTableType>(storable);
}

void KeepAddedFields(TKelmaMessage& message, const TXmlNode& node) {
  std::ranges::copy(node.Children("Add"), std::back_inserter(message.AddedFields));
}

void CreateFields(TKelmaMessage& table, const TXmlNode& node) {
  if (const QString baseName = node.GetAttr("BasedOn"); baseName.isEmpty()) {
    table.NotTETable = true;
    table.Storable = ParseStorable(node.GetAttr("Storable", "none"), table);
  } else if (table.BaseTable = table.Iface().Tables.Find(baseName); !table.BaseTable) {
    throw EQELError(Format("Base table %s for %s not found", baseName, table.Name), "TKelmaIface.CreateTable");
  }
  for (const TXmlNode& child : node.Children("Field")) (table.BaseTable ? DeriveField : CreateField)(table, child);
  table.Output.InitSpecialFields();
}

void CreateTable(TKelmaIface& iface, const TXmlNode& node) {
  const QString name = node.GetAttr("Name");
  if (iface.Tables.Find(name)) {
    if (IsOptional(node)) return;
    throw EQELError(Format("Table %s is already exists", name), "TKelmaIface.CreateTable");
  }
  auto created = std::make_unique<TKelmaMessage>(iface, true);
  created->Name = name;
  created->InitTableType();
  created->SetCaption(LocalizedAttr(node, "Caption"));
  created->Flags.Set(kmfStaticData, node.GetBoolAttr("StaticData"));
  created->VirtualKeys = node.GetBoolAttr("VirtualKeys", true);
  CreateFields(*created, node);

  TKelmaMessage& table = *iface.Tables.Add(std::move(created));
  if (table.TableType == kttValidation) iface.ValidationTable = &table;
  if (SameText(node.GetAttr("Type"), "SECUNIQ")) {
    table.TableType = kttSecUniq;
    iface.SecUniqTable = &table;
  }
  AddLookups(table, node);
  KeepAddedFields(table, node);
}

void ConfigureFlag(TKelmaMessage& message, const TXmlNode& node, const char* attribute, TKelmaMessageFlag flag) {
  message.Flags.Set(flag, node.GetBoolAttr(attribute, message.Flags.Has(flag)));
}

void ConfigureTable(TKelmaMessage& table, const TXmlNode& node) {
  table.DefaultRefreshInterval = node.GetIntAttr("RefreshTime");
  table.DefaultPriority = node.GetIntAttr("Priority", 1);
  table.OptionalColumns = SplitCommaText(node.GetAttr("OptionalFields"));
  ConfigureFlag(table, node, "InfoRequest", kmfInfoRequest);
  ConfigureFlag(table, node, "ClearOnUpdate", kmfClearOnUpdate);
}

void ConfigureTransaction(TKelmaMessage& transaction, const TXmlNode& node) {
  transaction.TableName = node.GetAttr("TableName");
  transaction.SetAffectedTables(node.GetAttr("AffectedTables"));
  const QString name = node.GetAttr("Type");
  if (name.isEmpty()) return;
  const int type = IndexText(name, {"SingleReply", "MultiReply", "MultiReplyWithSummary"});
  if (type < 0) {
    throw Exception(Format("Invalid transaction type \"%s\" specified for %s transaction", name, transaction.Name));
  }
  transaction.TransactionType = static_cast<TKelmaTransactionType>(type);
}

void ConfigureSystem(TKelmaMessage& message, const TXmlNode& node) {
  message.SystemIndex = node.GetIntAttr("SystemIndex", message.SystemIndex);
  if (message.SystemIndex < 0 || message.SystemIndex > MaxSystemIndex) {
    throw Exception(Format("Invalid TE system index specified for %s table: %d. Valid range is 0..%d", message.Name,
                           message.SystemIndex, MaxSystemIndex));
  }
  message.Iface().SystemCount = std::max(message.Iface().SystemCount, message.SystemIndex + 1);
  message.IfaceName = node.GetAttr("IfaceName", message.IfaceName);
}

void ConfigureOptions(TKelmaMessage& message, const TXmlNode& node) {
  message.Caption = LocalizedAttr(node, "Caption", message.Caption);
  ConfigureFlag(message, node, "Updateable", kmfUpdateable);
  ConfigureFlag(message, node, "SecSensitive", kmfSecSensitive);
  ConfigureFlag(message, node, "Complete", kmfCompleteOpen);
  ConfigureFlag(message, node, "CompleteLoad", kmfCompleteLoad);
  ConfigureFlag(message, node, "CompleteWait", kmfCompleteWait);
  if (const QString text = node.GetAttr("Storable"); !text.isEmpty()) message.Storable = ParseStorable(text, message);
  if (node.GetBoolAttr("StaticData")) message.Flags.Include(kmfStaticData);
  message.VirtualKeys = node.GetBoolAttr("VirtualKeys", true);
  message.Hidden = !node.GetBoolAttr("Visible", true);
}

void Configure(TKelmaMessage& message, const TKelmaMessages& list, const TXmlNode& node) {
  (message.IsTable() ? ConfigureTable : ConfigureTransaction)(message, node);
  ConfigureSystem(message, node);
  ConfigureOptions(message, node);

  AddLookups(message, node);
  TKelmaFields& fields = message.IsTable() ? message.Output : message.Input;
  for (const TXmlNode& child : node.Children("Field")) {
    if (TKelmaField* field = fields.Find(child.NeedAttr("Name"))) ConfigureField(*field, child);
  }
  KeepAddedFields(message, node);
  fields.InitSpecialFields();

  const QString formerName = message.Name;
  if (ConfigureAlias<TKelmaMessage>(message, list, node)) message.TableName = formerName;
}

void Modify(const TKelmaMessages& list, const TXmlNode& section, const char* tag) {
  for (TKelmaMessage* message : list) {
    if (const TXmlNode node = section.FindChild(tag, "Name", message->Name)) Configure(*message, list, node);
  }
}

void Require(const TKelmaMessage* table, const char* complaint) {
  if (!table) throw EQELError(complaint, "TKelmaIface.CreateVynStore");
}

}  // namespace

void ApplyOverlay(TKelmaIface& iface, const TXmlNode& root, bool isMainSession) {
  if (!root) return;
  LoadDictionaries(iface, root.Child("Dictionaries"));
  for (const TXmlNode& node : root.Child("CreateEnums").Children("EnumType")) CreateEnum(iface, node);
  for (const TXmlNode& node : root.Child("CreateTables").Children("Table")) CreateTable(iface, node);
  if (isMainSession) {
    Require(iface.SecTable, "Securities table not found");
    Require(iface.BoardTable, "Boards table not found");
    Require(iface.SecUniqTable, "SecUniq table is not found");
  }
  Modify(iface.Tables, root.Child("ModifyTables"), "Table");
  Modify(iface.Transactions, root.Child("ModifyTransactions"), "Transaction");
}

}  // namespace salvent
