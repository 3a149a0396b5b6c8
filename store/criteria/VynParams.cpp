#include "store/criteria/VynParams.h"

#include <algorithm>
#include <memory>

#include <QScopedValueRollback>

#include "platform/Text.h"

namespace salvent {

TVynParams::TVynParams(std::initializer_list<std::pair<QString, Variant>> values) {
  for (const auto& [name, value] : values) Add(name, value);
}

TVynParams& TVynParams::operator=(const TVynParams& source) {
  Assign(source);
  return *this;
}

void TVynParams::Assign(const TVynParams& source) {
  if (&source == this) return;
  Batch([&] {
    Clear();
    for (const TVynParam& param : source) Add().Assign(param);
  });
}

TVynParam& TVynParams::Add() {
  return Append(std::make_unique<TVynParam>(this));
}

TVynParam& TVynParams::Add(const QString& name, const Variant& value) {
  TVynParam* param = nullptr;
  Batch([&] {
    param = &Add();
    param->SetName(name);
    param->SetValue(value);
  });
  return *param;
}

TVynParam& TVynParams::Put(const QString& name, const Variant& value) {
  TVynParam* param = Find(name);
  if (!param) return Add(name, value);
  param->Batch([&] {
    param->SetEnabled(true);
    param->SetValue(value);
  });
  return *param;
}

TVynParam& TVynParams::Need(const QString& name) {
  TVynParam* param = Find(name);
  if (!param) return Add(name, Null);
  param->SetEnabled(true);
  return *param;
}

void TVynParams::Delete(const QString& name) {
  if (const int index = IndexOf(name); index >= 0) Delete(index);
}

int TVynParams::IndexOf(QAnyStringView name) const {
  const auto found = std::ranges::find_if(*this, [&](const TVynParam& param) { return SameText(param.Name(), name); });
  return found == end() ? -1 : static_cast<int>(std::distance(begin(), found));
}

TVynParam* TVynParams::Find(QAnyStringView name) {
  return const_cast<TVynParam*>(std::as_const(*this).Find(name));
}

const TVynParam* TVynParams::Find(QAnyStringView name) const {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : &(*this)[index];
}

Variant TVynParams::Get(QAnyStringView name) const {
  const TVynParam* param = Find(name);
  return param ? param->Value() : Null;
}

bool TVynParams::Enabled() const {
  return std::ranges::any_of(*this, &TVynParam::Enabled);
}

int TVynParams::ComparableCount(TVynParamsCompareMode mode) const {
  return static_cast<int>(std::ranges::count_if(*this, [&](const TVynParam& param) { return param.Comparable(mode); }));
}

bool TVynParams::Equal(const TVynParams& other, TVynParamsCompareMode mode) const {
  return ComparableCount(mode) == other.ComparableCount(mode) &&
         std::ranges::all_of(*this, [&](const TVynParam& param) {
           const TVynParam* twin = other.Find(param.Name());
           return !param.Comparable(mode) || (twin && twin->Comparable(mode) && param.Equal(*twin));
         });
}

void TVynParams::Update(TVynParam* item) {
  // What a handler changes is not signalled again.
  if (fUpdating) return;
  const QScopedValueRollback updating(fUpdating, true);
  TExtendedCollection::Update(item);
}

TVynParams StrToVynParams(const QString& text) {
  TVynParams params;
  for (const QString& entry : SplitDelimitedText(text, {.Delimiter = u';'})) params.Put(NameOf(entry), ValueOf(entry));
  return params;
}

}  // namespace salvent
