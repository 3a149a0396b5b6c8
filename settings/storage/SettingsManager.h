#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "settings/storage/SettingsStorage.h"

namespace salvent {

/// Owns the settings storages, knows the settings folder and the current user, and saves and loads the storages when
/// either changes. Destroying it saves nothing: call `Save` first.
class TSettingsManager {
public:
  /// Unless `relativeAware`, there are no per-user folders.
  explicit TSettingsManager(bool relativeAware = true) : fRelativeAware(relativeAware) {}
  virtual ~TSettingsManager() = default;
  Q_DISABLE_COPY_MOVE(TSettingsManager)

  bool RelativeAware() const { return fRelativeAware; }

  /// The settings folder with a trailing separator; empty until it is set.
  QString BasePath() const;
  void SetFolder(const QString& path);

  const QString& UserID() const { return fUserID; }
  /// An empty id saves the user's storages and leaves them in memory.
  virtual void SetUserID(const QString& id);
  /// The folder of `user` below `base`, with a trailing separator.
  QString UserPath(const QString& base, const QString& user) const;

  void Load(bool relativeOnly = false);
  void Save(bool relativeOnly = false);

  /// Takes over a storage that was made for this manager. It isn't loaded yet.
  template <class Storage>
  Storage& Append(std::unique_ptr<Storage> storage) {
    return static_cast<Storage&>(*fStores.emplace_back(std::move(storage)));
  }
  bool Holds(const TSettingsStorage& storage) const;

private:
  std::vector<std::unique_ptr<TSettingsStorage>> fStores;
  QString fFolder;
  QString fUserID;
  bool fRelativeAware;
};

/// A user id made safe as the name of a folder.
QString NormalizePath(QString user);

QString WithTrailingSlash(const QString& folder);

}  // namespace salvent
