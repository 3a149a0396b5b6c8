#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/views/VynView.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/toolkit/helpers/InputNote.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/transactions/dialogs/DualListDialog.h"

namespace test {
namespace {

using namespace salvent;
using testing::ElementsAre;
using testing::IsEmpty;

/// The five firms of the practice market, none of them chosen yet.
struct FirmFilter : TransactionTest {
  TdlgFirmFilter* Open() {
    auto* dialog = OpenDialog<TdlgFirmFilter>();
    EXPECT_TRUE(WaitFor(
        [&] { return Grid(dialog, "grAvailable")->RowCount() + Grid(dialog, "grSelection")->RowCount() == 5; }));
    return dialog;
  }
  static TVynGrid* Grid(TForm* dialog, const char* name) { return Child<TVynGrid>(dialog, name); }
  /// The first column of each row the grid shows.
  static QStringList Shown(TForm* dialog, const char* name) {
    QStringList firms;
    const TVynColumn* first = Grid(dialog, name)->Columns()[0]->Binding();
    for (const TVynRecord* row : Grid(dialog, name)->View()->Records()) firms << row->Format(first);
    return firms;
  }
  static QCheckBox* Enabled(TForm* dialog) { return Child<QCheckBox>(dialog, "FilterEnabled"); }
  TEnabledStringList& Profile() { return Settings().Profile().FirmFilterList; }
};

TEST_F(FirmFilter, NarrowsTheAvailableFirmsToThoseThatContainTheText) {
  auto* dialog = Open();
  Type(Child<QLineEdit>(dialog, "edAvailable"), "bank");
  EXPECT_THAT(Shown(dialog, "grAvailable"), ElementsAre("NRTH00100000"));

  Child<QLineEdit>(dialog, "edAvailable")->setText("ar");
  Click(dialog, "AppendAll");
  EXPECT_THAT(Shown(dialog, "grSelection"), ElementsAre("HRBR00200000", "KLZ000100000", "LRCH00300000"));
  EXPECT_TRUE(Enabled(dialog)->isChecked());
  Send(dialog);

  EXPECT_THAT(Profile().Items(), ElementsAre("HRBR00200000", "KLZ000100000", "LRCH00300000"));
  EXPECT_TRUE(Profile().Enabled());
}

/// A search goes nowhere: one pasted longer than its box takes is searched for as it stands, where a cut one would
/// find what the user didn't ask for, and it holds back no choice of firms, which it has no part in.
TEST_F(FirmFilter, SearchesForAPasteLongerThanItsBoxTakesAsItStandsAndHoldsNothingBack) {
  auto* dialog = Open();
  auto* search = Child<QLineEdit>(dialog, "edAvailable");
  Type(search, "NRTH" + QString(46, u'0'));
  Type(search, "0");
  EXPECT_EQ(search->text().size(), 50) << "typing stops at the limit";
  EXPECT_TRUE(WaitForNote(search));

  ClipboardCopy("nrth" + QString(50, u'0'));
  Press(search, "Ctrl+A, Ctrl+V");
  EXPECT_EQ(search->text().size(), 54);
  EXPECT_THAT(Shown(dialog, "grAvailable"), IsEmpty()) << "the search is for the whole text";
  EXPECT_NE(search->palette().color(QPalette::Text), RefusedTextColor);
  Click(dialog, "AppendAll");
  Send(dialog);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_THAT(Profile().Items(), IsEmpty()) << "no firm was shown to choose";
}

TEST_F(FirmFilter, StopsFilteringWhenTheLastFirmIsRemoved) {
  Profile().SetItems({"HRBR00200000"});
  Profile().SetEnabled(true);
  auto* dialog = Open();
  EXPECT_THAT(Shown(dialog, "grSelection"), ElementsAre("HRBR00200000"));

  Click(dialog, "RemoveAll");
  EXPECT_THAT(Shown(dialog, "grSelection"), IsEmpty());
  EXPECT_FALSE(Enabled(dialog)->isChecked());
  EXPECT_FALSE(Enabled(dialog)->isEnabled());
  Click(dialog, "Cancel");

  EXPECT_THAT(Profile().Items(), ElementsAre("HRBR00200000"));
}

TEST_F(FirmFilter, ShowsAndSortsTheFirmsByNameWhenTheProfileAsks) {
  Settings().Profile().NamesInsteadOfIds = true;
  auto* dialog = Open();
  EXPECT_THAT(Shown(dialog, "grAvailable"),
              ElementsAre("Clearing centre", "Exchange", "Harbour Brokers", "Larchfield Trust", "Northwick Bank"));
  // The identifiers beside the names say what they are.
  const TVynGridColumns columns = Grid(dialog, "grAvailable")->Columns();
  ASSERT_EQ(columns.Count(), 2);
  EXPECT_EQ(columns[0]->ActualCaption(), "Name");
  EXPECT_EQ(columns[1]->ActualCaption(), "Firm code");
  Click(dialog, "Cancel");
}

}  // namespace
}  // namespace test
