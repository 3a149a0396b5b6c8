#pragma once

#include <QDir>
#include <QFileInfo>

#include <gmock/gmock.h>

#include "platform/Streams.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/settings/support/ScopedSettings.h"

namespace salvent {

/// A test that plants and reads files, named from the settings folder.
struct SettingsTest : testing::Test {
  void Plant(const QString& name, const QByteArray& content) const {
    QDir().mkpath(QFileInfo(settings.Folder + name).path());
    WriteFile(settings.Folder + name, content);
  }
  TXmlNode Stored(const QString& name) const { return LoadXmlFile(settings.Folder + name); }

  ScriptedPrompts prompts;
  ScopedSettings settings;
};

}  // namespace salvent
