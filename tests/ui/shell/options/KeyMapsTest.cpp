#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>

#include <gmock/gmock.h>

#include "platform/Xml.h"
#include "ui/shell/options/KeyMaps.h"
#include "ui/toolkit/actions/Action.h"

namespace salvent {
namespace {

TEST(KeyMaps, LoadAndSaveAProfileOfTensOfThousandsOfNamesInAMoment) {
  QMainWindow window;
  auto* preferences = new TAction(&window);
  preferences->setObjectName("Preferences");
  preferences->setText("Options...");
  preferences->setShortcut(QKeySequence("Ctrl+O"));
  window.menuBar()->addMenu("Tools")->addAction(preferences);
  TKeyMapManager manager;
  manager.SetMainMenu(window.menuBar());

  constexpr int unknown = 50'000;
  const TXmlNode stored = TXmlNode::Create("KeyMap");
  for (int i = 0; i < unknown; ++i) {
    const TXmlNode item = stored.AppendElement("item");
    item.SetAttr("name", QString("Command%1").arg(i));
    item.SetAttr("keys", "Ctrl+F2");
  }
  const TXmlNode own = stored.AppendElement("item");
  own.SetAttr("name", "Preferences");
  own.SetAttr("keys", "Ctrl+Shift+O");

  QElapsedTimer timer;
  timer.start();
  manager.Load(stored);
  const TXmlNode saved = TXmlNode::Create("KeyMap");
  manager.Save(saved);
  // Finding each name among all those before it took minutes.
  EXPECT_LT(timer.elapsed(), 10'000);

  EXPECT_EQ(preferences->shortcut(), QKeySequence("Ctrl+Shift+O"));
  EXPECT_EQ(saved.Children("item").size(), std::size_t{unknown} + 1);
}

}  // namespace
}  // namespace salvent
