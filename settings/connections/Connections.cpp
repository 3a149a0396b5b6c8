#include "settings/connections/Connections.h"

#include <algorithm>

#include "platform/Exceptions.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"

namespace salvent {

TTEConnections::TTEConnections(TTEGlobals& storage) : fStorage(storage) {
  Normalize();
}

TTEConnection& TTEConnections::operator[](int index) const {
  CheckListIndex(index, Count());
  return *fItems[index];
}

int TTEConnections::IndexOf(const TTEConnection& profile) const {
  const auto found = std::ranges::find_if(fItems, [&](const auto& item) { return item.get() == &profile; });
  return found == fItems.end() ? -1 : static_cast<int>(found - fItems.begin());
}

TTEConnection* TTEConnections::Find(const QString& name) const {
  const auto found = std::ranges::find(fItems, name, &TTEConnection::Name);
  return found == fItems.end() ? nullptr : found->get();
}

void TTEConnections::SetCurrent(const TTEConnection& profile) {
  if (const int index = IndexOf(profile); index >= 0) fActive = index;
}

TTEConnection& TTEConnections::Add() {
  return *fItems.emplace_back(fStorage.fSettings.CreateConnection());
}

void TTEConnections::Remove(const TTEConnection& profile) {
  const int index = IndexOf(profile);
  if (index < 0) return;
  fItems.erase(fItems.begin() + index);
  if (index < fActive) --fActive;
  Normalize();
}

void TTEConnections::DeleteUser(const QString& userId) {
  for (const auto& profile : fItems) profile->DeleteUser(userId);
}

void TTEConnections::Assign(const TTEConnections& source) {
  if (&source == this) return;
  fItems.clear();
  for (const auto& profile : source.fItems) Add().Assign(*profile);
  fActive = source.fActive;
}

std::unique_ptr<TTEConnections> TTEConnections::EditingCopy() const {
  auto copy = std::make_unique<TTEConnections>(fStorage);
  copy->Assign(*this);
  return copy;
}

void TTEConnections::Load(const TXmlNode& root) {
  if (!root) return;
  fItems.clear();
  fActive = 0;
  for (const TXmlNode& element : root.Children("network")) {
    TTEConnection& profile = Add();
    try {
      profile.Load(element);
      if (element.GetBoolAttr("active")) SetCurrent(profile);
    } catch (const Exception&) {
      fItems.pop_back();
    }
  }
  Normalize();
}

void TTEConnections::Save(const TXmlNode& root) const {
  if (!root) return;
  for (const TXmlNode& element : root.Children("network")) root.RemoveChild(element);
  for (const auto& profile : fItems) {
    const TXmlNode element = root.AppendElement("network");
    profile->Save(element);
    if (profile.get() == &Current()) element.SetBoolAttr("active", true);
  }
}

bool TTEConnections::Flush() const {
  return fStorage.WriteConnections(*this);
}

void TTEConnections::Reload() {
  TTEConnections stored(fStorage);
  stored.Load(fStorage.ReadDocument());

  const QString currentName = Current().Name;
  std::erase_if(fItems, [&](const auto& profile) { return !stored.Find(profile->Name); });
  for (const auto& profile : stored.fItems) {
    if (TTEConnection* known = Find(profile->Name)) {
      known->Refresh(*profile);
    } else {
      Add().Assign(*profile);
    }
  }
  if (const TTEConnection* current = Find(currentName)) SetCurrent(*current);
  Normalize();
}

void TTEConnections::Normalize() {
  if (fItems.empty()) Add().Name = "Default";
  if (fActive >= Count()) fActive = 0;
}

}  // namespace salvent
