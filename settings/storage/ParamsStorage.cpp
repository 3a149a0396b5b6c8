#include "settings/storage/ParamsStorage.h"

#include "foundation/xml/XmlUtils.h"
#include "store/criteria/ParamsXml.h"

namespace salvent {
namespace {

/// By the ordinal of `TKelmaStorageOption`.
QStringList OptionNames() {
  return {"AlternativeSecuritySelectionMode"};
}

TKelmaStorageOptions ParseOptions(const QString& text) {
  TKelmaStorageOptions options;
  if (!text.startsWith('[') || !text.endsWith(']')) return options;
  for (const QString& name : text.mid(1, text.size() - 2).split(',')) {
    if (const int index = IndexText(name, OptionNames()); index >= 0) options += TKelmaStorageOption(index);
  }
  return options;
}

QString OptionsText(TKelmaStorageOptions options) {
  QStringList names;
  for (const TKelmaStorageOption option : options) names << OptionNames().at(static_cast<int>(option));
  return '[' + names.join(',') + ']';
}

}  // namespace

TKelmaStorage::TKelmaStorage(TSettingsManager& manager)
    : TSettingsStorage(manager, "params.xml", "storage", TStorageScope::PerUser) {}

void TKelmaStorage::Load() {
  TSettingsStorage::Load();
  Clear();
  for (const TXmlNode& element : Document().Children("Transaction")) {
    if (!element.HasAttr("Name")) continue;
    TKelmaStorageItem& item = Find(element.GetAttr("Name"));
    TVynParams params;
    LoadParams(element, "Params", params, plAllListed);
    // Saved parameters that are all damaged are none, as the next start would read them once they are saved again.
    if (!params.IsEmpty()) item.Params = params;
    item.Options += ParseOptions(element.GetAttr("Options"));
  }
}

void TKelmaStorage::Save() {
  ClearNode(Document());
  for (const auto& [name, item] : fItems) {
    if (item.Empty()) continue;
    const TXmlNode element = Document().AppendElement("Transaction");
    element.SetAttr("Name", name);
    if (item.Params) SaveParams(element, "Params", *item.Params);
    if (!item.Options.IsEmpty()) element.SetAttr("Options", OptionsText(item.Options));
  }
  TSettingsStorage::Save();
}

}  // namespace salvent
