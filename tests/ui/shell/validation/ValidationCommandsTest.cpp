#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader in front of the securities.
struct ValidationCommands : ShellTest {
  void SetUp() override {
    LogOn();
    Action("Secs").Execute();
    ASSERT_TRUE(WaitFor([this] {
      const IVynBrowser* browser = Main->GetActiveBrowser();
      return browser && browser->GetGridView() && browser->GetGridView()->Find({"USDRUB_TOM"}, "SECCODE") >= 0;
    }));
    IVynBrowser& securities = *Main->GetActiveBrowser();
    securities.SetFocused({0, securities.GetGridView()->Find({"USDRUB_TOM"}, "SECCODE")});
    Board = securities.GetCurrent()->AsString("SECBOARD");
    Main->UpdateActions();
  }

  QString Board;

  TVynTable& Criteria() const { return *Main->MainStore().Tables().GetTable("SYS_VALIDATION"); }
  void AddCriterion(const QString& code, const QString& parameter, const QString& board = "DVNQ") const {
    std::unique_ptr<TVynRecord> row = Criteria().NewRow();
    row->SetDataN("SECBOARD", board);
    row->SetDataN("SECCODE", code);
    row->SetDataN("PARAMETER", parameter);
    row->SetDataN("VALIDATION", "VALUE");
    Criteria().Records().Add(std::move(row));
  }
  /// The window of the criteria, once it shows all `count` of them, on the first.
  IVynBrowser* ShowCriteria(int count) {
    Action("ValidationView").Execute();
    IVynBrowser* window = nullptr;
    if (!WaitFor([&] {
          window = Main->GetActiveBrowser();
          return window && window->GetGridView() && window->GetGridView()->Records().Count() == count;
        }))
      return nullptr;
    window->SetFocused({0, 0});
    return window;
  }
  static void Range(TForm& dialog, double minimum, double maximum) {
    Child<TVynLookupCombo>(&dialog, "lcValType")->SetKeyValue("RANGE");
    Child<TKelmaNumberEdit>(&dialog, "edMinimum")->SetAsDouble(minimum);
    Child<TKelmaNumberEdit>(&dialog, "edMaximum")->SetAsDouble(maximum);
    dialog.UpdateActions();
  }
};

TEST_F(ValidationCommands, SetsAPriceRangeForTheChosenSecurity) {
  EXPECT_THAT(VisibleItems(Main->Menu("ValidationMenu")), ElementsAre("ValidationSetup", "ValidationView"));
  Modals.Drive([this](TForm& dialog) {
    EXPECT_EQ(Child<TVynLookupCombo>(&dialog, "lcParam")->KeyValue().ToString(), "PRICE");
    Range(dialog, 100, 90);
    EXPECT_FALSE(Child<TKelmaNumberEdit>(&dialog, "edValue")->isEnabled());
    Modals.Answer(mrClose);
    Click(&dialog, "Setup");
    EXPECT_EQ(Criteria().Records().Count(), 0);

    Range(dialog, 80, 95);
    Click(&dialog, "Setup");
    Click(&dialog, "Cancel");
  });
  Action("ValidationSetup").Execute();

  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("Minimum <= Maximum"));
  ASSERT_EQ(Criteria().Records().Count(), 1);
  const TVynRecord* criterion = Criteria().Records()[0];
  EXPECT_EQ(criterion->AsString("SECBOARD"), Board);
  EXPECT_EQ(criterion->AsString("SECCODE"), "USDRUB_TOM");
  EXPECT_EQ(criterion->AsString("VALIDATION"), "RANGE");
  EXPECT_EQ(criterion->AsDouble("MINIMUM"), 80);
  EXPECT_EQ(criterion->AsDouble("MAXIMUM"), 95);
  EXPECT_TRUE(criterion->GetDataN("VALUE").IsNull());
}

