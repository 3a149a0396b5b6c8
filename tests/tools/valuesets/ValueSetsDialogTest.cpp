#include <tuple>

#include <QTabBar>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include "foundation/translation/Translator.h"
#include "platform/Streams.h"
#include "platform/Xml.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "settings/valuesets/ExternalValueSet.h"
#include "settings/valuesets/ValueSets.h"
#include "simulator/gateway/Fault.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "tools/valuesets/ValueSetEditors.h"
#include "tools/valuesets/ValueSetsDialog.h"
#include "ui/transactions/framework/ValueSetEditors.h"

namespace test {
namespace {

using namespace salvent;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// A trader's sets of securities, of counterparties and of match references read from a file.
struct DataSets : TransactionTest {
  DataSets() {
    Session.Open("FIRMS");
    Sets.Add(std::make_unique<TValueSet>(TValueSetInfo{.id = vstSecs,
                                                       .name = "Security",
                                                       .table = "SECURITIES",
                                                       .idFields = {"SECCODE"},
                                                       .displayFields = {"SHORTNAME", "SECCODE"},
                                                       .choiceFields = {"SHORTNAME", "SECCODE"}}));
    Sets.Add(std::make_unique<TValueSet>(TValueSetInfo{.id = vstFirms,
                                                       .name = "Counterparty",
                                                       .table = "FIRMS",
                                                       .idFields = {"FIRMID"},
                                                       .displayFields = {"FIRMNAME", "FIRMID"},
                                                       .choiceFields = {"FIRMNAME", "FIRMID"}}));
    const QStringList fields{"MATCHREF"};
    Sets.Add(std::make_unique<TExternalValueSet>(
        TValueSetInfo{vstMatchRefs, "MatchRef", "SYS_MATCHREFS", fields, fields, fields}));
    for (const TVynRecord* row : Session.Store.Tables().GetTable("FIRMS")->Records()) Firms << row->AsString("FIRMID");
    Folder = Session.TestSettings.Folder;
  }

  TdlgValueSets* Open(const TVynParams& params = {}) {
    fParams = params;
    auto* dialog = WindowTest::Open<TdlgValueSets>(nullptr, Sets, Session.Manager(), Session.Store, fParams);
    EXPECT_TRUE(WaitFor([&] { return !dialog->LoadsPending(); }));
    return dialog;
  }

  static void ChooseBoards(TdlgValueSets* dialog, const QStringList& names) {
    auto* list = Child<QTreeWidget>(dialog, "BoardList");
    list->clearSelection();
    for (int index = 0; index < list->topLevelItemCount(); ++index) {
      QTreeWidgetItem* item = list->topLevelItem(index);
      if (names.contains(item->text(0))) item->setSelected(true);
    }
    Settle();
  }
  static void ChooseTab(TdlgValueSets* dialog, int index) {
    Child<QTabBar>(dialog, "TabControl")->setCurrentIndex(index);
    Settle();
  }
  static bool Enabled(TdlgValueSets* dialog, const char* name) {
    dialog->UpdateActions();
    return Child<QWidget>(dialog, name)->isEnabled();
  }
  QString BoardName(const QString& board) const {
    return Session.Store.Tables().GetTable("BOARDS")->Records().Find({board})->AsString("BOARDNAME");
  }
  static QString Marker(TdlgValueSets* dialog, const QString& name) {
    auto* list = Child<QTreeWidget>(dialog, "BoardList");
    const auto items = list->findItems(name, Qt::MatchExactly, 0);
    return items.isEmpty() ? "no such board" : items.first()->text(1);
  }
  QString WriteFile(const QString& name, const QByteArray& content) const {
    salvent::WriteFile(Folder + name, content);
    return Folder + name;
  }
  int MatchRefRows() const { return Session.Store.Tables().GetTable("SYS_MATCHREFS")->Records().Count(); }

