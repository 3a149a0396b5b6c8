#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QTest>

#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/storage/NamedStorages.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/ui/desktop/DesktopFixture.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/desktop/dialogs/DesktopNameDialog.h"
#include "ui/desktop/dialogs/LayerEditDialog.h"
#include "ui/desktop/dialogs/SetupSheetsDialog.h"
#include "ui/desktop/dialogs/WindowsRearrangeDialog.h"
#include "ui/desktop/manager/Arrangement.h"

namespace salvent {
namespace {

using namespace test;
using testing::ElementsAre;
using DesktopDialogs = DesktopFixture;

QStringList RowsOf(TTextNodeTree* list) {
  QStringList rows;
  for (int row = 0; row < list->VisibleCount(); ++row) rows.append(list->Text(list->GetNode(row), 0));
  return rows;
}

QPoint PlaceOf(TTextNodeTree* list, int row) {
  return list->visualItemRect(list->GetNode(row)).topLeft() + QPoint(40, 8);
}

void Drag(TTextNodeTree* from, int row, TTextNodeTree* to, int targetRow) {
  QWidget* source = from->viewport();
  const QPoint target = source->mapFromGlobal(to->viewport()->mapToGlobal(PlaceOf(to, targetRow)));
  QTest::mousePress(source, Qt::LeftButton, {}, PlaceOf(from, row));
  QTest::mouseMove(source, target + QPoint(30, 0));
  QTest::mouseMove(source, target);
  QTest::mouseRelease(source, Qt::LeftButton, {}, target);
}

TEST(Arrangement, TilesAndCascades) {
  const QRect sheet(0, 0, 1000, 700);
  EXPECT_THAT(Tile(sheet, 5, false, 2),
              ElementsAre(QRect(0, 0, 500, 233), QRect(0, 233, 500, 234), QRect(0, 467, 500, 233),
                          QRect(500, 0, 500, 350), QRect(500, 350, 500, 350)));
  const std::vector<QRect> cascade = Cascade(sheet, 40);
  EXPECT_EQ(cascade.back(), QRect(0, 0, 520, 233));
  EXPECT_EQ(cascade.front().topLeft(), QPoint(300, 300));

  EXPECT_THAT(Tile({0, 0, 1920, 400}, 1), ElementsAre(QRect(0, 0, 1920, 400)));
  EXPECT_EQ(CalculateOptimalConsts({1920, 400}, 1, true).Norm, 1);
  EXPECT_TRUE(Tile({0, 0, 1920, 0}, 3).empty());
}

TEST_F(DesktopDialogs, RearrangesInTheChosenNumberOfLines) {
  TMDIFrame* older = OpenAnother(orders)->Frame();
  TMDIFrame* closed = OpenAnother(orders)->Frame();
  TMDIFrame* newer = OpenAnother(trades)->Frame();
  newer->Maximize();
  Modals.Drive([&](TForm& form) {
    Click(&form, "rbHorizontal");
    Fill(&form, "neHorizontal", "9");
    EXPECT_EQ(TextOf(&form, "neHorizontal"), "3");
    closed->Close();
    EXPECT_TRUE(WaitFor([&] { return TextOf(&form, "neHorizontal") == "2"; }));
    Click(&form, "Ok");
  });
  CreateOwned<TdlgWindowsRearrange>()->Display(*board.Item(1));

  EXPECT_EQ(newer->geometry(), QRect(0, 0, 1000, 350));
  EXPECT_EQ(older->geometry(), QRect(0, 350, 1000, 350));
}

TEST_F(DesktopDialogs, ASheetNeedsANameOfItsOwn) {
  Modals.Drive([](TForm& form) {
    EXPECT_FALSE(Child(&form, "Ok")->isEnabled());
    Fill(&form, "leSheetName", " DEFAULT");
    EXPECT_FALSE(Child(&form, "Ok")->isEnabled());
    EXPECT_EQ(TextOf(&form, "NameHint"), "Sheet with the name specified already exists");
    Fill(&form, "leSheetName", " Swaps ");
    Child<QComboBox>(&form, "cbIcon")->setCurrentIndex(11);
    Press(&form, "Return");
  });
  TMDILayer* added = desktop.AppendLayer(&board);
  EXPECT_EQ(added->Caption(), "Swaps");
  EXPECT_EQ(added->Icon(), 100);
  EXPECT_EQ(desktop.GetActiveLayer(), added);

  Modals.Answer(mrOk);
  EXPECT_FALSE(CreateOwned<TdlgLayerEdit>(nullptr, desktop.PageImages())->Edit(added));
}

TEST_F(DesktopDialogs, TheWindowListFiltersSortsAndGoesToAWindow) {
  OpenAnother(trades);
  const TfrSample* wanted = OpenAnother(orders);
  AddSheet("Second");
  TMDIFrame* closed = OpenAnother(module->Limits)->Frame();
  Modals.Drive([&](TForm& form) {
    auto* list = Child<TTextNodeTree>(&form, "WinList");
    list->OnHeaderClick(0);
    EXPECT_THAT(RowsOf(list), ElementsAre("Limits", "Orders", "Trades"));
    list->OnHeaderClick(0);
    list->OnHeaderClick(0);
    closed->Close();
    EXPECT_THAT(RowsOf(list), ElementsAre("Trades", "Orders"));

    Fill(&form, "leFilter", "nothing");
    EXPECT_FALSE(Child(&form, "Ok")->isEnabled());
    Fill(&form, "leFilter", "DER");
    Child<QComboBox>(&form, "cbSheet")->setCurrentIndex(1);
    EXPECT_THAT(RowsOf(list), ElementsAre("Orders"));
    Press(&form, "Return");
  });
  desktop.ShowWindowList();
  EXPECT_EQ(ChildByFrame(desktop.GetActiveFrame(false)), wanted);
}

TEST_F(DesktopDialogs, SheetsChangeOnlyWhenTheSetUpIsApplied) {
  AddSheet("Second");
  board.SetActive(1);
  for (TVynBrowseAction* action : {orders, trades, module->Limits}) OpenAnother(action);
  const auto dialog = CreateOwned<TdlgSetupSheets>(desktop);
  Modals.Drive([&](TForm& form) {
    auto* sheets = Child<TTextNodeTree>(&form, "SheetList");
    auto* windows = Child<TTextNodeTree>(&form, "ChildList");
    EXPECT_FALSE(Child(&form, "btnApply")->isEnabled());
    windows->setFocus();
    Press(&form, "Space");
    EXPECT_EQ(TextOf(&form, "OnTop"), "On top of all sheets (1)");
    Drag(windows, 1, sheets, 1);
    EXPECT_THAT(RowsOf(windows), ElementsAre("Orders", "Limits"));
    Click(&form, "btnCloseWnd");
    Drag(sheets, 0, sheets, 1);
    EXPECT_THAT(RowsOf(sheets), ElementsAre("Second", "Default"));
    EXPECT_THAT(Sheets(), ElementsAre("Default: Orders, Trades, Limits", "Second: "));

    OpenAnother(shell->Browse("News", {.caption = "News"}, {}));
    Click(&form, "Ok");
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_THAT(Sheets(), ElementsAre("Top: Orders", "Second: Trades", "Default: News"));
}

TEST_F(DesktopDialogs, ThePreviousSessionIsFirstAndOnlyLoads) {
  for (const char* name : {"Morning", "", "Evening"}) Settings().Layouts().Find(name, true);
  const auto dialog = CreateOwned<TdlgDesktopName>();
  QStringList selected;
  dialog->OnSelect = [&](const QString& name) { return (selected << name).size() > 1; };
  Modals.Drive([&](TForm& form) {
    EXPECT_EQ(form.Caption(), "Load Desktop");
    EXPECT_FALSE(Child(&form, "btnRemove")->isEnabled());
    Press(&form, "Return, Down");
    Modals.Drive([](TForm& query) {
      Fill(query.findChild<QLineEdit*>(), "Night");
      Press(&query, "Return");
    });
    Click(&form, "btnRename");
    Click(&form, "btnSelect");
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_THAT(selected, ElementsAre("", "Night"));
  EXPECT_THAT(Settings().Layouts().Enum(), ElementsAre("Morning", "Night"));
}

TEST_F(DesktopDialogs, ReadInRussianForLoadingAndForSaving) {
  const ScopedLanguage russian("Russian");
  for (const char* name : {"", "Утро"}) Settings().Layouts().Find(name, true);
  QStringList captions;
  QStringList rows;
  for (const bool save : {false, true}) {
    const auto dialog = CreateOwned<TdlgDesktopName>();
    dialog->SaveMode = save;
    Modals.Drive([&](TForm& form) {
      captions << form.Caption();
      auto* presets = Child<QListWidget>(&form, "Presets");
      for (int row = 0; row < presets->count(); ++row) rows << presets->item(row)->text();
      Click(&form, "btnClose");
    });
    dialog->ShowModal();
  }
  EXPECT_THAT(captions, ElementsAre("Загрузка рабочего стола", "Сохранение рабочего стола"));
  EXPECT_THAT(rows, ElementsAre("<Предыдущая сессия>", "Утро", "Утро")) << "the previous session only to load";
}

TEST_F(DesktopDialogs, ADesktopIsNeverSavedWithoutAName) {
  Settings().Layouts().Find("Morning", true);
  const auto dialog = CreateOwned<TdlgDesktopName>();
  dialog->SaveMode = true;
  QStringList listed;
  Modals.Drive([&](TForm& form) {
    Fill(&form, "Preset", "   ");
    EXPECT_FALSE(Child(&form, "btnAppend")->isEnabled());
    Child<QListWidget>(&form, "Presets")->setCurrentRow(0);
    // A tab pasted in passes for a name, and is trimmed away.
    QGuiApplication::clipboard()->setText("\t");
    Modals.Drive([](TForm& query) { Press(query.findChild<QLineEdit*>(), "Ctrl+A, Ctrl+V, Return"); });
    Click(&form, "btnRename");
    const auto* list = Child<QListWidget>(&form, "Presets");
    for (int row = 0; row < list->count(); ++row) listed << list->item(row)->text();
    Click(&form, "btnClose");
  });
  dialog->ShowModal();
  EXPECT_THAT(listed, ElementsAre("Morning"));
  EXPECT_THAT(Settings().Layouts().Enum(), ElementsAre("Morning"));
}

TEST_F(DesktopDialogs, OfferFilesToLoadFromInLoadModeAndToSaveToInSaveMode) {
  for (const bool save : {false, true}) {
    const auto dialog = CreateOwned<TdlgDesktopName>();
    dialog->SaveMode = save;
    QStringList folders;
    dialog->OnImport = [&](const QString& folder) { return !(folders << folder).isEmpty(); };
    dialog->OnExport = [] { return false; };
    Modals.Drive([&](TForm& form) {
      EXPECT_EQ(Child(&form, "Export")->isVisible(), save);
      EXPECT_EQ(Child(&form, "Import")->isVisible(), !save);
      EXPECT_EQ(Child(&form, "Samples")->isVisible(), !save);
      if (save) return Click(&form, "btnClose");
      Click(&form, "Samples");
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel) << "a file that was loaded closes the dialog";
    if (!save) EXPECT_THAT(folders, ElementsAre(Settings().ProgramFolder() + "Layouts"));
  }
}

TEST_F(DesktopDialogs, SavingOverADesktopIsConfirmed) {
  Settings().Layouts().Find("Morning", true);
  const auto dialog = CreateOwned<TdlgDesktopName>();
  QStringList saved;
  dialog->SaveMode = true;
  dialog->OnAppend = [&](const QString& name) { return !(saved << name).isEmpty(); };
  Modals.Drive([&](TForm& form) {
    Fill(&form, "Preset", "morning");
    for (const TModalResult answer : {mrNo, mrYes}) {
      Modals.Answer(answer);
      Click(&form, "btnAppend");
    }
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_THAT(saved, ElementsAre("Morning"));
}

TEST_F(DesktopDialogs, ShowEveryTextWhole) {
  AddSheet("Quotes and order books of the main board");
  for (TVynBrowseAction* action : {orders, trades, module->Limits}) OpenAnother(action);
  const std::vector<std::function<void()>> dialogs = {
      [&] { CreateOwned<TdlgWindowsRearrange>()->Display(*board.Item(1)); },
      [&] { CreateOwned<TdlgLayerEdit>(nullptr, desktop.PageImages())->Edit(board.Item(1)); },
      [&] { desktop.ShowWindowList(); },
      [&] { CreateOwned<TdlgSetupSheets>(desktop)->ShowModal(); },
      [&] { CreateOwned<TdlgDesktopName>()->ShowModal(); },
  };
  for (const auto& open : dialogs) {
    Modals.Drive([](TForm& form) {
      EXPECT_THAT(ClippedTexts(form), testing::IsEmpty()) << form.Caption().toStdString();
      form.Close();
    });
    open();
  }
}

}  // namespace
}  // namespace salvent
