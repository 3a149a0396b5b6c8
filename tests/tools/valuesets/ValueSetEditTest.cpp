#include <QCheckBox>
#include <QPlainTextEdit>

#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "settings/valuesets/ExternalValueSet.h"
#include "settings/valuesets/ValueSets.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "tools/valuesets/ValueSetEditDialog.h"
#include "tools/valuesets/ValueSetEditors.h"
#include "ui/transactions/framework/ValueSetEditors.h"

namespace test {
namespace {

using namespace salvent;
using testing::ElementsAre;
using testing::IsEmpty;

/// A trader who edits his set of securities on the main board.
struct ValueSetEdit : TransactionTest {
  ValueSetEdit() {
    Sets.Add(std::make_unique<TValueSet>(TValueSetInfo{.id = vstSecs,
                                                       .name = "Security",
                                                       .table = "SECURITIES",
                                                       .idFields = {"SECCODE"},
                                                       .displayFields = {"SHORTNAME", "SECCODE"},
                                                       .choiceFields = {"SHORTNAME", "SECCODE"}}));
  }

  TValueSet& Secs() const { return *Sets.GetSet(vstSecs); }

  TOwned<TdlgValueSetEdit> Editor(std::unique_ptr<TValueList> list, bool allowEmptyPrompt = false,
                                  const Variant& defaultValue = {}) {
    auto editor = CreateValueSetEditor(nullptr, Sets, Secs());
    TVynViewPtr offered = Session.Store.Tables()
                              .GetTable("SECURITIES")
                              ->Select("SHORTNAME,SECCODE", {}, [](TVynView*, TVynRecord* row, bool& accept) {
                                accept = accept && row->AsString("SECBOARD") == "DVNQ";
                              });
    Offered = offered->Records().Count();
    editor->Setup(std::move(offered), Secs(), {"DVNQ"}, std::move(list), allowEmptyPrompt, defaultValue);
    ShowActive(editor.Get());
    return editor;
  }

  static void Choose(TdlgValueSetEdit* editor, const char* grid, std::initializer_list<const char*> codes) {
    auto* list = Child<TVynGrid>(editor, grid);
    for (const char* code : codes) list->SetSelected(list->View()->Find({code}, "SECCODE"), true);
    Settle();
  }
  static int Rows(TdlgValueSetEdit* editor, const char* grid) { return Child<TVynGrid>(editor, grid)->RowCount(); }
  static bool Enabled(TdlgValueSetEdit* editor, const char* button) {
    editor->UpdateActions();
    return Child<QWidget>(editor, button)->isEnabled();
  }

