#include "engine/binding/TableBuilder.h"

#include "engine/binding/Renderers.h"
#include "engine/model/KelmaEnum.h"
#include "engine/model/KelmaIface.h"
#include "store/VynData.h"

namespace salvent {

namespace {

int ColumnLength(const TKelmaField& field) {
  const int size = std::max(field.Size, field.LatName ? field.LatName->Size : 0);
  return field.Type == ftFloatPoint && size > 0 ? size - 1 : size;
}

/// Writes a number of bits as the names that the interface gives them.
class TBitNamesFormat final : public IVynFormat {
public:
  explicit TBitNamesFormat(const TKelmaEnumType& names) : fNames(names.Consts()) {}

  QString Format(const TVynColumn*, const TVynRecord*, const Variant& value) override {
    return value.IsNull() ? QString() : BitNames(fNames, static_cast<std::uint64_t>(value.ToInt64()));
  }
  bool WritesNumbers() const override { return false; }

private:
  const std::vector<TKelmaEnumConst> fNames;
};

bool HasRowDecimals(const TKelmaField& field) {
  if (field.Type == ftFloat && field.GetPrecision() < 0 && !field.Flags.Has(kffMinStepDecimals)) return true;
  return IsNumberType(field.Type) && field.Options.Has(kfoRowDecimals);
}

}  // namespace

TTableBuilder::TTableBuilder(TKelmaMessage& message, const QString& name, TVynStore& store)
    : fMessage(message), fTable(*store.Tables().Add(name)) {
  TVynTableOptions options = vtoSkipPKCheck;
  options.Set(vtoStaticData, message.Flags.Has(kmfStaticData));
  options.Set(vtoStripNulls, !message.OptionalColumns.isEmpty());
  fTable.SetOptions(options);
  fTable.SetCaption(message.Caption);
  message.VynTable = &fTable;
}

std::vector<TPendingForeignKey> TTableBuilder::Build(const TKelmaFields& fields) {
  for (TKelmaField* field : fields) {
    if (!field->Flags.Has(kffDisabled)) AddField(*field);
  }
  AddSystemColumns();
  for (const TXmlNode& node : fMessage.AddedFields) AddCalculatedField(node);
  for (const TKelmaField* field : fields) {
    if (field->Column()) AssignRenderer(field->Column(), field->RenderName);
  }
  OptimizeColumnOrder();
  if (!fKey.isEmpty()) fTable.SetPrimaryKey(fKey.join(u','));
  return fForeignKeys;
}

void TTableBuilder::Include(TVynColumn* column, TVynAttribute attribute, bool included) {
  if (!included || (attribute == caShowSign && !VynNumericTypes.Has(column->DataType()))) return;
  column->SetAttributes(column->Attributes() + attribute);
}

void TTableBuilder::AddField(TKelmaField& field) {
  const int length = ColumnLength(field);
  TVynColumn* column = fTable.Columns().Add(field.Name, field.VynDataType(length));
  (field.LatName ? *field.LatName : field).VynColumn = column;
  column->SetLength(length);
  column->SetDisplayLabel(field.Caption);
  column->SetDescription(field.Description);
  column->SetVisibility(field.GetVisibility());
  column->SetDictionary(field.Dictionary);
  column->SetDisplayMask(field.DisplayMask);
  if (HasRowDecimals(field)) {
    Include(column, caRowDecimals);
  } else {
    column->SetDecimals(field.GetPrecision());
  }
  Include(column, caCaseless,
          VynTextTypes.Has(column->DataType()) && field.Flags.Has(kffNoCase) && !field.Flags.Has(kffKey));
  Include(column, caZeroEmpty, field.Options.Has(kfoZeroEmpty));
  Include(column, caAlwaysRender, field.Options.Has(kfoAlwaysRender));
  if (field.Flags.Has(kffKey)) fKey << field.Name;
  if (field.Flags.Has(kffForeignKey) && fMessage.Iface().Host.FindQelTable(field.MasterTable)) {
    fForeignKeys.push_back({column, field.MasterTable, field.MasterField});
  }

  TVynColumn* shown = column;
  if (field.Lookup) {
    shown = AddLookup(column, *field.Lookup);
  } else if (field.Enumeration && field.Enumeration->NamesBits()) {
    column->SetFormatter(std::make_shared<TBitNamesFormat>(*field.Enumeration));
  } else if (field.Enumeration && field.Flags.HasAny({kffVisible, kffAdminVisible})) {
    shown = AddEnumText(column, *field.Enumeration);
  }
  Include(shown, caShowSign, field.Options.Has(kfoShowSign));
}

/// The new column starts with the look of its source.
TVynColumn* TTableBuilder::AddReference(TVynColumn* source, const QString& name, const QString& table,
                                        const QString& keyField, const QString& resultField, bool virtualKey) {
  TVynColumn* column = fTable.Columns().Add(name, table, source->Name(), keyField, resultField);
  column->SetCaseSensitive(false);
  column->SetDisplayLabel(source->DisplayLabel());
  column->SetDescription(source->Description());
  column->SetVisibility(source->Visibility());
  column->SetVirtualKey(fMessage.VirtualKeys && virtualKey);
  Include(column, caAlwaysRender, source->Attributes().Has(caAlwaysRender));
  return column;
}

TVynColumn* TTableBuilder::AddLookup(TVynColumn* source, const TKelmaLookup& lookup) {
  TVynColumn* column =
      AddReference(source, lookup.Name, lookup.LookupTable, lookup.LookupField, lookup.ResultField, lookup.VirtualKey);
  if (!lookup.LookupCaption.isEmpty()) column->SetDisplayLabel(lookup.LookupCaption);
  if (!lookup.LookupDescription.isEmpty()) column->SetDescription(lookup.LookupDescription);
  column->SetVisibility(lookup.Visible);
  AssignRenderer(column, lookup.RenderName);

  if (!lookup.SourceCaption.isEmpty()) source->SetDisplayLabel(lookup.SourceCaption);
  if (!lookup.SourceDescription.isEmpty()) source->SetDescription(lookup.SourceDescription);
  source->SetVisibility(lookup.ShowSource);
  source->SetLookupFilter(lookup.LookupFilter);
  return column;
}

TVynColumn* TTableBuilder::AddEnumText(TVynColumn* source, const TKelmaEnumType& type) {
  TVynColumn* column = AddReference(source, source->Name() + ".TEXT", type.VynName(), "ID", "TEXT", type.VirtualKey);
  column->SetRenderer(type.Renderer);
  source->SetVisibility(viNothing);
  return column;
}

TVynColumn* TTableBuilder::AddHiddenColumn(const QString& name, TVynDataType type) {
  TVynColumn* column = fTable.Columns().Add(name, type);
  column->SetVisibility(viNothing);
  return column;
}

void TTableBuilder::AddSystemColumns() {
  const TKelmaTableType type = fMessage.TableType;
  if (type == kttBoards || type == kttValidation || type == kttMarkets) AddHiddenColumn("SYS_USERSTATUS", dtBoolean);
  if (type == kttSecs || type == kttHoldings)
    fMessage.ValueSetFlagColumn = AddHiddenColumn("SYS_INVALUESET", dtBoolean);
}

void TTableBuilder::AssignRenderer(TVynColumn* column, const QString& spec) {
  if (!spec.isEmpty()) column->SetRenderer(GetRendererByName(fMessage, column, spec));
}

/// Moves the optional columns to the end, where a compact record can leave them out.
void TTableBuilder::OptimizeColumnOrder() {
  const int last = fTable.Columns().Count() - 1;
  for (const QString& name : fMessage.OptionalColumns) {
    TVynColumn* column = fTable.Columns().Find(name);
    if (!column) continue;
    column->SetIndex(last);
    if (column->IsLookupKey()) column->TargetField()->SetIndex(last);
  }
}

}  // namespace salvent
