#pragma once

#include <QStringList>

#include "settings/storage/SettingsStorage.h"

// These storages only find, list, create and drop named elements; what is in an element belongs to the window that
// owns it. A `Find` gives an absent node for a missing element unless `force` has it created.
namespace salvent {

class TKelmaSettingsManager;

/// The user's desktop layouts. The empty name is the layout saved with the session; other names ignore letter case.
class TKelmaLayouts : public TSettingsStorage {
public:
  explicit TKelmaLayouts(TSettingsManager& manager);

  /// Tells the user of custom layouts that the file holds without a name.
  void Load() override;

  /// The names of the custom layouts, in the order of the file. A custom layout without a name is left out: its empty
  /// name would find the session's layout instead.
  QStringList Enum();
  int Count() { return static_cast<int>(Enum().size()); }
  TXmlNode Find(const QString& name, bool force);
  void Drop(const QString& name);
};

/// The column templates of table windows, by the window's kind and the table's code. Shared by all users.
class TKelmaTemplates : public TSettingsStorage {
public:
  explicit TKelmaTemplates(TSettingsManager& manager);

  void Load() override;

  /// Sorted. A template without a name is left out: its empty name would find the default template instead.
  QStringList Enum(const QString& kind, const QString& code);
  /// With `isDefault` or an empty name, finds the table's default template, whatever it is called.
  TXmlNode Find(const QString& kind, const QString& code, const QString& name, bool isDefault, bool force);
  void Drop(const QString& kind, const QString& code, const QString& name);
};

/// The saved filters, by the table's code. Shared by all users.
class TKelmaFilters : public TSettingsStorage {
public:
  explicit TKelmaFilters(TSettingsManager& manager);

  void Load() override;

  /// Sorted.
  QStringList Enum(const QString& code);
  TXmlNode Find(const QString& code, const QString& name, bool force);
  void Drop(const QString& code, const QString& name);
};

/// The user's value sets. Those that an older version kept in the profile are moved here at the first load.
class TKelmaDatasets : public TSettingsStorage {
public:
  explicit TKelmaDatasets(TKelmaSettingsManager& manager);

  void Load() override;

  /// Whether an administrator's policy fixes the sets. This platform has no such policies.
  bool ReadOnly() const { return false; }

private:
  TKelmaSettingsManager& fSettings;
};

}  // namespace salvent
