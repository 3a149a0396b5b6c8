#include "engine/model/ParamStrings.h"

#include <algorithm>

#include "engine/model/KelmaIface.h"
#include "store/criteria/VynParams.h"

namespace salvent {

namespace {

/// Writes the fields of one request.
class TParamWriter {
public:
  TParamWriter(const TKelmaMessage& message, const TVynParams* params, bool includeDisabled)
      : fMessage(message),
        fParams(params),
        fIncludeDisabled(includeDisabled),
        fDecimals(message.GetDecimalsForParams(params)) {}

  QString Write() {
    const auto inBlock = [](const TKelmaField* field) { return field->Flags.Has(kffVarBlock); };
    const std::span<TKelmaField* const> fields(fMessage.Input.begin(), fMessage.Input.end());
    const auto blockBegin = std::ranges::find_if(fields, inBlock);
    const auto blockEnd = std::find_if(fields.rbegin(), std::reverse_iterator(blockBegin), inBlock).base();
    int repeats = 0;
    for (const TKelmaField* field : fields) {
      if (inBlock(field)) repeats = std::max(repeats, ValueCount(*field));
    }

    for (const TKelmaField* field : std::span(fields.begin(), blockBegin)) WriteField(*field, 0);
    for (int round = 0; round < std::max(repeats, 1); ++round) {
      for (const TKelmaField* field : std::span(blockBegin, blockEnd)) {
        if (repeats > 0 || !inBlock(field)) WriteField(*field, round);
      }
    }
    for (const TKelmaField* field : std::span(blockEnd, fields.end())) WriteField(*field, 0);
    return fText;
  }

  /// The field whose value is being written, while its text is made: a refusal of its value leaves it there.
  const TKelmaField* Writing = nullptr;
  const Variant* WritingValue = nullptr;

private:
  const TVynParam* EnabledParam(const TKelmaField& field) const {
    const TVynParam* param = FindInputName(fParams, field, fIncludeDisabled);
    return param && param->Enabled() ? param : nullptr;
  }

  int ValueCount(const TKelmaField& field) const {
    const TVynParam* param = EnabledParam(field);
    return !param || (param->Items().empty() && param->Value().IsEmpty()) ? 0 : GetParamValueCount(*param);
  }

  const Variant& ValueOf(const TKelmaField& field, int round) const {
    const TVynParam* param = EnabledParam(field);
    if (!field.Flags.Has(kffVarBlock)) return param ? param->Value() : field.DefaultValue;
    return round < ValueCount(field) ? GetParamValue(*param, round) : field.DefaultValue;
  }

  void WriteField(const TKelmaField& field, int round) {
    const Variant& value = ValueOf(field, round);
    field.CheckIfAllowedByDataSet(fParams, value);
    Writing = &field;
    WritingValue = &value;
    QString text = field.FormatValue(value, fDecimals);
    Writing = nullptr;
    for (const TValueFormatter& formatter : fMessage.ValueFormatters) {
      formatter(fMessage, field, value, fDecimals, fParams, text);
    }
    fText += text;
  }

  const TKelmaMessage& fMessage;
  const TVynParams* const fParams;
  const bool fIncludeDisabled;
  const int fDecimals;
  QString fText;
};

}  // namespace

const TVynParam* FindInputName(const TVynParams* params, const QString& name) {
  for (int index = 0; params && index < params->Count(); ++index) {
    if ((*params)[index].Alias() == name) return &(*params)[index];
  }
  return nullptr;
}

const TVynParam* FindInputName(const TVynParams* params, const TKelmaField& field, bool includeDisabled) {
  if (field.Flags.Has(kffDisabled) && !includeDisabled) return nullptr;
  const TVynParam* param = FindInputName(params, field.Name);
  return param || field.Alias.isEmpty() ? param : FindInputName(params, field.Alias);
}

QString ConvertInteger(QString text, int size, int decimals) {
  const qsizetype point =
      std::max({text.lastIndexOf(u'.'), text.lastIndexOf(u','), text.lastIndexOf(FormatSettings().DecimalSeparator)});
  const qsizetype wholeLength = point < 0 ? text.size() : point;
  text.remove(wholeLength, 1);
  text.resize(std::max<qsizetype>(wholeLength + decimals, 0), u'0');

  const int start = text.startsWith(u'-') ? 1 : 0;
  while (text.size() > std::max(size, start) && text[start] == u'0') text.remove(start, 1);
  return text.insert(start, QString(size - text.size(), u'0'));
}

QString IntToBitStr(std::int64_t value, int size) {
  QString text(size, u'0');
  for (int bit = 0; bit < std::min(size, 64); ++bit) {
    if (value >> bit & 1) text[bit] = u'1';
  }
  return text;
}

QString TKelmaMessage::ConstructParamString(const TVynParams* params, bool includeDisabled) const {
  return TParamWriter(*this, params, includeDisabled).Write();
}

std::pair<const TKelmaField*, Variant> TKelmaMessage::RefusedField(const TVynParams* params) const {
  TParamWriter writer(*this, params, false);
  try {
    writer.Write();
  } catch (const EQELError&) {
    if (writer.Writing) return {writer.Writing, *writer.WritingValue};
  }
  return {};
}

QString TKelmaMessage::CheckInputParams(const QString& text, bool pad) const {
  const QString result = pad || text.isEmpty() ? text.leftJustified(Input.Length, u' ', true) : text;
  if (RefererCount > 0 && !Trim(result).isEmpty()) {
    throw EQELError(Format("Other tables refer to %s. Input parameters not allowed", Name),
                    "TKelmaMessage.CheckInputParams");
  }
  return result;
}

int TKelmaMessage::VisibleParamsLength(const TVynParams* params) const {
  int length = 0;
  for (int index = 0; params && index < params->Count(); ++index) {
    const TVynParam& param = (*params)[index];
    const auto names = [&](const TKelmaField* role) { return role && SameText(param.Name(), role->Name); };
    if (!param.Visible() && !names(Input.SecBoard) && !names(Input.SecCode)) continue;
    if (const TKelmaField* field = Input.Find(param.Alias())) length += field->Size;
  }
  return length;
}

int TKelmaMessage::GetDecimalsForParams(const TVynParams* params) const {
  if (!params || !Input.SecBoard || !Input.SecCode) return -1;
  const TVynParam* board = params->Find("SECBOARD");
  const TVynParam* code = params->Find("SECCODE");
  if (!board || !code) return -1;
  const PSecurityAttributes security = fIface.GetSecurityAttributes(VarToStr(board->Value()), VarToStr(code->Value()));
  return security ? security->Props.Decimals : -1;
}

}  // namespace salvent
