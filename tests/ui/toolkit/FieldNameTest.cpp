// A note names its box by the label tied to that box, wherever in the window the label stands, and never by the label
// of another box or by the title of the group that holds it.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/toolkit/helpers/InputNote.h"

namespace salvent {
namespace {

TEST(FieldName, IsThatOfTheLabelTiedToTheBoxWhereverItStandsInTheWindow) {
  QWidget window;
  auto* group = new QGroupBox("Algorithm work time", &window);
  // Each box in a panel of its own, whose label stands outside it, in the window or in another panel.
  auto* fromPanel = new QWidget(group);
  auto* from = new QTimeEdit(fromPanel);
  auto* toPanel = new QWidget(group);
  auto* to = new QTimeEdit(toPanel);
  auto* toLabel = new QLabel("&To:", fromPanel);
  toLabel->setBuddy(to);
  auto* fromLabel = new QLabel("From:", &window);
  fromLabel->setBuddy(from);
  // Within the group, with no label of its own.
  auto* interval = new QTimeEdit(group);
  auto* account = new QLineEdit(&window);
  account->setPlaceholderText("Trd. account");
  // A label of another window, tied to a box of this one, is no label of this window's.
  QWidget other;
  (new QLabel("Elsewhere:", &other))->setBuddy(interval);

  EXPECT_EQ(FieldName(from), "From");
  EXPECT_EQ(FieldName(to), "To");
  EXPECT_EQ(FieldName(interval), "");
  EXPECT_EQ(FieldName(account), "Trd. account");
  EXPECT_EQ(RequiredNote(to), "To is required");
}

}  // namespace
}  // namespace salvent
