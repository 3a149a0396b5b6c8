#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gmock/gmock.h>

#include "platform/Xml.h"
#include "ui/shell/options/KeyMaps.h"
#include "ui/toolkit/actions/Action.h"

namespace salvent {
namespace {

TEST(KeyMaps, LoadLeavesADesignedKeyWhoseStoredCombinationCannotBeRead) {
  QMainWindow window;
  QMenu* tools = window.menuBar()->addMenu("Tools");
  const auto command = [&](const QString& name, const char* keys) {
    auto* action = new TAction(&window);
    action->setObjectName(name);
    action->setText(name);
    action->setShortcut(QKeySequence(keys));
    tools->addAction(action);
    return action;
  };
  const struct {
    const char* designed;
    const char* stored;
    const char* applied;
  } cases[] = {
      {"Ctrl+O", "Ctrl+Shift+O", "Ctrl+Shift+O"},
      {"Ctrl+O", "Shift+Ctrl+O", "Ctrl+Shift+O"},
      {"Ctrl+O", "", ""},
      {"Ctrl+O", "Ctrl+", "Ctrl+O"},
      {"Ctrl+O", "Ctrl+Hyper+O", "Ctrl+O"},
      {"Ctrl+O", "Ctrl+K, Ctrl+O", "Ctrl+O"},
      {"F5", "Strg+O", "F5"},
  };
  const TXmlNode stored = TXmlNode::Create("KeyMap");
  std::vector<TAction*> actions;
  for (const auto& [designed, keys, applied] : cases) {
    actions.push_back(command(QString("Command%1").arg(actions.size()), designed));
    const TXmlNode item = stored.AppendElement("item");
    item.SetAttr("name", actions.back()->objectName());
    item.SetAttr("keys", keys);
  }
  TKeyMapManager manager;
  manager.SetMainMenu(window.menuBar());

  manager.Load(stored);

  for (std::size_t index = 0; index < actions.size(); ++index) {
    EXPECT_EQ(actions[index]->shortcut().toString(QKeySequence::PortableText), cases[index].applied)
        << cases[index].stored;
  }
}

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
