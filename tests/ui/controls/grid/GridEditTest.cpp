#include <QVBoxLayout>

#include <gmock/gmock.h>

#include "tests/platform/support/Values.h"
#include "tests/store/support/TestTable.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/gridedit/GridEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"

namespace salvent {
namespace {

using test::Fill;
using test::Press;
using testing::ElementsAre;

void ShowUnderItsGrid(QWidget& window, TVynGrid* grid, TfrmGridEdit* editor) {
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(grid);
  layout->addWidget(editor);
  window.resize(700, 240);
  test::ShowActive(&window);
}

class RowEditor : public test::WindowTest {
protected:
  RowEditor() {
    Limits->Columns().Add("BOARDID.TEXT", "BOARDS", "BOARDID", "BOARDID", "NAME");
    Limits.Column("SECCODE")->ForeignKey("SECUNIQ", "SECCODE");
    Limits.Column("LIMIT")->SetDecimals(2);
    Limits->Insert({"B1", "EUR", TFixed(100, 2)});
    Limits->Insert({"B2", "CNY", TFixed(200, 2)});
    for (const char* name : {"BOARDID.TEXT", "SECCODE", "LIMIT"}) Grid->Columns().Add(name);
    Grid->SetView(Limits.View());
    Editor->setObjectName("Row");
    Editor->SetGrid(Grid);

    ShowUnderItsGrid(Window, Grid, Editor);
  }

  TVynLookupCombo* Combo(const QString& name) const { return test::Child<TVynLookupCombo>(Editor, "Row_" + name); }
  std::vector<Variant> Amounts() const { return ValuesOf(Grid->View(), "LIMIT"); }