  TValueSets& Sets = Session.ValueSets;
  QStringList Firms;
  QString Folder;

private:
  TVynParams fParams;
};

TEST_F(DataSets, AsksForABoardFirstAndEditsTheListOfTheChosenOne) {
  TdlgValueSets* dialog = Open();
  EXPECT_THAT(TextOf(dialog, "InfoMemo").toStdString(), HasSubstr("Select board(s) first"));
  EXPECT_FALSE(Enabled(dialog, "Edit"));
  EXPECT_FALSE(Enabled(dialog, "lcDefault"));

  ChooseBoards(dialog, {BoardName("DVNQ")});
  EXPECT_THAT(TextOf(dialog, "InfoMemo").toStdString(), HasSubstr("is not configured"));
  ASSERT_TRUE(Enabled(dialog, "Edit"));
  Modals.Drive([](TForm& editor) {
    Click(&editor, "ExcludeMode");
    auto* grid = Child<TVynGrid>(&editor, "AllList");
    grid->SetSelected(grid->View()->Find({"EURRUB_TOM"}, "SECCODE"), true);
    Click(&editor, "Add");
    Click(&editor, "Ok");
  });
  Click(dialog, "Edit");

  const TValueList* list = dialog->ValueSets().GetSet(vstSecs)->Values().GetList("DVNQ");
  ASSERT_TRUE(list);
  EXPECT_THAT(list->Values(), ElementsAre("EURRUB_TOM"));
  EXPECT_EQ(Child<TVynGrid>(dialog, "Selected")->RowCount(), 1);
  EXPECT_EQ(Marker(dialog, BoardName("DVNQ")), " Yes ");
  EXPECT_TRUE(dialog->ValueSets().Modified());
  EXPECT_EQ(Sets.GetSet(vstSecs)->Values().GetList("DVNQ"), nullptr);
}

TEST_F(DataSets, MergeTheListsOfSeveralBoardsAndStoreTheEditForEach) {
  ASSERT_GE(Firms.size(), 2);
  Sets.GetSet(vstFirms)->Values().Ensure("DVNQ").Include(Firms[0]);
  TdlgValueSets* dialog = Open({{"VALUESET", "Firms"}, {"BOARDID", "DVNQ"}});
  EXPECT_EQ(Child<QTabBar>(dialog, "TabControl")->currentIndex(), 1);
  ChooseBoards(dialog, {BoardName("DVNQ"), BoardName("SDBP")});
  EXPECT_EQ(TextOf(dialog, "SelectedValues"), "Selected (common for 2 boards):");
  auto* grid = Child<TVynGrid>(dialog, "Selected");
  ASSERT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(grid->RecordAt(0)->AsString("FIRMID"), Firms[0]);

  Modals.Drive([&](TForm& editor) {
    auto* all = Child<TVynGrid>(&editor, "AllList");
    all->SetSelected(all->View()->Find({Firms[1]}, "FIRMID"), true);
    Click(&editor, "Add");
    Click(&editor, "Ok");
  });
  Click(dialog, "Edit");

  for (const char* board : {"DVNQ", "SDBP"}) {
    const TValueList* list = dialog->ValueSets().GetSet(vstFirms)->Values().GetList(board);
    ASSERT_TRUE(list) << board;
    EXPECT_THAT(list->Values(), UnorderedElementsAre(Firms[0], Firms[1])) << board;
  }
}

TEST_F(DataSets, ShowNoDefaultForBoardsThatDifferAndGiveTheChosenOneToEach) {
  ASSERT_GE(Firms.size(), 2);
  TValueSet& firms = *Sets.GetSet(vstFirms);
  firms.Defaults().SetDefault("DVNQ", Firms[0]);
  firms.Defaults().SetDefault("SDBP", Firms[1]);
  TdlgValueSets* dialog = Open({{"VALUESET", "Firms"}});
  ChooseBoards(dialog, {BoardName("DVNQ"), BoardName("SDBP")});
  auto* combo = Child<TVynLookupCombo>(dialog, "lcDefault");
  EXPECT_TRUE(combo->KeyValue().IsEmpty());

  combo->SetKeyValue(Firms[1]);
  Settle();

  for (const char* board : {"DVNQ", "SDBP"}) {
    EXPECT_EQ(VarToStr(dialog->ValueSets().GetSet(vstFirms)->Defaults().GetDefault(board)), Firms[1]) << board;
  }
  EXPECT_EQ(Marker(dialog, BoardName("DVNQ")), "") << "a default alone puts no list on the board";
}

TEST_F(DataSets, ShowOnlyTheSecuritiesOfTheFirstBoardThatTheOtherBoardHasToo) {
  for (const char* board : {"DVNQ", "SDBP"}) Sets.GetSet(vstSecs)->Values().Ensure(board).SetExcludeMode(true);
  TdlgValueSets* dialog = Open();
  ChooseBoards(dialog, {BoardName("DVNQ"), BoardName("SDBP")});

  QStringList expected;
  for (const TVynRecord* row : Session.Store.Tables().GetTable("SECURITIES")->Records()) {
    if (row->AsString("SECBOARD") == "DVNQ" && Session.Security(row->AsString("SECCODE"), "SDBP"))
      expected << row->AsString("SECCODE");
  }
  QStringList shown;
  auto* grid = Child<TVynGrid>(dialog, "Selected");
  for (int row = 0; row < grid->RowCount(); ++row) shown << grid->RecordAt(row)->AsString("SECCODE");
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(shown.size(), expected.size());
  for (const QString& code : shown) EXPECT_TRUE(expected.contains(code)) << code.toStdString();
  EXPECT_FALSE(Enabled(dialog, "Edit"));
}

TEST_F(DataSets, KeepTheUsersEditsPendingAfterAnExportThatCanBeReadBack) {
  TdlgValueSets* dialog = Open();
  dialog->ValueSets().GetSet(vstSecs)->Values().Ensure("DVNQ").Include("USDRUB_TOM");
  dialog->ValueSets().GetSet(vstFirms)->Defaults().SetDefault("DVNQ", Firms[0]);
  const QString file = Folder + "sets.xml";

  dialog->SaveToFile(file);

  EXPECT_TRUE(dialog->ValueSets().Modified());
  const QByteArray bytes = ReadFile(file);
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  EXPECT_EQ(LoadXmlFile(file).Name(), "datasets");

  TdlgValueSets* again = Open();
  again->LoadFromFile(file);
  EXPECT_THAT(again->ValueSets().GetSet(vstSecs)->Values().GetList("DVNQ")->Values(), ElementsAre("USDRUB_TOM"));
  EXPECT_EQ(again->ValueSets().GetSet(vstFirms)->Defaults().GetDefault("DVNQ").ToString(), Firms[0]);
  EXPECT_TRUE(again->ValueSets().Modified());
}

TEST_F(DataSets, RefuseAnImportFileOfAnotherKindAndNameTheLineOfADamagedOne) {
  Sets.GetSet(vstSecs)->Values().Ensure("DVNQ").Include("USDRUB_TOM");
  TdlgValueSets* dialog = Open();
  Modals.Answer(mrClose);
  dialog->LoadFromFile(WriteFile("layout.xml", "<?xml version=\"1.0\"?>\n<Layout/>\n"));
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Invalid data sets file format"));
  EXPECT_FALSE(dialog->ValueSets().Modified());

  const QString damaged =
      WriteFile("damaged.xml", "<?xml version=\"1.0\"?>\n<datasets>\n<Set Id=\"Secs\">\n</datasets>\n");
  const QString deep = WriteFile("deep.xml", "<datasets>\n" + QByteArray("<Set>").repeated(300) +
                                                 QByteArray("</Set>").repeated(300) + "</datasets>");
  const ScopedLanguage russian("Russian");
  for (const auto& [file, line, reason] : {std::tuple{damaged, 4, "открывающий и закрывающий теги не совпадают"},
                                           std::tuple{deep, 2, "элементы вложены слишком глубоко"}}) {
    try {
      dialog->LoadFromFile(file);
      ADD_FAILURE() << "a damaged file was read";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), QString("Не удалось прочитать файл наборов данных «%1»: в строке %2 ошибка XML (%3)")
                                     .arg(file)
                                     .arg(line)
                                     .arg(reason));
    }
  }
  EXPECT_FALSE(dialog->ValueSets().Modified());
}

