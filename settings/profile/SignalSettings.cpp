#include "settings/profile/SignalSettings.h"

#include <utility>

#include "foundation/translation/Texts.h"
#include "settings/storage/Options.h"
#include "store/criteria/ParamsXml.h"

namespace salvent {
namespace {

constexpr TText MessagesCaption{"Signals", "SignalBCMsgs", "Received messages"};
constexpr TText MessagesHint{"Signals", "SignalBCMsgs.Hint",
                             "Messages are usually sent by the system administrator to inform the traders. The trader "
                             "can also send a message to another tarder or a firm."};

}  // namespace

TSignalItemSettings::TSignalItemSettings(QString name, QString caption, QString hint)
    : Name(std::move(name)), Caption(std::move(caption)), Hint(std::move(hint)) {}

void TSignalItemSettings::Assign(const TSignalItemSettings& source) {
  Options = source.Options;
  Visible = source.Visible;
  Enabled = source.Enabled;
  Remind = source.Remind;
  Startup = source.Startup;
  Interval = source.Interval;
}

void TSignalItemSettings::Reset() {
  TSignalItemSettings defaults({}, {});
  defaults.Options = Options;
  Assign(defaults);
}

void TSignalItemSettings::Load(const TXmlNode& node) {
  Enabled = StrToBoolDef(node.Text(), Enabled);
  Remind = node.GetBoolAttr("Remind", Remind);
  if (!Remind) return;
  const QTime startup = QTime::fromString(node.GetAttr("Startup").section('T', -1), Qt::ISODate);
  if (startup.isValid()) Startup = startup;
  Interval = node.GetIntAttr("Interval", Interval);
}

void TSignalItemSettings::Save(const TXmlNode& node) const {
  node.SetText(Enabled ? "1" : "0");
  node.SetBoolAttr("Remind", Remind);
  if (!Remind) return;
  node.SetAttr("Startup", "1899-12-30T" + Startup.toString(Qt::ISODate));
  node.SetIntAttr("Interval", Interval);
}

TSignalSettings::TSignalSettings() {
  AddSignal(MessagesCaption.name, MessagesCaption(), MessagesHint());
}

TSignalItemSettings& TSignalSettings::AddSignal(const QString& name, const QString& caption, const QString& hint) {
  return fSignals.emplace_back(name, caption, hint);
}

void TSignalSettings::Reset() {
  for (TVynParam& param : Params) param.Clear();
  SoundOn = FlashOn = true;
  Replay = false;
  SoundWav.clear();
  for (TSignalItemSettings& signal : fSignals) signal.Reset();
}

void TSignalSettings::Load(const TXmlNode& node) {
  Reset();
  LoadOptionValues(node, Published());
  LoadParams(node, "Params", Params, plOnlyKnown);
  for (TSignalItemSettings& signal : fSignals) signal.Load(node.Child(signal.Name));
}

void TSignalSettings::Save(const TXmlNode& node) {
  SaveObject(node, Published());
  SaveParams(node, "Params", Params);
  for (const TSignalItemSettings& signal : fSignals) signal.Save(node.EnsureChild(signal.Name));
}

TPublished TSignalSettings::Published() {
  return {{"SoundOn", SoundOn}, {"FlashOn", FlashOn}, {"Replay", Replay}, {"SoundWav", SoundWav}};
}

}  // namespace salvent
