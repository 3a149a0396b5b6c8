#include <QLineEdit>

#include <gtest/gtest.h>

#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/edits/TimeEdit.h"

namespace salvent {
namespace {

using test::Press;
using test::Type;

class TimeEdit : public test::WindowTest {
protected:
  TimeEdit() {
    Edit.setDisplayFormat("HH:mm:ss");
    test::ShowActive(&Window);
    Edit.setFocus();
  }

  QWidget Window;
  TTimeEdit Edit{&Window};
};

TEST_F(TimeEdit, LosesNothingThatIsTypedOverTheWholeTimeOrOverASection) {
  const struct {
    const char* before;  ///< Keys that place the caret or select.
    const char* typed;
    QTime time;
  } cases[] = {
      {"Ctrl+A", "01:40:00", QTime(1, 40)},  {"Ctrl+A", "014000", QTime(1, 40)},
      {"Ctrl+A", "01:40", QTime(1, 40, 59)}, {"Home", "7", QTime(7, 49, 59)},
      {"End", "3", QTime(23, 49, 3)},        {"Home Right Right Right", "05", QTime(23, 5, 59)},
  };
  for (const auto& [before, typed, time] : cases) {
    Edit.setTime(QTime(23, 49, 59));
    for (const QString& key : QString(before).split(u' ')) Press(&Edit, key);
    Type(&Edit, typed);
    Press(&Edit, "Return");
    EXPECT_EQ(Edit.time(), time) << before << " " << typed << ": " << Edit.text().toStdString();
  }
}

}  // namespace
}  // namespace salvent
