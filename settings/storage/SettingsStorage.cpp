#include "settings/storage/SettingsStorage.h"

#include <utility>

#include <QFileInfo>

#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "platform/Exceptions.h"
#include "platform/Streams.h"
#include "platform/Text.h"
#include "settings/storage/SettingsManager.h"

namespace salvent {
namespace {

constexpr TText SettingsLoadError{"SettingsLoadError", "Error loading application settings from file \"%s\": %s"};
constexpr TText SettingsSaveError{"SettingsSaveError", "Error saving application settings into file"};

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
    if (!createIfBad) throw Exception(SettingsLoadError(FullName(), error.Message()));
    fDocument = EmptyDocument();
    return false;
  }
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
  WriteFile(FullName(), ReadFile(WithTrailingSlash(folder) + fFileName));
}

bool TSettingsStorage::FileExists() const {
  return QFileInfo::exists(FullName());
}

}  // namespace salvent
