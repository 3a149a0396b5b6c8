#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "settings/storage/SettingsManager.h"

namespace salvent {

class TKelmaDatasets;
class TKelmaFilters;
class TKelmaLayouts;
class TKelmaStorage;
class TKelmaTemplates;
class TTEConnection;
class TTEGlobals;
class TTEProfile;

/// The kinds of application-data folder.
enum class TUserProfileType { upfRoaming, upfLocal, upfCommon };
using enum TUserProfileType;

/// The terminal's settings: its identity, its folders, and its storages, each loaded when it is first asked for.
/// An edition derives from it to supply its own profile and connection classes.
class TKelmaSettingsManager : public TSettingsManager {
public:
  /// `programFolder` holds the default configuration and the test-build marker; empty means the running program's.
  explicit TKelmaSettingsManager(QString title = "Salvent", const QString& programFolder = {});

  /// "config.xml", shared by all users.
  TTEGlobals& Globals();
  /// "profile.xml" of the current user.
  TTEProfile& Profile();
  TKelmaLayouts& Layouts();
  TKelmaStorage& Storage();
  TKelmaDatasets& Datasets();
  TKelmaTemplates& Templates();
  TKelmaFilters& Filters();

  /// Also adds the user to those of the current connection profile.
  void SetUserID(const QString& id) override;

  QString ApplicationTitle() const;
  bool IsTestVersion() const { return fTestVersion; }
  bool IsDemoMode() const { return fDemoMode; }

  // Folders end with a separator. An empty user means the current one.
  const QString& ProgramFolder() const { return fProgramFolder; }
  QString GetAppDataFolder(TUserProfileType kind) const;
  QString VynCacheFolder(const QString& user = {}) const;
  QString GlobalCacheFolder(const QString& user = {}) const;

  /// A new connection profile with the default transport settings.
  virtual std::unique_ptr<TTEConnection> CreateConnection() const;

  /// Called once, before the profile first loads, so that modules can declare their signals and criteria.
  std::function<void(TTEProfile&)> OnAfterCreateSettingsProfile;

protected:
  virtual std::unique_ptr<TTEProfile> CreateProfile();

private:
  template <class Storage>
  Storage& Need(Storage*& storage);
  QString ProgramFolderName(TUserProfileType kind) const;

  QString fTitle;
  QString fProgramFolder;
  bool fTestVersion;
  bool fDemoMode;
  TTEGlobals* fGlobals = nullptr;
  TTEProfile* fProfile = nullptr;
  TKelmaLayouts* fLayouts = nullptr;
  TKelmaStorage* fStorage = nullptr;
  TKelmaDatasets* fDatasets = nullptr;
  TKelmaTemplates* fTemplates = nullptr;
  TKelmaFilters* fFilters = nullptr;
};

/// The program's settings; a stock manager unless one was installed. Main thread only.
TKelmaSettingsManager& Settings();

/// Makes `manager` the program's settings; without a folder it gets the roaming one.
void InstallSettings(std::unique_ptr<TKelmaSettingsManager> manager);

/// Saves and destroys the program's settings. It is the last step of shutting down.
void CloseSettings();

/// Whether "version.dat" lies beside the program.
inline bool TestVersionTerminal() {
  return Settings().IsTestVersion();
}

/// Whether the program was started with the switch "demo".
inline bool IsDemoMode() {
  return Settings().IsDemoMode();
}

}  // namespace salvent
