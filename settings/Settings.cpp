#include "settings/Settings.h"

#include <utility>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>

#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "settings/storage/NamedStorages.h"
#include "settings/storage/ParamsStorage.h"

namespace salvent {
namespace {

constexpr TText TestVersion{"TestVersion", "test version"};
constexpr QStringView Company = u"KELMA";

/// Owned, but not by a static: saving needs the application, which is gone by the time that statics go.
TKelmaSettingsManager* installedSettings = nullptr;

QString BaseFolder(TUserProfileType kind) {
  if (kind == upfCommon) return QStandardPaths::writableLocation(QStandardPaths::PublicShareLocation);
  return kind == upfLocal ? QDir::home().filePath(".cache") : QDir::homePath();
}

bool StartsWithLatinLetter(const QString& text) {
  const char16_t first = UpCase(text.front().unicode());
  return first >= u'A' && first <= u'Z';
}

}  // namespace

TKelmaSettingsManager::TKelmaSettingsManager(QString title, const QString& programFolder)
    : fTitle(std::move(title)),
      fProgramFolder(programFolder.isEmpty() ? MainExecutablePath() : WithTrailingSlash(programFolder)),
      fTestVersion(QFile::exists(fProgramFolder + "version.dat")),
      fDemoMode(FindCmdLineSwitch("demo")) {}

template <class Storage>
Storage& TKelmaSettingsManager::Need(Storage*& storage) {
  if (!storage) storage = &Append(std::make_unique<Storage>(*this));
  storage->EnsureLoaded();
  return *storage;
}

TTEGlobals& TKelmaSettingsManager::Globals() {
  return Need(fGlobals);
}

TTEProfile& TKelmaSettingsManager::Profile() {
  if (!fProfile) {
    // Handlers ask for the profile themselves, and must get it before it loads.
    std::unique_ptr<TTEProfile> profile = CreateProfile();
    fProfile = profile.get();
    const auto attach = qScopeGuard([&] { Append(std::move(profile)); });
    if (OnAfterCreateSettingsProfile) OnAfterCreateSettingsProfile(*fProfile);
  }
  return Need(fProfile);
}

TKelmaLayouts& TKelmaSettingsManager::Layouts() {
  return Need(fLayouts);
}

TKelmaStorage& TKelmaSettingsManager::Storage() {
  return Need(fStorage);
}

TKelmaDatasets& TKelmaSettingsManager::Datasets() {
  return Need(fDatasets);
}

TKelmaTemplates& TKelmaSettingsManager::Templates() {
  return Need(fTemplates);
}

TKelmaFilters& TKelmaSettingsManager::Filters() {
  return Need(fFilters);
}

void TKelmaSettingsManager::SetUserID(const QString& id) {
  TSettingsManager::SetUserID(id);
  if (!id.isEmpty()) Globals().Connections().Current().AddUser(id);
}

QString TKelmaSettingsManager::ApplicationTitle() const {
  return fTestVersion ? Format("%s (%s)", fTitle, TestVersion()) : fTitle;
}

QString TKelmaSettingsManager::ProgramFolderName(TUserProfileType kind) const {
  QString program = fTitle;
  if (StartsText(Company, program) || StartsText(u"TAVRO", program)) program.remove(0, Company.size());
  if (!program.isEmpty() && !StartsWithLatinLetter(program)) program.remove(0, 1);
  if (kind == upfRoaming) program = program.section('-', 0, 0);
  return fTestVersion ? Trim(program) + " (test)" : Trim(program);
}

QString TKelmaSettingsManager::GetAppDataFolder(TUserProfileType kind) const {
  return WithTrailingSlash(BaseFolder(kind)) + Format("%s/%s/", Company, ProgramFolderName(kind));
}

QString TKelmaSettingsManager::VynCacheFolder(const QString& user) const {
  return UserPath(GetAppDataFolder(upfLocal), user.isEmpty() ? UserID() : user) + "VYN/";
}

QString TKelmaSettingsManager::GlobalCacheFolder(const QString& user) const {
  return UserPath(GetAppDataFolder(upfRoaming), user.isEmpty() ? UserID() : user) + "Tables/";
}

std::unique_ptr<TTEConnection> TKelmaSettingsManager::CreateConnection() const {
  return std::make_unique<TTEConnection>();
}

std::unique_ptr<TTEProfile> TKelmaSettingsManager::CreateProfile() {
  return std::make_unique<TTEProfile>(*this);
}

TKelmaSettingsManager& Settings() {
  if (!installedSettings) InstallSettings(std::make_unique<TKelmaSettingsManager>());
  return *installedSettings;
}

void InstallSettings(std::unique_ptr<TKelmaSettingsManager> manager) {
  CloseSettings();
  installedSettings = manager.release();
  if (installedSettings->BasePath().isEmpty()) {
    installedSettings->SetFolder(installedSettings->GetAppDataFolder(upfRoaming));
  }
}

void CloseSettings() {
  if (!installedSettings) return;
  installedSettings->Save();
  delete std::exchange(installedSettings, nullptr);
}

}  // namespace salvent