  TValueSets& Sets = Session.ValueSets;
  int Offered = 0;
};

TEST_F(ValueSetEdit, ExplainsABoardWithoutAListAndExcludesEveryRowOnRemoveAll) {
  auto editor = Editor(nullptr);
  EXPECT_TRUE(Child<QPlainTextEdit>(editor.Get(), "InfoMemo")->isVisible());
  EXPECT_TRUE(TextOf(editor.Get(), "InfoMemo").contains("Data set is not configured"));
  EXPECT_TRUE(Child<QCheckBox>(editor.Get(), "ExcludeMode")->isChecked());
  EXPECT_FALSE(Enabled(editor.Get(), "Delete"));
  EXPECT_TRUE(Enabled(editor.Get(), "DeleteAll"));
  EXPECT_EQ(editor->Caption(),
            "Edit Data Set - Security - " +
                Session.Security()->Table()->Store()->Tables().GetTable("BOARDS")->Records().Find({"DVNQ"})->AsString(
                    "BOARDNAME"));

  Click(editor.Get(), "DeleteAll");

  ASSERT_TRUE(editor->Values());
  EXPECT_TRUE(editor->Values()->ExcludeMode());
  EXPECT_EQ(editor->Values()->Count(), Offered);
  EXPECT_FALSE(editor->Values()->Contains("USDRUB_TOM"));
  EXPECT_TRUE(editor->Values()->Contains("A_SECURITY_LISTED_LATER"));
  EXPECT_TRUE(Child<TVynGrid>(editor.Get(), "SelList")->isVisible());
  EXPECT_EQ(Rows(editor.Get(), "SelList"), 0);
  EXPECT_EQ(Rows(editor.Get(), "AllList"), Offered);
}

TEST_F(ValueSetEdit, MovesTheChosenRowsAcrossAndKeepsThemWhenTheModeChanges) {
  auto editor = Editor(nullptr);
  Click(editor.Get(), "ExcludeMode");
  Choose(editor.Get(), "AllList", {"USDRUB_TOM", "EURRUB_TOM", "CNYRUB_TOM"});
  Click(editor.Get(), "Add");
  EXPECT_EQ(Rows(editor.Get(), "SelList"), 3);
  EXPECT_EQ(Rows(editor.Get(), "AllList"), Offered - 3);
  EXPECT_FALSE(editor->Values()->ExcludeMode());

  Click(editor.Get(), "ExcludeMode");

  const TValueList* list = editor->Values();
  EXPECT_TRUE(list->ExcludeMode());
  for (const char* code : {"USDRUB_TOM", "EURRUB_TOM", "CNYRUB_TOM"}) EXPECT_TRUE(list->Contains(code)) << code;
  EXPECT_EQ(list->Count(), Offered - 3);
  EXPECT_TRUE(list->Contains("A_SECURITY_LISTED_LATER"));
  EXPECT_EQ(Rows(editor.Get(), "SelList"), 3);

  Choose(editor.Get(), "SelList", {"EURRUB_TOM"});
  Press(Child<QWidget>(editor.Get(), "SelList"), "Return");
  EXPECT_FALSE(editor->Values()->Contains("EURRUB_TOM"));
  EXPECT_EQ(Rows(editor.Get(), "SelList"), 2);
}

TEST_F(ValueSetEdit, ClearsADefaultThatLeavesTheSet) {
  auto list = std::make_unique<TValueList>();
  list->Include("USDRUB_TOM");
  list->Include("EURRUB_TOM");
  auto editor = Editor(std::move(list), false, "USDRUB_TOM");
  EXPECT_EQ(editor->GetDefaultValue().ToString(), "USDRUB_TOM");

  Choose(editor.Get(), "SelList", {"USDRUB_TOM"});
  Click(editor.Get(), "Delete");

  EXPECT_TRUE(editor->GetDefaultValue().IsEmpty());
  EXPECT_THAT(editor->Values()->Values(), ElementsAre("EURRUB_TOM"));
}

TEST_F(ValueSetEdit, KeepsTheDefaultWhileTheSetHoldsIt) {
  auto editor = Editor(nullptr, false, "USDRUB_TOM");
  Click(editor.Get(), "ExcludeMode");
  Choose(editor.Get(), "AllList", {"USDRUB_TOM"});
  Click(editor.Get(), "Add");
  EXPECT_EQ(editor->GetDefaultValue().ToString(), "USDRUB_TOM") << "once the board has a list";

  Click(editor.Get(), "Clear");
  EXPECT_EQ(editor->GetDefaultValue().ToString(), "USDRUB_TOM") << "once the board has none";
  Click(editor.Get(), "AddAll");
  EXPECT_EQ(editor->GetDefaultValue().ToString(), "USDRUB_TOM") << "once every row is chosen";
}

TEST_F(ValueSetEdit, SaysThatAnEmptyListShowsNothingAndForgetsTheListOnClear) {
  auto editor = Editor(std::make_unique<TValueList>(), true);
  EXPECT_TRUE(TextOf(editor.Get(), "InfoMemo").contains("Data set contains 0 records"));
  EXPECT_FALSE(Child<QCheckBox>(editor.Get(), "ExcludeMode")->isChecked());

  Click(editor.Get(), "Clear");

  EXPECT_EQ(editor->Values(), nullptr);
  EXPECT_TRUE(TextOf(editor.Get(), "InfoMemo").contains("Data set is not configured"));
  EXPECT_FALSE(Enabled(editor.Get(), "Clear"));
}

TEST_F(ValueSetEdit, ShowsEveryTextWhole) {
  auto editor = Editor(std::make_unique<TValueList>());
  Choose(editor.Get(), "AllList", {"USDRUB_TOM"});
  Click(editor.Get(), "Add");
  EXPECT_THAT(ClippedTexts(*editor), IsEmpty());
  Picture(editor.Get(), "value-set-edit");
}

TEST_F(ValueSetEdit, RefusesClientCodesWhileBrokerReferencesComeFromAFile) {
  Sets.Add(std::make_unique<TValueSet>(TValueSetInfo{.id = vstClientCodes, .name = "Client"}));
  auto* brokerRefs = static_cast<TExternalValueSet*>(
      &Sets.Add(std::make_unique<TExternalValueSet>(TValueSetInfo{.id = vstBrokerRefs, .name = "BrokerRef"})));
  brokerRefs->SetFileName("/refs.txt");
  Modals.Answer(mrClose);

  EXPECT_THROW(CreateValueSetEditor(nullptr, Sets, *Sets.GetSet(vstClientCodes)), EAbort);

  // Message boxes set straight quotes as typographic ones.
  EXPECT_TRUE(Modals.LastText().contains(u"Can't define \u201cClient\u201d data set"));
  EXPECT_TRUE(
      Modals.LastText().contains(u"You should unload \u201cBrokerRef\u201d data set to define \u201cClient\u201d"));
}

/// The value-set command of a transaction dialog, as the user tools install it.
struct ValueSetCommand : ValueSetEdit {
  ValueSetCommand() {
    RegisterValueSetEditors();
    Settings().Profile().UseValueSets = true;
  }
  ~ValueSetCommand() override { ValueSetEditors = nullptr; }

