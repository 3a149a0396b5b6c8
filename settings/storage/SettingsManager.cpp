#include "settings/storage/SettingsManager.h"

#include <algorithm>

#include <QDir>

namespace salvent {

QString TSettingsManager::BasePath() const {
  return fFolder.isEmpty() ? QString() : WithTrailingSlash(fFolder);
}

void TSettingsManager::SetFolder(const QString& path) {
  if (path == fFolder) return;
  Save();
  fFolder = path;
  if (!path.isEmpty()) QDir().mkpath(path);
  Load();
}

void TSettingsManager::SetUserID(const QString& id) {
  if (id == fUserID) return;
  Save(true);
  fUserID = id;
  if (id.isEmpty() || fFolder.isEmpty()) return;
  QDir().mkpath(UserPath(BasePath(), id));
  Load(true);
}

QString TSettingsManager::UserPath(const QString& base, const QString& user) const {
  return WithTrailingSlash(fRelativeAware ? WithTrailingSlash(base) + "Profiles/" + NormalizePath(user) : base);
}

void TSettingsManager::Load(bool relativeOnly) {
  // All are unloaded first: a storage that consults another one while it loads must not see the last user's.
  std::vector<TSettingsStorage*> stale;
  for (const auto& storage : fStores) {
    if (!storage->CanLoad(relativeOnly)) continue;
    storage->Unload();
    stale.push_back(storage.get());
  }
  for (TSettingsStorage* storage : stale) storage->EnsureLoaded();
}

void TSettingsManager::Save(bool relativeOnly) {
  // By index: the question after a failed write runs the event loop, in which a storage may be added.
  for (std::size_t i = 0; i < fStores.size(); ++i) {
    if (fStores[i]->CanSave(relativeOnly)) fStores[i]->Save();
  }
}

bool TSettingsManager::Holds(const TSettingsStorage& storage) const {
  return std::ranges::any_of(fStores, [&](const auto& held) { return held.get() == &storage; });
}

QString NormalizePath(QString user) {
  if (user == "." || user == "..") return user.fill('_');
  for (const QChar reserved : QStringView(u"\"*/:<>?\\|")) user.replace(reserved, '_');
  return user;
}

QString WithTrailingSlash(const QString& folder) {
  return folder.endsWith('/') ? folder : folder + '/';
}

}  // namespace salvent
