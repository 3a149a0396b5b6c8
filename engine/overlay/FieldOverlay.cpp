#include "engine/overlay/FieldOverlay.h"

#include "engine/model/KelmaIface.h"
#include "engine/overlay/OverlayAttributes.h"
#include "settings/valuesets/ValueSet.h"

namespace salvent {

namespace {

constexpr char ConfigureSource[] = "TKelmaField.Configure";
constexpr char CreateSource[] = "TKelmaIface.CreateTable";
/// Longer texts of the terminal's own tables are kept outside their records.
constexpr int MaxInlineText = 63;

enum class TKelmaFieldVisibility { kfvFalse, kfvAdmin, kfvDisabled, kfvSecUniq, kfvRussian };
using enum TKelmaFieldVisibility;
using TVisibilities = FlagSet<TKelmaFieldVisibility>;

/// What a modifier makes of a field of one type.
struct TTypeModifier {
  const char* Name;
  TTEFieldType From;
  TTEFieldType To;
  TVynDataType Override = dtUnknown;
};

constexpr TTypeModifier TypeModifiers[] = {
    {"Integer", ftInteger, ftInteger, dtInteger},
    {"Integer", ftChar, ftInteger},
    {"BitStr", ftChar, ftBitStr},
    {"BitStr", ftInteger, ftInteger, dtCardinal},
    {"Fixed", ftChar, ftFixed},
    {"Fixed", ftInteger, ftFixed},
    {"Fixed", ftFixed, ftFixed},
    {"Fixed", ftFloat, ftFixed},
    {"Memo", ftChar, ftChar, dtMemoString},
    {"Cardinal", ftInteger, ftInteger, dtCardinal},
    {"Smallint", ftInteger, ftInteger, dtSmall},
    {"FloatPoint", ftChar, ftFloatPoint},
    {"FloatPoint", ftInteger, ftFloatPoint},
    {"FloatPoint", ftFloatPoint, ftFloatPoint},
    {"FloatPoint", ftFixed, ftFixed, dtFixed},
    {"FloatPoint", ftFloat, ftFloat, dtFixed},
    {"Boolean", ftChar, ftBoolean},
};

constexpr std::pair<const char*, TKelmaFieldOption> OptionAttributes[] = {
    {"ZeroEmpty", kfoZeroEmpty},       {"ZeroNull", kfoZeroNull},       {"AlwaysRender", kfoAlwaysRender},
    {"ShowSign", kfoShowSign},         {"RowDecimals", kfoRowDecimals}, {"WantNulls", kfoWantNulls},
    {"DontTrim", kfoDontTrimSpecials},
};

void ApplyTypeModifier(TKelmaField& field, const QString& name, bool optional) {
  bool known = false;
  for (const TTypeModifier& modifier : TypeModifiers) {
    if (!SameText(modifier.Name, name)) continue;
    known = true;
    if (modifier.From != field.Type || (modifier.To == ftBoolean && field.Size != 1)) continue;
    field.Type = modifier.To;
    field.TypeOverride = modifier.Override;
    if (SameText(name, "Fixed")) field.Decimals = 2;
    if (field.Type == ftBoolean) field.Enumeration = nullptr;
    if (field.Type != ftChar) field.Options.Exclude(kfoSingleChar);
    return;
  }
  if (!known) {
    throw EQELError(Format("Unknown field type modifier %s for %s.%s", name, field.Message().Name, field.Name),
                    ConfigureSource);
  }
  if (!optional) ThrowModifierNotAllowed(name, field.Message(), field.Name, ConfigureSource);
}

void ConfigureLatName(TKelmaField& field, const TXmlNode& node) {
  const QString name = node.GetAttr("LatName");
  if (name.isEmpty() || !ShowsLatinTexts()) return;
  field.LatName = field.List().Find(name);
  if (field.LatName) return field.LatName->Flags.Include(kffDisabled);
  if (IsOptional(node.Parent().FindChild("Field", "Name", name))) return;
  throw EQELError(
      Format("Unknown field %s specified as latname for field %s.%s", name, field.Message().Name, field.Name),
      ConfigureSource);
}

void ConfigureDisplay(TKelmaField& field, const TXmlNode& node) {
  if (const QString caption = LocalizedAttr(node, "Caption"); !caption.isEmpty()) field.SetCaption(caption);
  if (const QString text = LocalizedAttr(node, "Description"); !text.isEmpty()) field.Description = Trim(text);
  field.RenderName = node.GetAttr("Renderer", field.RenderName);
  field.DisplayMask = node.GetAttr("DisplayMask", field.DisplayMask);
  if (IsNumberType(field.Type) && field.Type != ftInteger)
    field.Precision = node.GetIntAttr("Precision", field.Precision);
}

void ConfigureDictionary(TKelmaField& field, const TXmlNode& node) {
  const QString dictionary = field.Message().Iface().GetDictionary(node.GetAttr("Dictionary"));
  if (dictionary.isEmpty()) return;
  if (field.Type != ftChar) ThrowModifierNotAllowed("Dictionary", field.Message(), field.Name, ConfigureSource);
  field.TypeOverride = dtMemoString;
  field.Dictionary = dictionary;
}

void ConfigureForeignKey(TKelmaField& field, const TXmlNode& node) {
  if (node.GetAttr("MasterTable").isEmpty()) return;
  field.Flags.Include(kffForeignKey);
  field.MasterTable = node.GetAttr("MasterTable");
  field.MasterField = node.GetAttr("MasterField");
}

/// The attributes of every kind of field.
void ConfigureXML(TKelmaField& field, const TXmlNode& node) {
  ConfigureDisplay(field, node);
  field.ChangeIndex = static_cast<std::uint32_t>(node.GetInt64Attr("ChangeIndex", field.ChangeIndex));
  for (const auto& [name, option] : OptionAttributes) {
    field.Options.Set(option, node.GetBoolAttr(name, field.Options.Has(option)));
  }
  if (node.GetBoolAttr("NoCase")) field.Flags.Include(kffNoCase);
  field.SetKey(node.GetBoolAttr("Key", field.Flags.Has(kffKey)));
  if (field.Type == ftFixed) field.Decimals = node.GetIntAttr("Decimals", field.Decimals);
  if (const QString type = node.GetAttr("Enum"); !type.isEmpty()) {
    field.Enumeration =
        field.Message().Iface().UseEnumeration(type, field.Message(), field.Name, "TKelmaField.SetEnumeration");
  }
  ConfigureDictionary(field, node);
  ConfigureAlias<TKelmaField>(field, field.List(), node);
  ConfigureForeignKey(field, node);
  ConfigureRoles(field, node);
}

void MakeSecUniq(TKelmaField& field, const QString& source) {
  if (field.List().Flags.Has(klfSharp)) {
    throw EQELError(Format("Field %s.%s can't be marked as \"secuniq\" cos some fields have kffSharp flag",
                           field.Message().Name, field.Name),
                    source);
  }
  field.Flags = field.Flags + kffSecUniq - kffVisible;
  field.List().SecUniq = &field;
}

void SetVisibility(TKelmaField& field, const TXmlNode& node, TVisibilities allowed, const QString& source) {
  const QString text = node.GetAttr("Visible");
  if (text.isEmpty()) return;
  const int index = IndexText(text, {"false", "admin", "disabled", "secuniq", "russian"});
  if (index < 0) ThrowBadVisibility(text, field.Message(), field.Name, source);
  const auto visibility = static_cast<TKelmaFieldVisibility>(index);
  if (!allowed.Has(visibility)) {
    throw EQELError(
        Format("Value \"%s\" is not allowed for field %s.%s.Visible", text, field.Message().Name, field.Name), source);
  }
  if (visibility == kfvFalse) field.Flags.Exclude(kffVisible);
  if (visibility == kfvAdmin) field.Flags.Include(kffAdminVisible);
  if (visibility == kfvDisabled || (visibility == kfvRussian && ShowsLatinTexts())) field.Flags.Include(kffDisabled);
  if (visibility == kfvSecUniq) MakeSecUniq(field, source);
}

[[noreturn]] void ThrowNoBaseField(const TKelmaMessage& table, const QString& name) {
  throw EQELError(Format("Field %s is not found in base table %s for %s", name, table.BaseTable->Name, table.Name),
                  CreateSource);
}

}  // namespace

void ConfigureRoles(TKelmaField& field, const TXmlNode& node) {
  if (node.GetBoolAttr("SecCode")) field.Flags.Include(kffSecCode);
  if (node.GetBoolAttr("SecBoard")) field.Flags.Include(kffSecBoard);
  field.ValueSet = node.GetAttr("ValueSet", field.ValueSet);
  if (!CheckValueSetType(field.ValueSet)) field.ValueSet.clear();
}

void ConfigureField(TKelmaField& field, const TXmlNode& node) {
  if (node.GetBoolAttr("Qty")) field.Flags.Include(kffQuantity);
  if (node.GetBoolAttr("Rate")) field.Flags.Include(kffMinStepDecimals);
  const QString modifier = field.Flags.HasAny({kffQuantity, kffMinStepDecimals}) ? "FloatPoint" : node.GetAttr("Type");
  if (!modifier.isEmpty()) ApplyTypeModifier(field, modifier, IsOptional(node));
  ConfigureLatName(field, node);
  ConfigureXML(field, node);
  SetVisibility(field, node, TVisibilities::Range(kfvFalse, kfvRussian), ConfigureSource);
}

void CreateField(TKelmaMessage& table, const TXmlNode& node) {
  auto field = std::make_unique<TKelmaField>(table.Output);
  field->Name = node.NeedAttr("Name");
  field->Type = ParseFieldType(node.GetAttr("Type", "Char"), table, field->Name);
  field->Size = node.GetIntAttr("Size", DefaultFieldSize(field->Type));
  field->Offset = table.Output.Length;
  if (field->Type == ftFixed) field->Decimals = 2;
  if (field->Type == ftChar && field->Size > MaxInlineText) field->TypeOverride = dtMemoString;
  field->Options.Set(kfoSingleChar, field->Type == ftChar && field->Size == 1);
  table.Output.Length += field->Size;

  TKelmaField& added = *table.Output.Add(std::move(field));
  ConfigureXML(added, node);
  SetVisibility(added, node, {kfvFalse, kfvAdmin, kfvRussian}, CreateSource);
}

void DeriveField(TKelmaMessage& table, const TXmlNode& node) {
  const TKelmaFields& baseFields = table.BaseTable->Output;
  const QString name = node.NeedAttr("Name");
  const QString latName = node.GetAttr("LatName");
  TKelmaField* latin = latName.isEmpty() ? nullptr : baseFields.Find(latName);
  TKelmaField* base = baseFields.Find(name) ? baseFields.Find(name) : latin;
  if (!base && !CheckRequires(*table.BaseTable, node)) return;
  if (!base) ThrowNoBaseField(table, name);

  TKelmaField& field = *table.Output.Add(base->CreateCopy(table.Output, name));
  field.BaseField = base;
  if (!latName.isEmpty() && ShowsLatinTexts()) {
    if (!latin) ThrowNoBaseField(table, latName);
    field.Size = latin->Size;
    field.BaseField = latin;
  }
  ConfigureXML(field, node);
  SetVisibility(field, node, kfvRussian, "TKelmaIface.CreateTableBasedOn");
}

}  // namespace salvent