  TVynStore Store{"S"};
  TestTable Boards{Store, "BOARDS", "BOARDID key, NAME", {{"B1", "Main"}, {"B2", "Negotiated"}}};
  TestTable Codes{Store, "SECUNIQ", "SECCODE key", {{"CNY"}, {"EUR"}, {"USD"}}};
  TestTable Pairs{Store, "SECURITIES", "BOARDID key, SECCODE key", {{"B1", "EUR"}, {"B1", "USD"}, {"B2", "CNY"}}};
  TestTable Limits{Store, "LIMITS", "BOARDID key text, SECCODE key text, LIMIT fixed"};
  QWidget Window;
  TVynGrid* Grid = new TVynGrid(&Window);
  TfrmGridEdit* Editor = Create<TfrmGridEdit>(&Window);
};

TEST_F(RowEditor, AddsANewKeyChangesTheChosenRowAndNeverReplacesOne) {
  EXPECT_FALSE(test::Child(Editor, "Add")->isEnabled());
  Combo("BOARDID_TEXT")->setFocus();
  test::Type(Window.focusWidget(), "m");
  for (const char* key : {"Tab", "U", "Tab", "5", "Return"}) Press(&Window, key);
  EXPECT_THAT(Amounts(), ElementsAre(1, 5, 2));
  EXPECT_EQ(Grid->Current().y(), 1);

  // Add of a key that the list has changes nothing, and says how to change that row.
  Fill(Editor, "Row_SECCODE", "e");
  Fill(Editor, "Row_LIMIT", "7");
  Modals.Answer(mrClose);
  test::Click(Editor, "Add");
  EXPECT_THAT(Modals.LastText().toStdString(), testing::HasSubstr("already has this row"));
  EXPECT_THAT(Amounts(), ElementsAre(1, 5, 2));

  // A row chosen and edited changes with Change, or with Enter while its key stays.
  Grid->FocusRow(0);
  EXPECT_FALSE(test::Child(Editor, "Change")->isEnabled());
  Fill(Editor, "Row_LIMIT", "7");
  test::Child(Editor, "Row_LIMIT")->setFocus();
  Press(&Window, "Return");
  EXPECT_THAT(Amounts(), ElementsAre(7, 5, 2));
  Grid->FocusRow(2);
  Fill(Editor, "Row_LIMIT", "8");
  test::Click(Editor, "Change");
  EXPECT_THAT(Amounts(), ElementsAre(7, 5, 8));
  EXPECT_EQ(Grid->Current().y(), 2);
}

TEST_F(RowEditor, ChangesTheChosenRowByEnterWhenItsOwnerGivesPartOfTheKey) {
  // The rows of one user, whom no editor shows: the owner of the grid fills him in.
  TestTable owned{Store,
                  "OWNED",
                  "USERID key text, SECCODE key text, LIMIT fixed",
                  {{"U1", "EUR", TFixed(100, 2)}, {"U1", "USD", TFixed(200, 2)}}};
  QWidget window;
  auto* grid = new TVynGrid(&window);
  for (const char* name : {"SECCODE", "LIMIT"}) grid->Columns().Add(name);
  grid->SetView(owned.View());
  auto* editor = Create<TfrmGridEdit>(&window);
  editor->setObjectName("Owned");
  editor->OnUpsertRow = [](TVynGrid*, TVynRecord* row) { row->SetDataN("USERID", "U1"); };
  editor->SetGrid(grid);
  ShowUnderItsGrid(window, grid, editor);

  grid->FocusRow(1);
  Fill(editor, "Owned_LIMIT", "7");
  test::Child(editor, "Owned_LIMIT")->setFocus();
  Press(&window, "Return");

  EXPECT_THAT(ValuesOf(grid->View(), "LIMIT"), ElementsAre(1, 7));
  EXPECT_THAT(Modals.Texts(), testing::IsEmpty());
}

TEST_F(RowEditor, SavesOnlyTheLoadedRowOnLeaving) {
  Grid->FocusRow(0);
  Grid->FocusRow(1);
  Fill(Editor, "Row_LIMIT", "9");
  Grid->setFocus();
  EXPECT_THAT(Amounts(), ElementsAre(1, 9));

  Fill(Editor, "Row_BOARDID_TEXT", "m");
  Fill(Editor, "Row_SECCODE", "e");
  Grid->setFocus();
  EXPECT_THAT(Amounts(), ElementsAre(1, 9));
}

TEST_F(RowEditor, RefusesARowBeyondTheLimit) {
  Editor->MaxRecords = 2;
  Editor->MaxRecordsMessage = "Too many";
  Grid->FocusRow(0);
  Fill(Editor, "Row_SECCODE", "u");
  Modals.Answer(mrClose);
  Press(&Window, "Return");
  EXPECT_THAT(Modals.LastText().toStdString(), testing::HasSubstr("Too many"));
  EXPECT_EQ(Grid->RowCount(), 2);
}

TEST_F(RowEditor, NarrowsOneListByTheChoiceInTheOther) {
  Combo("BOARDID_TEXT")->SetKeyValue("B1");
  EXPECT_THAT(ValuesOf(Combo("SECCODE")->ListSource(), "SECCODE"), ElementsAre("EUR", "USD"));
  Combo("BOARDID_TEXT")->SetKeyValue({});
  Combo("SECCODE")->SetKeyValue("CNY");
  EXPECT_THAT(ValuesOf(Combo("BOARDID_TEXT")->ListSource(), "BOARDID"), ElementsAre("B2"));
}

TEST_F(RowEditor, DeletesTheSelectionFromItsLastRow) {
  std::vector<Variant> deleted;
  Editor->OnBeforeEditRow = [&](TVynGrid*, TVynRecord* row, TGridEditAction) {
    deleted.push_back(row->GetDataN("SECCODE"));
  };
  Grid->SetOption(tgoMultiSelect, true);
  Grid->setFocus();
  Press(Grid, "Ctrl+A, Del");
  EXPECT_THAT(deleted, ElementsAre("CNY", "EUR"));
  EXPECT_FALSE(test::Child(Editor, "Delete")->isEnabled());
}

}  // namespace
}  // namespace salvent
