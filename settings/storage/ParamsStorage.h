#pragma once

#include <map>
#include <optional>

#include "platform/FlagSet.h"
#include "platform/Text.h"
#include "settings/storage/SettingsStorage.h"
#include "store/criteria/VynParams.h"

namespace salvent {

enum class TKelmaStorageOption { ksoAlternativeSecuritySelectionMode };
using enum TKelmaStorageOption;
using TKelmaStorageOptions = FlagSet<TKelmaStorageOption>;

/// What a transaction dialog remembers between its showings.
struct TKelmaStorageItem {
  bool Empty() const { return !Params && Options.IsEmpty(); }

  std::optional<TVynParams> Params;
  TKelmaStorageOptions Options;
};

/// The user's saved parameter sets, by the name of the transaction in any letter case.
class TKelmaStorage : public TSettingsStorage {
public:
  explicit TKelmaStorage(TSettingsManager& manager);

  void Load() override;
  void Save() override;

  /// The item of that name, created empty if need be. It lasts until the user changes.
  TKelmaStorageItem& Find(const QString& name) { return fItems[name]; }
  int Count() const { return static_cast<int>(fItems.size()); }
  void Clear() { fItems.clear(); }

private:
  std::map<QString, TKelmaStorageItem, TextLess> fItems;
};

}  // namespace salvent
