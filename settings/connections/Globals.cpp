#include "settings/connections/Globals.h"

#include <algorithm>
#include <utility>

#include <QUuid>

#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "platform/CommandLine.h"
#include "platform/Exceptions.h"
#include "settings/Settings.h"
#include "settings/storage/Options.h"

namespace salvent {
namespace {

constexpr int MaxRemindersOff = 10;

QString NewGuid() {
  return QUuid::createUuid().toString().toUpper();
}

constexpr TText UnknownLanguage{"UnknownLanguage", "The interface language \"%s\" is not known"};
constexpr TText UnknownLanguageReplaced{"UnknownLanguageReplaced",
                                        "The terminal is shown in English, and the settings now name English."};

QString InitialLanguage() {
  const QStringList offered = Translator().Enumerate();
  return offered.contains(SystemLanguage()) ? SystemLanguage() : offered.first();
}

}  // namespace

TTEGlobals::TTEGlobals(TKelmaSettingsManager& manager)
    : TSettingsStorage(manager, "config.xml", "config", TStorageScope::Shared),
      Language(InitialLanguage()),
      fSettings(manager),
      fConnections(*this),
      fAnalyticsID(NewGuid()) {}

void TTEGlobals::Load() {
  // A damaged file is set aside by the first load, and the shipped one takes its place.
  if (FindCmdLineSwitch("resetconfig", "-") || !DoLoad(true)) {
    GetDefaultConfig(fSettings.ProgramFolder());
    TSettingsStorage::Load();
  }

  const TXmlNode options = Document().EnsureChild("options");
  AutoLogon = AnalyticsEnabled = true;
  LoadOptionValues(options, Options());
  if (QUuid::fromString(fAnalyticsID).isNull()) fAnalyticsID = NewGuid();
  fReminderOff = LoadStrings(options, "ReminderOff", "SessionID");
  fConnections.Load(Document());
  CheckLanguage();
}

/// A language that the translator doesn't offer would never be the one shown, and each start and logon would ask
/// for a restart to change to it.
void TTEGlobals::CheckLanguage() {
  const QStringList offered = Translator().Enumerate();
  const auto known = std::ranges::find_if(
      offered, [this](const QString& name) { return name.compare(Language, Qt::CaseInsensitive) == 0; });
  if (known != offered.end()) {
    Language = *known;
    return;
  }
  const QString unknown = std::exchange(Language, "English");
  try {
    Save();
  } catch (const Exception&) {
    // Then it is written with the next save.
  }
  UserPrompts().Show({.kind = mtWarning, .message = UnknownLanguage(unknown), .content = UnknownLanguageReplaced()});
}

void TTEGlobals::Save() {
  const TXmlNode options = Document().EnsureChild("options");
  options.RemoveAllChildren();
  SaveOptionValues(options, Options());
  SaveStrings(options, fReminderOff, "ReminderOff", "SessionID");

  if (!fFileIsBehind && TryReadDocument()) fConnections.Reload();
  fConnections.Save(Document());
  if (WriteDocument(Document())) fFileIsBehind = false;
}

bool TTEGlobals::IsLatin() const {
  return IsLatinLanguage(Language);
}

bool TTEGlobals::GetAnalyticsEnabled() const {
  return AnalyticsEnabled && fSettings.IsTestVersion();
}

bool TTEGlobals::IsReminderOff(int sessionId) const {
  return fReminderOff.contains(QString::number(sessionId));
}

void TTEGlobals::TurnOffReminder(int sessionId) {
  fReminderOff.removeAll(QString::number(sessionId));
  while (fReminderOff.size() >= MaxRemindersOff) fReminderOff.removeFirst();
  fReminderOff << QString::number(sessionId);
}

TPublished TTEGlobals::Options() {
  return {{"Language", Language},     {"LastUser", LastUser},        {"ConfirmQuit", ConfirmQuit},
          {"AutoLogon", AutoLogon},   {"AnalyticsID", fAnalyticsID}, {"AnalyticsEnabled", AnalyticsEnabled},
          {"SyncTETime", SyncTETime}, {"OfflineDir", OfflineDir}};
}

bool TTEGlobals::WriteConnections(const TTEConnections& connections) {
  TXmlNode root = TryReadDocument();
  if (!root) root = Document().Clone();
  connections.Save(root);
  fFileIsBehind = !WriteDocument(root);
  return !fFileIsBehind;
}

TXmlNode TTEGlobals::TryReadDocument() const {
  try {
    return ReadDocument();
  } catch (const Exception&) {
    return {};
  }
}

}  // namespace salvent
