#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/support/Sandbox.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/shell/commands/ExportCommands.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader looking at the market's trades.
struct ExportCommands : ShellTest {
  void SetUp() override {
    LogOn();
    Action("AllTrades").Execute();
    ASSERT_TRUE(WaitFor([this] {
      Browse = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser());
      return Browse && Browse->GetGridView() && Browse->GetGridView()->Records().Count() >= 2;
    }));
  }

  TfrBaseBrowse* Browse = nullptr;
};

TEST_F(ExportCommands, WriteTheColumnsOfTheWindowUnderTheirCaptions) {
  Settings().Profile().FieldsFromWindow = true;
  const QString file = QString::fromStdString(NewFolder()) + "/trades.csv";
  Modals.ChooseFile(file, 1);
  ASSERT_TRUE(Action("ExportToFile").Execute());

  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(written.readAll()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines.size(), Browse->GetDataSet()->Records().Count() + 1);
  const QString caption = Browse->GetDataSet()->Table()->Columns().Find("TRADENO")->DisplayLabel();
  EXPECT_TRUE(lines.value(0).startsWith(caption)) << lines.value(0).toStdString();
}

TEST_F(ExportCommands, OfferTheDocumentsFolderFirstAndThenTheFolderLastSavedIn) {
  const QString documents = QDir::homePath() + "/Documents";
  ASSERT_TRUE(QDir().mkpath(documents));
  QString shown;
  Modals.ChooseFile("trades.csv", 1, &shown);
  ASSERT_TRUE(Action("ExportToFile").Execute());
  EXPECT_EQ(shown, documents);
  EXPECT_TRUE(QFile::exists(documents + "/trades.csv"));

  // Each file dialog takes the activation from the window.
  const QString elsewhere = QString::fromStdString(NewFolder());
  ShowActive(Main.Get());
  Modals.ChooseFile(elsewhere + "/trades.csv", 1);
  ASSERT_TRUE(Action("ExportToFile").Execute());
  ShowActive(Main.Get());
  Modals.ChooseFile("again.csv", 1, &shown);
  ASSERT_TRUE(Action("ExportToFile").Execute());
  EXPECT_EQ(QDir(shown), QDir(elsewhere));
  EXPECT_TRUE(QFile::exists(elsewhere + "/again.csv"));
}

TEST_F(ExportCommands, TakeTheCodeOfALookupBeforeOrInsteadOfItsText) {
  Browse->Grid->Columns().Add("SECCODE.TEXT");
  const auto fields = [this](TRefKeyMode mode) { return TExportCommands::CreateFieldList(*Browse, mode); };
  const QStringList both = fields(kmBoth);
  EXPECT_EQ(both.count("SECCODE"), 1);
  EXPECT_LT(both.indexOf("SECCODE"), both.indexOf("SECCODE.TEXT"));
  EXPECT_FALSE(fields(kmCode).contains("SECCODE.TEXT"));
  EXPECT_TRUE(fields(kmName).contains("SECCODE.TEXT"));
}

TEST_F(ExportCommands, CopyTheWholeTableOrTheFocusedCell) {
  Browse->SetFocused({0, 0});
  ASSERT_TRUE(Action("ExportToClipboard").Execute());
  EXPECT_EQ(QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts).size(),
            Browse->GetGridView()->Records().Count() + 1);
  ASSERT_TRUE(Action("CopyGroup").Execute());
  EXPECT_FALSE(QApplication::clipboard()->text().contains('\n'));
}

}  // namespace
}  // namespace salvent