// Bounds typed for one parameter stay as typed when another is chosen, refused where it takes no such number, rather
// than be rounded to its decimals, cut to its length or have their sign dropped.
TEST_F(ValidationCommands, KeepsTheBoundsTypedWhenAnotherParameterIsChosenAndRefusesWhatItDoesntTake) {
  Modals.Drive([](TForm& dialog) {
    auto* parameter = Child<TVynLookupCombo>(&dialog, "lcParam");
    ASSERT_EQ(parameter->KeyValue().ToString(), "PRICE");
    Child<TVynLookupCombo>(&dialog, "lcValType")->SetKeyValue("RANGE");
    auto* minimum = Child<TKelmaNumberEdit>(&dialog, "edMinimum");
    auto* maximum = Child<TKelmaNumberEdit>(&dialog, "edMaximum");
    Fill(minimum, "-0.5");
    Fill(maximum, "92.1234");
    ASSERT_TRUE(minimum->Valid() && maximum->Valid());
    const QString low = minimum->text();
    const QString high = maximum->text();
    parameter->SetKeyValue("QTY");
    ASSERT_EQ(parameter->KeyValue().ToString(), "QTY");
    EXPECT_EQ(minimum->text(), low);
    EXPECT_EQ(maximum->text(), high);
    EXPECT_THAT((low + ' ' + high).toStdString(), StartsWith("-0.5"));
    EXPECT_TRUE(minimum->Refused());
    EXPECT_TRUE(maximum->Refused());
    dialog.UpdateActions();
    EXPECT_FALSE(Child(&dialog, "Setup")->isEnabled());
    // Bounds that the new parameter takes stay as they are.
    Fill(minimum, "10");
    Fill(maximum, "99999");
    parameter->SetKeyValue("PRICE");
    ASSERT_TRUE(minimum->Valid() && maximum->Valid());
    EXPECT_EQ(minimum->AsDouble(), 10);
    EXPECT_EQ(maximum->AsDouble(), 99999);
    Click(&dialog, "Cancel");
  });
  Modals.Answer(mrNo);
  Action("ValidationSetup").Execute();
}

TEST_F(ValidationCommands, SetsAWholeBoardButLeavesTheOtherSecuritiesCriteriaAlone) {
  QStringList codes;
  const TVynTable& securities = *Main->MainStore().Tables().GetTable("SECURITIES");
  for (int index = 0; index < securities.Records().Count(); ++index) {
    if (securities.Records()[index]->AsString("SECBOARD") == Board)
      codes << securities.Records()[index]->AsString("SECCODE");
  }
  ASSERT_GE(codes.size(), 2);
  const QString other = codes.value(codes.indexOf("USDRUB_TOM") == 0 ? 1 : 0);
  AddCriterion("USDRUB_TOM", "PRICE", Board);
  AddCriterion(other, "PRICE", Board);
  Modals.Drive([](TForm& dialog) {
    Click(Child<QCheckBox>(&dialog, "WholeBoard"));
    Range(dialog, 80, 95);
    Click(&dialog, "Setup");
    Click(&dialog, "Cancel");
  });
  Action("ValidationSetup").Execute();

  EXPECT_EQ(Criteria().Records().Count(), codes.size());
  EXPECT_EQ(Criteria().Records().Find({Board, "USDRUB_TOM", "PRICE"})->AsString("VALIDATION"), "RANGE");
  EXPECT_EQ(Criteria().Records().Find({Board, other, "PRICE"})->AsString("VALIDATION"), "VALUE");
}

TEST_F(ValidationCommands, OffersToApplyPendingChangesOnClosing) {
  Modals.Drive([this](TForm& dialog) {
    Range(dialog, 80, 95);
    Child<TKelmaNumberEdit>(&dialog, "edMaximum")->SetText("96");
    Modals.Answer(mrCancel);
    Click(&dialog, "Cancel");
    EXPECT_TRUE(dialog.isVisible());
    Modals.Answer(mrYes);
    Click(&dialog, "Cancel");
  });
  Action("ValidationSetup").Execute();

  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("Apply changes in order validation parameters?"));
  ASSERT_EQ(Criteria().Records().Count(), 1);
  EXPECT_EQ(Criteria().Records()[0]->AsDouble("MAXIMUM"), 96);
}

