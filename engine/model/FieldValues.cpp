#include "engine/decoding/FieldText.h"
#include "engine/model/KelmaIface.h"
#include "engine/model/ParamStrings.h"
#include "foundation/translation/Texts.h"
#include "platform/Format.h"
#include "settings/Settings.h"
#include "settings/storage/NamedStorages.h"
#include "settings/valuesets/ValueSets.h"
#include "store/VynData.h"
#include "store/criteria/VynParams.h"

namespace salvent {

namespace {

constexpr int OwnDecimals = -1;

TFixed ToDecimal(const Variant& value) {
  if (value.Type() == varCurrency) return FixedCompact(value.ToFixed());
  if (VarIsFixed(value) || IsIntegerType(value.Type())) return value.ToFixed();
  return ToFixed(value.ToDouble());
}

QString NumberText(const Variant& value, int decimals) {
  return FixedToStr(ToDecimal(value), TFormatSettings::Invariant(), false, decimals);
}

QString FormatNumberAutoDecimals(const Variant& value, int size) {
  QString text = NumberText(value, OwnDecimals);
  return text.insert(text.startsWith(u'-') ? 1 : 0, QString(size - text.size(), u'0'));
}

/// The engine takes "C..." for a time relative to the present, and "U" for one that is not set.
bool IsTimeMark(const Variant& value) {
  return value.IsString() && (value.ToString().startsWith(u'C') || value.ToString().startsWith(u'U'));
}

QString TimeText(const Variant& value) {
  if (!IsTimeMark(value)) return TimeToStr(value.ToDateTime());
  const QString mark = value.ToString();
  return TranslateConst(mark.startsWith(u'U') ? "TimeUndefined" : mark == "C" ? "TimeCurrent" : "TimeUnconfirmed");
}

/// Whether the number is exact, as a decimal or an integer is, and has more decimals than `count`: such a number goes
/// as it is or not at all, never rounded. A floating one has no decimals of its own to lose.
bool HasMoreDecimals(const Variant& value, int count) {
  if (value.Type() != varCurrency && !VarIsFixed(value) && !IsIntegerType(value.Type())) return false;
  return FixedCompact(ToDecimal(value)).Scale > count;
}

QString UnpaddedText(const TKelmaField& field, const Variant& value, int decimals) {
  const auto impliedPoint = [&](int count) {
    if (HasMoreDecimals(value, count)) {
      throw EQELError(
          Format("The value %s of %s.%s has more decimals than the %d that the field holds",
                 NumberText(FixedCompact(ToDecimal(value)), OwnDecimals), field.Message().Name, field.Name, count),
          "TKelmaField.FormatValue");
    }
    return ConvertInteger(NumberText(value, count), field.Size, count);
  };
  switch (field.Type) {
    case ftInteger: return impliedPoint(0);
    case ftFixed: return impliedPoint(field.Decimals);
    case ftFloat:
      if (decimals >= 0) return impliedPoint(decimals);
      throw EQELError(
          Format("Unable to format float value for %s field in %s request, cos SECBOARD, SECCODE pair is not specified",
                 field.Name, field.Message().Name),
          "TKelmaField.FormatValue");
    case ftDate: return FormatDateTime("yyyymmdd", value.ToDateTime());
    case ftTime: return IsTimeMark(value) ? value.ToString() : FormatDateTime("hhnnss", value.ToDateTime());
    case ftFloatPoint: return FormatNumberAutoDecimals(value, field.Size);
    case ftBitStr: return IntToBitStr(value.ToInt64(), field.Size);
    default: return value.ToString();
  }
}

Variant DisplayValue(const TKelmaField& field, const Variant& value, int decimals) {
  if (IsNumberType(field.Type)) {
    // A number shows through its mask as it does in the tables, such as an order number without digit grouping.
    if (!field.DisplayMask.isEmpty()) return FormatFixed(field.DisplayMask, ToDecimal(value));
    const bool bySecurity = field.Type == ftFloat && field.GetPrecision() < 0 && !field.Flags.Has(kffMinStepDecimals);
    const int precision = std::max(bySecurity ? decimals : field.GetPrecision(), OwnDecimals);
    const bool general = value.Type() == varCurrency && precision < 0;
    return FixedToStr(ToDecimal(value), FormatSettings(), !general, precision);
  }
  if (field.Type == ftDate) return DateToStr(value.ToDateTime());
  if (field.Type == ftTime) return TimeText(value);
  if (SameText(field.Name, "PERMISSION")) return BitStrToIntReverse(value.ToAnsi().toStdString(), field.Size);
  return value.ToString();
}

}  // namespace

QString TKelmaField::FormatValue(const Variant& value, int decimals) const {
  const QString text = VarAssigned(value) ? UnpaddedText(*this, value, decimals) : QString();
  if (text.size() > Size) {
    throw EQELError(Format("Too long value for %s.%s(%d) parameter: %d", Message().Name, Name, Size, text.size()),
                    "TKelmaField.FormatValue");
  }
  return text.leftJustified(Size);
}

Variant TKelmaField::LookupValue(const Variant& value, int decimals) const {
  if (!VarAssigned(value)) return QString();
  if (Enumeration && Enumeration->NamesBits()) {
    // A string of bits, as PERMISSION, reads as its number first.
    const std::int64_t number = IsNumberType(Type) ? value.ToInt64() : DisplayValue(*this, value, 0).ToInt64();
    return Enumeration->BitNames(static_cast<std::uint64_t>(number));
  }
  if (Enumeration) {
    if (const TKelmaEnumConst* constant = Enumeration->Find(value.ToString())) return constant->Description;
  } else if (Lookup && Lookup->LookupMsg->VynTable) {
    const TVynRecord* row = Lookup->LookupMsg->VynTable->Records().Find({value});
    if (row) return row->GetDataN(Lookup->ResultField);
  }
  return DisplayValue(*this, value, decimals);
}

void TKelmaField::CheckIfAllowedByDataSet(const TVynParams* params, const Variant& value) const {
  const TValueSets* sets = Message().Iface().ValueSets;
  if (ValueSet.isEmpty() || !sets || !params || !fList->SecBoard || !Settings().Datasets().ReadOnly()) return;
  const TValueSet* set = sets->Find(ValueSet);
  const QString id = VarToStr(value);
  if (!set || id.isEmpty() || set->Contains(VarToStr(params->Get("SECBOARD")), id)) return;
  throw EQELError(Format(TranslateConst("ValueSetCheckFailed"), LookupValue(value, 0), Caption), "TKelmaField.Check");
}

}  // namespace salvent