  TdlgBaseTE* Dialog() {
    auto* dialog = OpenHost([](auto&) {});
    ChooseSecurity(dialog);
    return dialog;
  }
};

TEST_F(ValueSetCommand, StoresTheChosenRowsAsTheBoardsList) {
  TdlgBaseTE* dialog = Dialog();
  Modals.Drive([](TForm& editor) {
    auto* grid = Child<TVynGrid>(&editor, "AllList");
    grid->SetSelected(grid->View()->Find({"EURRUB_TOM"}, "SECCODE"), true);
    Settle();
    Press(grid, "Return");
    Click(&editor, "Ok");
  });

  dialog->EditValueSet(&Secs());

  const TValueList* list = Secs().Values().GetList("DVNQ");
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->ExcludeMode());
  EXPECT_TRUE(list->Contains("EURRUB_TOM"));
  EXPECT_FALSE(list->Contains("USDRUB_TOM"));
  EXPECT_TRUE(Sets.Modified());
}

TEST_F(ValueSetCommand, RemovesTheBoardsListWhenTheUserClearsIt) {
  Secs().Values().Ensure("DVNQ").Include("USDRUB_TOM");
  TdlgBaseTE* dialog = Dialog();
  Modals.Drive([](TForm& editor) {
    Click(&editor, "Clear");
    Click(&editor, "Ok");
  });

  dialog->EditValueSet(&Secs());

  EXPECT_EQ(Secs().Values().GetList("DVNQ"), nullptr);
}

TEST_F(ValueSetCommand, ChangesNothingOnCancel) {
  TdlgBaseTE* dialog = Dialog();
  Modals.Drive([](TForm& editor) {
    Click(&editor, "DeleteAll");
    Click(&editor, "Cancel");
  });

  dialog->EditValueSet(&Secs());

  EXPECT_EQ(Secs().Values().GetList("DVNQ"), nullptr);
}

}  // namespace
}  // namespace test
