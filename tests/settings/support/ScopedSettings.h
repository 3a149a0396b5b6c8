#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "tests/support/Sandbox.h"

namespace salvent {

/// Gives the test fresh settings in a folder of their own, and the shipped role file.
class ScopedSettings {
public:
  /// An empty `user` leaves nobody logged on.
  explicit ScopedSettings(const QString& user = {}, const QString& role = "Trader") {
    Restart(user);
    AccessManager().LoadFromXML(LoadXmlFile(UserRolesResource));
    if (!user.isEmpty()) AccessManager().SetupUserRole(0, 0, role);
  }
  ~ScopedSettings() {
    CloseSettings();
    AccessManager().Reset();
  }
  Q_DISABLE_COPY_MOVE(ScopedSettings)

  /// Saves the settings and reads them again, as the next start of the program would.
  void Restart(const QString& user = {}, const QString& programFolder = {}) {
    InstallSettings(MakeManager(programFolder));
    Settings().SetFolder(Folder);
    Settings().SetUserID(user);
  }

  /// Makes the settings that Restart() installs; an edition's test makes those of its edition.
  std::function<std::unique_ptr<TKelmaSettingsManager>(const QString& programFolder)> MakeManager =
      [](const QString& programFolder) { return std::make_unique<TKelmaSettingsManager>("Salvent", programFolder); };

  const QString Folder = QString::fromStdString(test::NewFolder()) + '/';
};

}  // namespace salvent
