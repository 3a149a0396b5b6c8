#include "settings/connections/Globals.h"

#include <QUuid>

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
