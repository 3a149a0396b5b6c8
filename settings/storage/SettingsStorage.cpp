#include "settings/storage/SettingsStorage.h"

#include <utility>

#include <QFile>
#include <QFileInfo>

#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "foundation/xml/XmlSyntaxReason.h"
#include "platform/Exceptions.h"
#include "platform/Streams.h"
#include "platform/Text.h"
#include "platform/XmlSyntaxError.h"
#include "settings/storage/SettingsManager.h"

namespace salvent {
namespace {

constexpr TText SettingsLoadError{"SettingsLoadError", "Error loading application settings from file \"%s\": %s"};
constexpr TText SettingsSaveError{"SettingsSaveError", "Error saving application settings into file"};
constexpr TText SettingsDamaged{"SettingsDamaged", "Some of your settings could not be read"};
constexpr TText SettingsSetAside{
    "SettingsSetAside",
    "The file \"%s\" is damaged, so the terminal goes on without what it held. The file is kept beside it as "
    "\"%s\": to get those settings back, repair that file and give it its old name while the terminal is closed."};
constexpr TText SettingsLeftAlone{
    "SettingsLeftAlone",
    "The file \"%s\" is damaged, so the terminal goes on without what it held, and it won't save your settings into "
    "that file. To get them back, repair it while the terminal is closed; to start afresh, move it away."};

constexpr TText XmlErrorInLine{"XmlErrorInLine", "An XML error in line %d: %s"};

/// What went wrong in reading a file, in the user's language where the terminal words it itself.
QString LoadFailure(const Exception& error) {
  const auto* syntax = dynamic_cast<const EXmlSyntaxError*>(&error);
  return syntax ? XmlErrorInLine(syntax->Line, XmlSyntaxReason(*syntax)) : error.Message();
}

bool AskToRetry(const QString& failure) {
  if (UserPrompts().Terminating()) return false;
  return UserPrompts().Show({.kind = mtError,
                             .message = SettingsSaveError(),
                             .content = failure,
                             .buttons = {mrRetry, mrClose},
                             .activeButton = mrRetry}) != mrClose;
}

}  // namespace

TSettingsStorage::TSettingsStorage(TSettingsManager& manager, const QString& fileName, QString rootName,
                                   TStorageScope scope)
    : fManager(manager), fFileName(QFileInfo(fileName).fileName()), fRootName(std::move(rootName)), fScope(scope) {}

TXmlNode TSettingsStorage::Document() {
  if (!fDocument) fDocument = EmptyDocument();
  return fDocument;
}

QString TSettingsStorage::FilePath() const {
  return Relative() ? fManager.UserPath(fManager.BasePath(), fManager.UserID()) : fManager.BasePath();
}

bool TSettingsStorage::Relative() const {
  return fScope == TStorageScope::PerUser && fManager.RelativeAware();
}

bool TSettingsStorage::CanLoad(bool relativeOnly) const {
  if (Relative() ? fManager.UserID().isEmpty() : relativeOnly) return false;
  return fManager.Holds(*this) && QFileInfo(FilePath()).isDir();
}

bool TSettingsStorage::DoLoad(bool createIfBad) {
  try {
    fDocument = ReadDocument();
    return true;
  } catch (const Exception& error) {
    if (!createIfBad) throw Exception(SettingsLoadError(FullName(), LoadFailure(error)));
    fDocument = EmptyDocument();
    if (!fKeepFile && HoldsAnything()) SetAside(LoadFailure(error));
    return false;
  }
}

void TSettingsStorage::SetAside(const QString& failure) {
  const QString file = FullName();
  QString aside = file + ".damaged";
  for (int copy = 2; QFileInfo::exists(aside); ++copy) aside = file + ".damaged-" + QString::number(copy);
  fKeepFile = !QFile::rename(file, aside);
  if (UserPrompts().Terminating()) return;
  UserPrompts().Show(
      {.kind = mtWarning,
       .message = SettingsDamaged(),
       .content = fKeepFile ? SettingsLeftAlone(file) : SettingsSetAside(file, QFileInfo(aside).fileName()),
       .report = failure});
}

void TSettingsStorage::EnsureLoaded() {
  if (!fDocument && CanLoad()) Load();
}

TXmlNode TSettingsStorage::ReadDocument() const {
  const TXmlNode root = LoadXmlFile(FullName());
  if (!SameText(root.Name(), fRootName)) throw EReadError("Invalid stream format");
  return root;
}

bool TSettingsStorage::WriteDocument(const TXmlNode& root) const {
  if (fKeepFile) return false;
  while (true) {
    try {
      SaveXmlFile(root, FullName());
      return true;
    } catch (const Exception& error) {
      if (!AskToRetry(error.Message())) return false;
    }
  }
}

void TSettingsStorage::GetDefaultConfig(const QString& folder) const {
  if (fKeepFile) return;
  WriteFile(FullName(), ReadFile(WithTrailingSlash(folder) + fFileName));
}

bool TSettingsStorage::FileExists() const {
  return QFileInfo::exists(FullName());
}

bool TSettingsStorage::HoldsAnything() const {
  try {
    return !ReadFile(FullName()).trimmed().isEmpty();
  } catch (const Exception&) {
    return FileExists();
  }
}

}  // namespace salvent
