// Reads the input, from its second byte on, as one of the files of settings that the terminal keeps, which its first
// byte chooses, as a start of the program and a user's logon read it, and saves the settings as leaving the program
// does. Whatever could be read or not, the terminal must start, and a second reading of what it saved must save the
// same settings again, so that none is lost or changed by a start.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>

#include "fuzz/support/ChosenFile.h"
#include "market/settings/CXSettings.h"
#include "platform/Streams.h"
#include "platform/Xml.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "settings/storage/NamedStorages.h"
#include "settings/storage/ParamsStorage.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/settings/support/ScopedSettings.h"

namespace salvent {
namespace {

const QString User = "ann";

/// A file of settings, beside the program's folder of them, and what has the terminal read it.
struct TStoredFile {
  QString name;
  void (*read)(TKelmaSettingsManager& settings);
};

const TStoredFile StoredFiles[] = {
    {"config.xml", [](TKelmaSettingsManager& settings) { settings.Globals(); }},
    {"Profiles/ann/profile.xml", [](TKelmaSettingsManager& settings) { settings.Profile(); }},
    {"Profiles/ann/params.xml", [](TKelmaSettingsManager& settings) { settings.Storage(); }},
    {"Profiles/ann/datasets.xml", [](TKelmaSettingsManager& settings) { settings.Datasets(); }},
};

class TStoredSettings {
public:
  TStoredSettings() {
    fSettings.MakeManager = [](const QString& programFolder) {
      return std::make_unique<TCXSettingsManager>("Salvent", programFolder);
    };
  }

  /// What the terminal saved of the file after a start that found it with that content.
  QByteArray StartAndLeave(const TStoredFile& file, const QByteArray& content) {
    CloseSettings();
    QDir(fSettings.Folder).removeRecursively();
    QDir().mkpath(QFileInfo(fSettings.Folder + file.name).path());
    WriteFile(fSettings.Folder + file.name, content);
    fSettings.Restart(User);
    file.read(Settings());
    CloseSettings();
    fPrompts.Shown.clear();
    return QFileInfo::exists(fSettings.Folder + file.name) ? ReadFile(fSettings.Folder + file.name) : QByteArray();
  }

private:
  ScriptedPrompts fPrompts;
  ScopedSettings fSettings;
};

/// The file as the program reads it: blanks between its elements are only its layout, which may change once.
QString AsRead(const QByteArray& file) {
  return file.isEmpty() ? QString() : XmlToText(ParseXmlBytes(file));
}

}  // namespace
}  // namespace salvent

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // The settings find the program's own files beside it, as the running program does.
  new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace salvent;
  static const test::Sandbox sandbox;
  static TStoredSettings& settings = *new TStoredSettings;
  const auto input = test::ChosenFile(StoredFiles, data, size);
  if (!input) return 0;
  const auto& [file, content] = *input;
  const QByteArray saved = settings.StartAndLeave(file, content);
  if (AsRead(settings.StartAndLeave(file, saved)) != AsRead(saved)) std::abort();
  return 0;
}
