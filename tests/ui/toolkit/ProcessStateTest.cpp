#include <deque>

#include <QMenu>
#include <QToolTip>

#include <gmock/gmock.h>

#include "platform/Clock.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/ui/toolkit/support/ProcessState.h"

namespace salvent {
namespace {

using namespace test;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;

std::vector<std::string> ChangesSince(const ProcessState& found) {
  std::vector<std::string> changes;
  for (const QString& change : ProcessState().ChangesSince(found)) changes.push_back(change.toStdString());
  return changes;
}

TEST(ProcessState, NamesEachSettingLeftChangedWithWhatItWasAndNothingOnceAllIsBack) {
  const ProcessState found;
  EXPECT_THAT(ChangesSince(found), IsEmpty());
  {
    const ScriptedPrompts prompts;
    const ScopedLanguage russian("Russian");
    const TManualClock clock(0);
    qputenv("LEFT_BY_A_TEST", "1");
    QWidget window;
    window.setObjectName("Left");
    window.show();
    EXPECT_THAT(ChangesSince(found),
                IsSupersetOf({HasSubstr("the prompts of the layers below the windows \"ScriptedPrompts at 0x"),
                              HasSubstr("the program's language \"Russian\", where it found \"English\""),
                              HasSubstr("the program's clock \"TManualTime at 0x"),
                              HasSubstr("the program's decimal mark \",\", where it found \".\""),
                              HasSubstr("the environment variable LEFT_BY_A_TEST \"1\", where it found it unset"),
                              HasSubstr("the window QWidget Left, shown open")}));
    qunsetenv("LEFT_BY_A_TEST");
  }
  EXPECT_THAT(ChangesSince(found), IsEmpty());
}

TEST(ProcessState, NamesAHiddenWindowOfItsOwnButNotOneThatGoesWithItsParentNorTheTooltip) {
  QWidget parent;
  const ProcessState found;
  QMenu menu(&parent);
  QToolTip::showText({10, 10}, "A hint", &parent);
  QToolTip::hideText();
  EXPECT_THAT(ChangesSince(found), IsEmpty());

  const QWidget alone;
  EXPECT_THAT(ChangesSince(found), testing::ElementsAre("the window QWidget, hidden open"));
}

TEST(ProcessState, TellsOfAWatchedSettingFromTheFirstStateThatKnewIt) {
  // Watching lasts for the process, so that each run of the test watches a setting of its own.
  static std::deque<QString> settings;
  QString& setting = settings.emplace_back("as found");
  const QString name = QString("the watched setting %1").arg(settings.size());
  const ProcessState unaware;
  ProcessState::Watch(name, [&setting] { return setting; });
  const ProcessState found;

  setting = "changed";
  EXPECT_THAT(ChangesSince(unaware), IsEmpty());
  EXPECT_THAT(ChangesSince(found),
              testing::ElementsAre((name + " \"changed\", where it found \"as found\"").toStdString()));
  setting = "as found";
}

}  // namespace
}  // namespace salvent