TEST_F(DataSets, ReportTheRefusedLinesOfAnExternalFileAndKeepTheListsWhenItCantBeRead) {
  TdlgValueSets* dialog = Open();
  ChooseBoards(dialog, {BoardName("DVNQ")});
  ChooseTab(dialog, 2);
  EXPECT_THAT(TextOf(dialog, "InfoMemo").toStdString(), HasSubstr("File is not loaded"));
  EXPECT_FALSE(Child<QWidget>(dialog, "Clear")->isVisible());
  EXPECT_FALSE(Enabled(dialog, "Unload"));

  const QString file = WriteFile("refs.txt", "DVNQ\tM1\nDVNQ\tMUCH_TOO_LONG_REF\n\tM2\n");
  Modals.ChooseFile(file);
  Modals.Answer(mrClose);
  Click(dialog, "Browse");
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("3 records read, 2 records loaded."));
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Line 2"));
  EXPECT_EQ(TextOf(dialog, "edFileName"), file);
  EXPECT_EQ(Child<TVynGrid>(dialog, "Selected")->RowCount(), 2);

  auto& refs = static_cast<TExternalValueSet&>(*dialog->ValueSets().GetSet(vstMatchRefs));
  refs.Defaults().SetDefault("DVNQ", "M1");
  Modals.Answer(mrClose);
  EXPECT_FALSE(LoadValueSetFromFile(dialog, refs, Folder + "missing.txt", Session.Store, true));
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Error loading"));
  EXPECT_EQ(refs.Defaults().GetDefault("DVNQ").ToString(), "M1");
  EXPECT_EQ(MatchRefRows(), 2);

  Press(Child<QWidget>(dialog, "edFileName"), "Delete");
  EXPECT_EQ(TextOf(dialog, "edFileName"), "");
  EXPECT_EQ(MatchRefRows(), 0);
}

