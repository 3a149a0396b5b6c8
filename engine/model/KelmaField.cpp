#include "engine/model/KelmaField.h"

#include <algorithm>

#include "engine/model/KelmaMessage.h"
#include "settings/Edition.h"
#include "store/tables/VynTable.h"

namespace salvent {

namespace {

/// The fields that tell where a row belongs and how its numbers are read.
constexpr TKelmaFieldFlags PreparsedFields{kffKey,        kffSecBoard, kffSecCode, kffDecimals,
                                           kffLotDivider, kffMinStep,  kffMarketId};

int IndexOfFlag(const TKelmaFields& fields, TKelmaFieldFlag flag) {
  const auto found = std::ranges::find_if(fields, [=](const TKelmaField* field) { return field->Flags.Has(flag); });
  return found == fields.end() ? -1 : static_cast<int>(found - fields.begin());
}

int LastPreparsedField(const TKelmaFields& fields) {
  int last = fields.Count() - 1;
  while (last >= 0 && !fields[last]->Flags.HasAny(PreparsedFields)) --last;
  return last >= 0 && SupportedMarketTypes.Has(mktFO) ? fields.Count() - 1 : last;
}

}  // namespace

TVynDataType FieldTypeTeToVyn(TTEFieldType type, int size, int decimals) {
  switch (type) {
    case ftChar: return size <= 32 ? dtChar : dtAnsiString;
    case ftInteger: return size <= 4 ? dtSmall : size <= 9 ? dtInteger : dtInt64;
    case ftFixed: return decimals >= 0 && decimals <= 4 && size - decimals < 15 ? dtCurrency : dtFixed;
    case ftFloat: return dtDouble;
    case ftDate: return dtDate;
    case ftTime: return dtTime;
    case ftFloatPoint: return dtFixed;
    case ftBitStr: return size <= 8 ? dtByte : size <= 16 ? dtWord : size <= 32 ? dtCardinal : dtUInt64;
    case ftBoolean: return dtBoolean;
    case ftDateTime: return dtDateTime;
  }
  return dtAnsiString;
}

TKelmaField::TKelmaField(TKelmaFields& list) : fList(&list) {
  Flags.Set(kffInput, list.Flags.Has(klfInput));
}

TKelmaMessage& TKelmaField::Message() const {
  return fList->Message();
}

std::unique_ptr<TKelmaField> TKelmaField::CreateCopy(TKelmaFields& list, const QString& name) const {
  auto copy = std::make_unique<TKelmaField>(*this);
  copy->fList = &list;
  copy->Name = name;
  copy->Flags.Exclude(kffKey);
  copy->SetKey(Flags.Has(kffKey));
  return copy;
}

TVynDataType TKelmaField::VynDataType(int size) const {
  return TypeOverride != dtUnknown ? TypeOverride : FieldTypeTeToVyn(Type, size != 0 ? size : Size, Decimals);
}

int TKelmaField::GetPrecision() const {
  if (Type == ftFixed && TypeOverride != dtFixed && Precision < 0) return Decimals;
  return IsNumberType(Type) && Type != ftInteger ? Precision : 0;
}

TVynVisibility TKelmaField::GetVisibility() const {
  if (!Flags.Has(kffVisible)) return viNothing;
  return Flags.Has(kffAdminVisible) ? viSpecial : viRegular;
}

void TKelmaField::SetFlags(TKelmaFieldFlags flags) {
  if (flags == Flags) return;
  if (!Flags.Has(kffInput) || flags + kffDisabled != Flags + kffDisabled) {
    throw EQELError(Format("Unable to modify %s.%s field flags", Message().Name, Name), "TKelmaField.SetFlags");
  }
  Flags = flags;
}

void TKelmaField::SetKey(bool key) {
  if (Flags.Has(kffKey) == key || Message().Flags.Has(kmfOrderBook)) return;
  Flags.Set(kffKey, key);
  if (key) {
    fList->KeyFields.push_back(this);
  } else {
    std::erase(fList->KeyFields, this);
  }
  fList->Flags.Set(klfKey, !fList->KeyFields.empty());
}

TKelmaFields::TKelmaFields(TKelmaMessage& message, bool isInput) : TKelmaList(message), fMessage(message) {
  Flags.Set(klfInput, isInput);
}

int TKelmaFields::FieldIndex(QAnyStringView name) const {
  const auto found = std::ranges::find_if(*this, [=](const TKelmaField* field) { return SameText(field->Name, name); });
  return found == end() ? -1 : static_cast<int>(found - begin());
}

TKelmaField* TKelmaFields::FieldNamed(QAnyStringView name) const {
  const int index = FieldIndex(name);
  return index < 0 ? nullptr : (*this)[index];
}

QString TKelmaFields::SecsRefFields() const {
  return SecBoard && SecCode ? SecBoard->Name + u',' + SecCode->Name : QString();
}

TVynColumn* TKelmaFields::OrderMethods(int index) const {
  if (!fMessage.VynTable) return nullptr;
  return fMessage.VynTable->Columns().Find(index == 0 ? "ORDERMETHODS" : "ORDERMETHODS2");
}

void TKelmaFields::InitSpecialFields() {
  FindSecurityFields();

  const auto assign = [this](TKelmaField*& role, TKelmaField* field, TKelmaFieldFlag flag, TKelmaFieldsFlag listFlag) {
    if (!field) return;
    role = field;
    field->Flags.Include(flag);
    Flags.Include(listFlag);
  };
  assign(Decimals, FieldNamed("DECIMALS"), kffDecimals, klfDecimals);
  assign(LotDivider, FieldNamed("LOTDIVIDER"), kffLotDivider, klfLotDivider);
  assign(MinStep, FieldNamed("MINSTEP"), kffMinStep, klfMinStep);
  assign(MarketId, FieldNamed(FieldNamed("MARKETID") ? "MARKETID" : "MARKETCODE"), kffMarketId, klfMarketId);
  if (TKelmaField* field = FieldNamed("FOSECTYPEID")) FoSecType = field;

  for (const TKelmaField* field : *this) {
    if (!field->Flags.Has(kffSharp) || !field->Flags.HasAny({kffDecimals, kffLotDivider, kffSecUniq})) continue;
    throw EQELError(Format("Field %s.%s marked with kffSharp flag can't have other flags", fMessage.Name, field->Name),
                    "InitSpecialFields");
  }

  if (Flags.Has(klfInput)) return;
  if (SecBoard) fMessage.Flags.Include(kmfSecSensitive);
  if (SecCode && !SecBoard) fMessage.Flags.Include(kmfSecWithoutBoard);
  fMessage.MaxPreparseFieldIndex = LastPreparsedField(*this);
}

void TKelmaFields::FindSecurityFields() {
  if (const int code = IndexOfFlag(*this, kffSecCode); code >= 0) {
    SecCode = (*this)[code];
    Flags.Include(klfSecCode);
    TKelmaField* before = code > 0 ? (*this)[code - 1] : nullptr;
    if (before && IndexText(before->Name, {"SECBOARD", "INDEXBOARD"}) >= 0) before->Flags.Include(kffSecBoard);
  } else if (TKelmaField* board = FieldNamed("BOARDID"); board && Flags.Has(klfInput)) {
    board->Flags.Include(kffSecBoard);
  }
  if (const int board = IndexOfFlag(*this, kffSecBoard); board >= 0) {
    SecBoard = (*this)[board];
    Flags.Include(klfSecBoard);
  }
}

}  // namespace salvent
