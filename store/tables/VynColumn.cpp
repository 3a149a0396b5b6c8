#include "store/tables/VynColumn.h"

#include <algorithm>
#include <cstring>

#include "platform/Checked.h"
#include "store/model/VynStore.h"
#include "store/tables/VynProvider.h"

namespace salvent {
namespace {

constexpr TVynAttributes LayoutAttributes{caCalculated, caCaseless,  caDelayedCalc,
                                          caVirtualKey, caDontStore, caLazyLookup};

/// The count that precedes the characters of dtAnsiString and dtWideString values.
using TTextLength = std::uint16_t;

/// Copies the text and ends it with zero bytes, as far as the room allows.
void WriteText(std::byte* place, int room, QByteArrayView text) {
  if (!text.isEmpty()) std::memmove(place, text.data(), text.size());
  std::fill(place + text.size(), place + room, std::byte{});
}

}  // namespace

TVynColumn::TVynColumn(const QString& name, TVynDataType dataType) : TVynName(name) {
  SetDataType(dataType);
}

TVynTable* TVynColumn::Table() const {
  return Owner() ? static_cast<TVynColumnList*>(Owner())->Table() : nullptr;
}

/// A value with which the records can't be laid out, such as a malformed expression, is taken back.
template <class T>
void TVynColumn::Change(T& field, const T& value, bool altersLayout) {
  Notify(acPrepareUpdate, nullptr, altersLayout);
  const auto assign = [&](const T& newValue) {
    field = newValue;
    UpdateDataSize();
    Notify(acConfirmUpdate, nullptr, altersLayout);
  };
  const T former = field;
  try {
    assign(value);
  } catch (...) {
    assign(former);
    throw;
  }
}

void TVynColumn::SetIndex(int index) {
  if (index != fIndex) Change(fIndex, index, true);
}

void TVynColumn::SetDataType(TVynDataType dataType) {
  if (dataType == fDataType) return;
  if (dataType > dtCustomData) VynError("DataTypeUnsupported");
  Notify(acPrepareUpdate, nullptr, 1);
  fDataType = dataType;
  if (!VynIntegerTypes.Has(dataType)) fAttributes -= caAutoInc;
  fPrecision = dataType == dtDouble ? 15 : dataType == dtCurrency || dataType == dtFixed ? 18 : 0;
  fDecimals = dataType == dtCurrency ? CurrencyDecimals : dataType == dtDouble || dataType == dtFixed ? -1 : 0;
  fLength = dataType == dtChar ? 1 : VynTextTypes.Has(dataType) ? DefaultVariableLength : 0;
  UpdateDataSize();
  Notify(acConfirmUpdate, nullptr, 1);
}

void TVynColumn::SetLength(int length) {
  if (!VynTextTypes.Has(fDataType)) {
    fLength = length;
  } else if (length != fLength) {
    Change(fLength, std::max(length, 0), true);
  }
}

void TVynColumn::UpdateDataSize() {
  switch (fDataType) {
    case dtChar: fDataSize = fLength; break;
    case dtAnsiString: fDataSize = CheckedCast<TTextLength>(fLength) + 3; break;
    case dtWideString: fDataSize = 2 * CheckedCast<TTextLength>(fLength) + 4; break;
    default: fDataSize = DataSizeMap[static_cast<int>(fDataType)];
  }
}

void TVynColumn::SetDefaultValue(const Variant& value) {
  if (!value.IsIdentical(fDefaultValue)) Change(fDefaultValue, value, true);
}

void TVynColumn::SetDictionary(const QString& dictionary) {
  if (dictionary != fDictionary) Change(fDictionary, dictionary, true);
  fVocabulary.reset();
}

void TVynColumn::SetCustomData(std::shared_ptr<IVynCustomData> handler) {
  if (fDataType != dtCustomData) VynError("DataTypeUnsupported");
  fCustomData = std::move(handler);
}

void TVynColumn::SetAttributes(TVynAttributes attributes) {
  if (attributes == fAttributes) return;
  if (attributes.HasAll({caDelayedCalc, caDontStore})) VynError("Column %s cannot be delayed and not stored", Name());
  if ((attributes - fAttributes).Has(caAutoInc) && !VynIntegerTypes.Has(fDataType)) SetDataType(dtInteger);
  Change(fAttributes, attributes, attributes * LayoutAttributes != fAttributes * LayoutAttributes);
}

void TVynColumn::SetAttribute(TVynAttribute attribute, bool value) {
  SetAttributes(value ? fAttributes + attribute : fAttributes - attribute);
}

void TVynColumn::SetAllowNull(bool value) {
  if (!value && IsLookupKey()) fTargetField->SetVirtualKey(false);
  SetAttribute(caAllowNull, value);
}

void TVynColumn::SetVirtualKey(bool value) {
  const bool keyMustBeStored = fSourceField && fSourceField->IsPrimaryKey() && !fSourceField->AllowNull();
  SetAttributes(value && !keyMustBeStored ? fAttributes + caVirtualKey - caLazyLookup : fAttributes - caVirtualKey);
}

int TVynColumn::GetAutoIncValue() {
  return fAutoIncSeed = CheckedAdd(fAutoIncSeed, fAutoIncStep);
}

void TVynColumn::SetExpression(const QString& expression) {
  if (expression == fExpression) return;
  Change(fExpression, expression, true);
  UpdateCalculated();
}

void TVynColumn::SetOnGetValue(TVynGetValueEvent handler) {
  Change(fOnGetValue, handler, true);
  UpdateCalculated();
}

void TVynColumn::UpdateCalculated() {
  const bool calculated = !fExpression.isEmpty() || fOnGetValue;
  SetAttributes(calculated ? fAttributes + caCalculated - caReadOnly : fAttributes - caCalculated);
}

bool TVynColumn::IsPrimaryKey() const {
  const TVynView* primary = Table() ? Table()->PrimaryView() : nullptr;
  return primary && primary->Columns().IndexOf(this) >= 0;
}

void TVynColumn::ForeignKey(const QString& masterTable, const QString& masterField) {
  if (!Table()) VynError("TablePartOfStore", QString());
  if (!Table()->Store()) VynError("TablePartOfStore", Table()->Name());
  const TVynTable* master = Table()->Columns().GetTable(masterTable);
  TVynColumn* key = master->Columns().GetName(masterField);
  if (!HaveSameBufferForm(fDataType, key->fDataType)) {
    VynError("DataTypeMismatch", Table()->Name(), Name(), master->Name(), key->Name());
  }
  SetMaster(key);
  Notify(acConfirmUpdate, nullptr, 1);
}

void TVynColumn::SetMaster(TVynColumn* masterField) {
  fMasterField = masterField;
  fMasterTable = masterField ? masterField->Table() : nullptr;
}

void TVynColumn::SetLookupFilter(const QString& filter) {
  if (filter == fLookupFilter) return;
  if (!filter.isEmpty()) {
    if (!fMasterTable) VynError("LookupReference");
    ParseColumnExpression(filter, fMasterTable->Columns());
  }
  Change(fLookupFilter, filter, false);
}

Variant TVynColumn::LookupValue(const Variant& value) const {
  const TVynColumn* shown = IsLookupKey() && fMasterTable ? fTargetField->TargetField() : nullptr;
  const TVynRecord* master = shown ? fMasterTable->Records().Find({value}) : nullptr;
  return master ? master->GetDataC(shown) : value;
}

void TVynColumn::SetDisplayLabel(const QString& label) {
  if (label != DisplayLabel()) Change(fDisplayLabel, label, false);
}

void TVynColumn::SetDescription(const QString& description) {
  if (description != fDescription) Change(fDescription, description, false);
}

void TVynColumn::SetDisplayMask(const QString& mask) {
  if (mask != fDisplayMask) Change(fDisplayMask, Trim(mask), false);
}

void TVynColumn::SetPrecision(int precision) {
  if (precision != fPrecision) Change(fPrecision, precision, false);
}

void TVynColumn::SetVisibility(TVynVisibility visibility) {
  if (visibility != fVisibility) Change(fVisibility, visibility, false);
}

bool TVynColumn::Visible() const {
  if (fVisibility != viSpecial) return fVisibility == viRegular;
  const TVynStore* store = Table() ? Table()->Store() : nullptr;
  return store && store->Visibility() == viSpecial;
}

int TVynColumn::ActualSize() const {
  // A virtual key shares the slot of its lookup column.
  if (fOccurences.HasAny({coDontStore, coVirtualKey})) return 0;
  if (!IsReference()) return fDataSize;
  return fOccurences.Has(coShortLookup) ? sizeof(TVynStaticLookup) : sizeof(TVynNormalLookup);
}

TVynRawValue TVynColumn::ReadText(const std::byte* slot) const {
  if (fDataType == dtChar) return {slot, static_cast<int>(strnlen(reinterpret_cast<const char*>(slot), fLength))};
  if (fDataType != dtMemoString) return {slot + sizeof(TTextLength), TVynRawValue{slot}.As<TTextLength>()};
  const auto* shared = TVynRawValue{slot}.As<const TVynSharedText*>();
  return shared ? TVynRawValue{shared->Text().data(), static_cast<int>(shared->Text().size())} : TVynRawValue{"", 0};
}

void TVynColumn::WriteSlot(std::byte* buffer, TVynRawValue value) const {
  std::byte* const slot = buffer + fDataOffset;
  switch (fDataType) {
    case dtUnknown:
    case dtExtended: VynError("DataTypeUnsupported");
    case dtChar: WriteText(slot, fDataSize, value.Ansi()); break;
    case dtAnsiString:
    case dtWideString: {
      const auto length = static_cast<TTextLength>(value ? value.Length : 0);
      WriteText(slot + sizeof length, fDataSize - static_cast<int>(sizeof length), value.Bytes(fDataType));
      std::memcpy(slot, &length, sizeof length);
      break;
    }
    case dtMemoString: {
      auto* const former = TVynRawValue{slot}.As<TVynSharedText*>();
      const QByteArrayView text = value.Ansi();
      TVynSharedText* shared = text.isEmpty() || text[0] == 0 ? nullptr : Table()->Strings().ReferString(this, text);
      std::memcpy(slot, &shared, sizeof shared);
      if (former) former->Release();
      break;
    }
    case dtCustomData: IntfToBuffer(slot, BufferToIntf(value)); break;
    default: value ? std::memmove(slot, value.Data, fDataSize) : std::memset(slot, 0, fDataSize);
  }
  SetHasValue(buffer, bool(value));
}

}  // namespace salvent