TEST_F(DataSets, RefuseOkUntilTheTablesHaveComeButCloseOnCancel) {
  // Accounts are a table that nothing has loaded yet.
  Sets.Add(std::make_unique<TValueSet>(TValueSetInfo{vstTrdAccs, "Account", "TRDACC", {"TRDACCID"}, {"TRDACCID"}}));
  Session.Simulator.Trading().Inject(simulator::Fault::Stall().On(simulator::Request::OpenTable));
  TVynParams params;
  auto* dialog = WindowTest::Open<TdlgValueSets>(nullptr, Sets, Session.Manager(), Session.Store, params);
  ASSERT_TRUE(dialog->LoadsPending());

  Click(dialog, "Ok");
  dialog->Close();
  EXPECT_TRUE(dialog->isVisible()) << "OK while the tables are still loading";

  Click(dialog, "Cancel");
  dialog->Close();
  EXPECT_FALSE(dialog->isVisible());

  auto* again = WindowTest::Open<TdlgValueSets>(nullptr, Sets, Session.Manager(), Session.Store, params);
  Session.Simulator.Trading().Resume();
  ASSERT_TRUE(WaitFor([&] { return !again->LoadsPending(); }));
  Click(again, "Ok");
  again->Close();
  EXPECT_FALSE(again->isVisible());
}

TEST_F(DataSets, ShowEveryTextWhole) {
  TdlgValueSets* dialog = Open();
  ChooseBoards(dialog, {BoardName("DVNQ")});
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
  ChooseTab(dialog, 2);
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
  Picture(dialog, "data-sets-file");
  ChooseTab(dialog, 0);
  Picture(dialog, "data-sets");
}

/// The Data Sets command of a transaction dialog.
struct DataSetsCommand : DataSets {
  DataSetsCommand() {
    RegisterValueSetEditors();
    Settings().Profile().UseValueSets = true;
  }
  ~DataSetsCommand() override { ValueSetEditors = nullptr; }
};

TEST_F(DataSetsCommand, RestoresTheTablesOfAFileThatTheCancelledDialogLoaded) {
  auto* dialog = OpenHost([](auto&) {});
  ChooseSecurity(dialog);
  const QString file = WriteFile("refs.txt", "DVNQ\tM1\n");
  Modals.Drive([&](TForm& sets) {
    Child<QTabBar>(&sets, "TabControl")->setCurrentIndex(2);
    Modals.ChooseFile(file);
    Modals.Answer(mrClose);
    Click(&sets, "Browse");
    EXPECT_EQ(MatchRefRows(), 1);
    Click(&sets, "Cancel");
  });

  dialog->EditValueSets(Sets.GetSet(vstMatchRefs));

  EXPECT_EQ(MatchRefRows(), 0);
  EXPECT_TRUE(static_cast<TExternalValueSet*>(Sets.GetSet(vstMatchRefs))->FileName().isEmpty());
}

TEST_F(DataSetsCommand, TakesOverTheEditsOnOk) {
  auto* dialog = OpenHost([](auto&) {});
  ChooseSecurity(dialog);
  int changes = 0;
  Sets.OnChange = [&](TValueSets&) { ++changes; };
  Modals.Drive([&](TForm& sets) {
    static_cast<TdlgValueSets&>(sets).ValueSets().GetSet(vstSecs)->Values().Ensure("DVNQ").Include("USDRUB_TOM");
    Click(&sets, "Ok");
  });

  dialog->EditValueSets(nullptr);

  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(Sets.GetSet(vstSecs)->Values().GetList("DVNQ"));
}

}  // namespace
}  // namespace test