TEST_F(ValidationCommands, LoadsACriteriaFileChosenWithBrowseAndRemembersItForTheNextStart) {
  const QString path = QDir(QString::fromStdString(NewFolder())).filePath("criteria.csv");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "SECBOARD,SECCODE,PARAMETER,VALIDATION,VALUE,PERCENT,MINIMUM,MAXIMUM\n"
      "DVNQ,EURRUB_TOM,PRICE,RANGE,,,80,95\nDVNQ,USDRUB_TOM,PRICE,WAPRICE,,1.5,,\n");
  file.close();
  QString shownFile, board, security;
  bool autoLoad = false;
  Modals.Drive([&](TForm& dialog) {
    Modals.ChooseFile(path, 1);
    Click(&dialog, "BrowseFile");
    shownFile = TextOf(&dialog, "edFileName");
    autoLoad = Child<QCheckBox>(&dialog, "AutoLoad")->isChecked();
    board = Child<TVynLookupCombo>(&dialog, "frmSec.lcBoard")->KeyValue().ToString();
    security = Child<TVynLookupCombo>(&dialog, "frmSec.lcSec")->KeyValue().ToString();
    Click(&dialog, "Cancel");
  });
  Action("ValidationSetup").Execute();

  EXPECT_EQ(shownFile, path);
  EXPECT_TRUE(autoLoad);
  EXPECT_EQ(board, "DVNQ");
  EXPECT_EQ(security, "EURRUB_TOM");
  EXPECT_EQ(Criteria().Records().Count(), 2);
  EXPECT_EQ(Settings().Profile().TransValidationFile, path);
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), Not(HasSubstr("Apply changes")));
}

TEST_F(ValidationCommands, EnterOnACriterionOpensItForEditing) {
  AddCriterion("EURRUB_TOM", "PRICE");
  ASSERT_TRUE(ShowCriteria(1));
  bool opened = false;
  Modals.Drive([&](TForm& dialog) {
    opened = true;
    Click(&dialog, "Cancel");
  });
  ShowActive(Main.Get());
  Press(Main->focusWidget(), "Return");
  EXPECT_TRUE(WaitFor([&] { return opened; }));
}

TEST_F(ValidationCommands, DeleteTheMarkedCriteriaOrAllAfterAsking) {
  for (const char* code : {"USDRUB_TOM", "EURRUB_TOM", "CNYRUB_TOM"}) AddCriterion(code, "PRICE");
  IVynBrowser* window = ShowCriteria(3);
  ASSERT_TRUE(window);
  // Moving the focus marks the row moved to, so the marks are set after it.
  const auto markFirstTwo = [&](int focused) {
    window->SetFocused({0, focused});
    window->GetSelection()->Clear();
    for (int row : {0, 1}) window->GetSelection()->Append(window->GetGridView()->Records()[row]);
    Main->UpdateActions();
  };
  const QString kept = window->GetGridView()->Records()[2]->AsString("SECCODE");

  // Standing on the row left unmarked, Del deletes nothing and says why.
  markFirstTwo(2);
  Press(dynamic_cast<TfrBaseBrowse*>(window)->Grid, "Del");
  EXPECT_EQ(Main->findChild<QLabel*>("StatusText")->text().toStdString(),
            "The current row is not among the marked rows: click one of them, or click this row alone to act on it.");
  ASSERT_EQ(Criteria().Records().Count(), 3);

  markFirstTwo(0);
  Action("ValidationDelete").Execute();
  ASSERT_EQ(Criteria().Records().Count(), 1);
  EXPECT_EQ(Criteria().Records()[0]->AsString("SECCODE"), kept);

  Settings().Profile().ConfirmTransactions = false;
  Main->UpdateActions();
  Modals.Answer(mrYes);
  Action("ValidationDeleteAll").Execute();
  EXPECT_EQ(Criteria().Records().Count(), 0);
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("delete all records"));
}

}  // namespace
}  // namespace salvent
