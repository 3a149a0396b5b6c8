#include "engine/binding/Renderers.h"
#include "engine/binding/TableBuilder.h"
#include "engine/model/KelmaIface.h"
#include "engine/overlay/OverlayAttributes.h"
#include "store/VynData.h"

// The columns that the overlays' "Add" elements declare.
namespace salvent {

namespace {

constexpr char Source[] = "TKelmaMessage.CreateVynExpressions";

struct TSizedType {
  TTEFieldType Type;
  int Size;
};

TSizedType ReadType(const TXmlNode& node, const TKelmaMessage& table, const QString& column) {
  const QString name = node.GetAttr("Type", "Char");
  if (SameText(name, "IntPtr")) return {ftInteger, 18};
  if (SameText(name, "Price")) {
    const bool big = table.Iface().Options.Has(kmoBigPrice);
    return {big ? ftFloatPoint : ftFloat, node.GetIntAttr("Size", big ? 16 : 9)};
  }
  const TTEFieldType type = ParseFieldType(name, table, column);
  return {type, node.GetIntAttr("Size", DefaultFieldSize(type))};
}

bool IsForRussian(const TXmlNode& node) {
  return SameText(node.GetAttr("Visible"), "russian");
}

}  // namespace

void TTableBuilder::AddCalculatedField(const TXmlNode& node) {
  const QString name = node.NeedAttr("Name");
  if (fTable.Columns().Find(name) && IsOptional(node)) return;
  if (!CheckRequires(fMessage, node) || (IsForRussian(node) && ShowsLatinTexts())) return;

  TVynColumn* column = AddCalculatedColumn(node, name);
  SetExpression(column, node);
  if (fMessage.Flags.Has(kmfOrderBook) && SameText(name, "SYS_VIEWID")) fMessage.Output.OrderbookViewId = column;

  TVynColumn* shown = AddReferenceOf(column, node);
  AssignRenderer(shown, node.GetAttr("Renderer"));
  Include(shown, caShowSign, node.GetBoolAttr("ShowSign"));
  if (node.GetBoolAttr("RequestId")) SetupRequestID(shown);
}

TVynColumn* TTableBuilder::AddCalculatedColumn(const TXmlNode& node, const QString& name) {
  const auto [type, size] = ReadType(node, fMessage, name);
  int precision = node.GetIntAttr("Precision", -1);
  if (type == ftFixed && precision < 0) precision = 2;
  const QString dictionary = fMessage.Iface().GetDictionary(node.GetAttr("Dictionary"));
  if (!dictionary.isEmpty() && type != ftChar) ThrowModifierNotAllowed("Dictionary", fMessage, name, Source);

  TVynColumn* column =
      fTable.Columns().Add(name, dictionary.isEmpty() ? FieldTypeTeToVyn(type, size, precision) : dtMemoString);
  column->SetDictionary(dictionary);
  column->SetLength(size);
  column->SetDisplayLabel(LocalizedAttr(node, "Caption"));
  column->SetDescription(LocalizedAttr(node, "Description"));
  column->SetDisplayMask(node.GetAttr("DisplayMask"));
  if ((type == ftFloat && precision < 0) || (IsNumberType(type) && node.GetBoolAttr("RowDecimals"))) {
    Include(column, caRowDecimals);
  } else {
    column->SetDecimals(precision);
  }
  Include(column, caZeroEmpty, node.GetBoolAttr("ZeroEmpty"));
  Include(column, caDontStore, node.GetBoolAttr("DontStore"));
  Include(column, caAlwaysRender, node.GetBoolAttr("AlwaysRender"));
  Include(column, caCaseless, node.GetBoolAttr("NoCase"));
  if (!IsForRussian(node)) column->SetVisibility(ParseVisibility(node.GetAttr("Visible"), viRegular, fMessage, name));
  return column;
}

void TTableBuilder::SetExpression(TVynColumn* column, const TXmlNode& node) {
  const QString expression = node.GetAttr("Expression");
  if (expression.isEmpty() || BuildInExpression(column, expression)) return;
  column->SetExpression(expression);
  if (const QString origin = node.GetAttr("Origin"); !origin.isEmpty()) {
    column->SetExpressionOrig(fTable.Columns().GetName(origin));
  }
}

/// Returns whether it is one of the expressions whose columns the row decoder fills.
bool TTableBuilder::BuildInExpression(TVynColumn* column, const QString& expression) {
  if (SameText(expression, "MarketId")) {
    fMessage.Output.MarketIdColumn = column;
    return true;
  }
  const auto [name, argument] = SplitCall(expression);
  const bool isChange = SameText(name, "Change");
  if (!expression.contains(u'(') || (!isChange && !SameText(name, "ValueOf"))) return false;

  TKelmaField* field = fMessage.Output.Find(argument);
  if (!field) {
    throw EQELError(Format("Invalid expression for %s.%s field: %s", fMessage.Name, column->Name(), expression),
                    Source);
  }
  field->ChangeColumn = column;
  if (isChange) {
    Include(column, caShowSign);
    AssignRenderer(column, "PlusMinus");
  }
  return true;
}

/// Returns the column that the user sees for this one.
TVynColumn* TTableBuilder::AddReferenceOf(TVynColumn* column, const TXmlNode& node) {
  if (const auto lookup = fMessage.Lookups.find(column->Name()); lookup != fMessage.Lookups.end()) {
    TVynColumn* shown = AddLookup(column, lookup->second);
    if (!lookup->second.LookupCaption.isEmpty()) shown->SetDescription(lookup->second.LookupDescription);
    return shown;
  }
  if (const QString type = node.GetAttr("Enum"); !type.isEmpty()) {
    return AddEnumText(column,
                       *fMessage.Iface().UseEnumeration(type, fMessage, column->Name(), "TKelmaIface.CreateTable"));
  }
  if (const QString table = node.GetAttr("MasterTable"); !table.isEmpty()) {
    fForeignKeys.push_back({column, table, node.GetAttr("MasterField")});
  }
  return column;
}

void TTableBuilder::SetupRequestID(TVynColumn* column) {
  if (fMessage.RequestID) throw Exception(Format("RequestID column already exists in %s table", fMessage.Name));
  if (column->DataType() != dtInt64) {
    throw Exception(Format("RequestID column in %s table should be of type Integer", fMessage.Name));
  }
  fMessage.RequestID = column;
  fKey << column->Name();
}

}  // namespace salvent
