#include "settings/valuesets/ValueSet.h"

#include <utility>

#include "platform/Text.h"
#include "settings/valuesets/ValueSets.h"

namespace salvent {
namespace {

/// By the ordinal of `TValueSetType`.
QStringList TypeNames() {
  return {"Secs",      "Firms",     "SettleCodes", "TrdAccs",     "ClientCodes", "BrokerRefs",
          "MatchRefs", "CpTrdAccs", "FoSecTypes",  "UseAsClient", "Minisessions"};
}

}  // namespace

std::optional<TValueSetType> CheckValueSetType(const QString& name) {
  const int index = IndexText(StartsText(u"vst", name) ? name.mid(3) : name, TypeNames());
  return index < 0 ? std::nullopt : std::optional(static_cast<TValueSetType>(index));
}

TValueSet::TValueSet(TValueSetInfo info)
    : fInfo(std::move(info)), fValues([this] { MarkModified(); }), fDefaults([this] { MarkOwnerModified(); }) {}

QString TValueSet::IdAsText() const {
  return TypeNames().at(static_cast<int>(Id()));
}

bool TValueSet::BoardDependent() const {
  return Id() == vstSecs || Id() == vstBrokerRefs || Id() == vstMatchRefs || Id() == vstCpTrdAccs;
}

bool TValueSet::Contains(const QString& board, const QString& id) const {
  const TValueList* list = fValues.GetList(board);
  return !list || list->Contains(id);
}

void TValueSet::CheckDefault(const QString& board) {
  if (!Contains(board, VarToStr(fDefaults.GetDefault(board)))) fDefaults.SetDefault(board, {});
}

void TValueSet::Clear(bool keepDefaults) {
  fValues.Clear();
  if (!keepDefaults) fDefaults.Clear();
}

void TValueSet::MarkModified() {
  fModified = true;
  MarkOwnerModified();
}

void TValueSet::Load(const TXmlNode& element) {
  Clear();
  fValues.Load(element);
  fDefaults.Load(element);
  for (const QString& board : fDefaults.Boards()) CheckDefault(board);
}

void TValueSet::Save(const TXmlNode& element) const {
  element.SetAttr("Id", IdAsText());
  fValues.Save(element);
  fDefaults.Save(element);
}

void TValueSet::CopyFrom(const TValueSet& source) {
  fValues.CopyFrom(source.fValues);
  fDefaults.CopyFrom(source.fDefaults);
}

void TValueSet::MarkOwnerModified() {
  if (fOwner) fOwner->MarkModified();
}

}  // namespace salvent
