#include <optional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <gmock/gmock.h>

#include "tests/ui/shell/support/OptionsDialog.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/shell/options/HotKeyEditor.h"
#include "ui/shell/options/KeyMaps.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

TEST_F(Options, ResetAllHotKeysGivesEveryCommandItsDesignedKeyForGood) {
  LogOn();
  // As a role shows it that the window hides while nobody has logged on; it has no designed key.
  Action("DesktopSave").setVisible(true);
  WithPreferences([](TForm& dialog) {
    CommandRow(dialog, "Table", "Securities");
    Press(Child<QWidget>(&dialog, "frmKeyMap.edCombination"), "Ctrl+O");
    Click(&dialog, "frmKeyMap.Assign");
    CommandRow(dialog, "Tools", "Options...");
    Click(&dialog, "frmKeyMap.Clear");
    CommandRow(dialog, "Tools", "Save Desktop...");
    Press(Child<QWidget>(&dialog, "frmKeyMap.edCombination"), "Ctrl+F11");
    Click(&dialog, "frmKeyMap.Assign");
    Click(&dialog, "Ok");
  });
  ASSERT_EQ(Keys("Secs"), "Ctrl+O");
  ASSERT_EQ(Keys("Preferences"), "");
  ASSERT_EQ(Keys("DesktopSave"), "Ctrl+F11");
  WithPreferences([](TForm& dialog) {
    Click(&dialog, "frmKeyMap.ResetAll");
    EXPECT_EQ(CommandRow(dialog, "Table", "Securities")->text(1), "");
    EXPECT_EQ(CommandRow(dialog, "Tools", "Options...")->text(1), "Ctrl+O");
    EXPECT_EQ(CommandRow(dialog, "Tools", "Save Desktop...")->text(1), "");
    Click(&dialog, "Ok");
  });
  EXPECT_EQ(Keys("Secs"), "");
  EXPECT_EQ(Keys("Preferences"), "Ctrl+O");
  EXPECT_EQ(Keys("DesktopSave"), "");
  LogOff();
  LogOn();
  EXPECT_EQ(Keys("Secs"), "");
  EXPECT_EQ(Keys("Preferences"), "Ctrl+O");
}

TEST_F(Options, AnotherUsersKeysDoNotCarryOverToTheNext) {
  LogOn();
  WithPreferences([](TForm& dialog) {
    CommandRow(dialog, "Tools", "Options...");
    Press(Child<QWidget>(&dialog, "frmKeyMap.edCombination"), "Ctrl+Shift+O");
    Click(&dialog, "frmKeyMap.Assign");
    Click(&dialog, "Ok");
  });
  ASSERT_EQ(Keys("Preferences"), "Ctrl+Shift+O");
  LogOff();
  LogOn(simulator::kManager);
  EXPECT_EQ(Keys("Preferences"), "Ctrl+O");
}

TEST_F(Options, CapturedKeysWarnOfReservedAndTakenCombinations) {
  LogOn();
  Action("ValidationView").setShortcut(QKeySequence("Ctrl+Shift+F11"));
  WithPreferences([](TForm& dialog) {
    CommandRow(dialog, "Table", "Securities");
    auto* field = Child<QLineEdit>(&dialog, "frmKeyMap.edCombination");
    auto* description = Child<QLabel>(&dialog, "frmKeyMap.Description");
    const struct {
      const char* keys;
      const char* shown;
      const char* warning;
    } cases[] = {
        {"Alt+F4", "Alt+F4", "Hot key reserved by operating system"},
        {"Alt+3", "Alt+3", "Hot key already used for sheet switching"},
        {"Ctrl+W", "Ctrl+W", "Hot key already used for column width adjusting"},
        {"Alt+Left", "Alt+Left", "Hot key already assigned to \"View\u00A0/ Previous Sheet\""},
        {"Ctrl+Shift+F11", "Ctrl+Shift+F11",
         "Hot key already assigned to \"Tools\u00A0/ Order Validation Parameters\u00A0/ Order Validation Parameters\""},
        {"Ctrl+O", "Ctrl+O", "Hot key already assigned to \"Tools\u00A0/ Options...\""},
        {"Escape", "Ctrl+O", "Hot key already assigned to \"Tools\u00A0/ Options...\""},
        {"Ctrl+F12", "Ctrl+F12", nullptr},
    };
    const auto* assign = Child<QWidget>(&dialog, "frmKeyMap.Assign");
    ShowPage(dialog, "KeyboardPage");
    QApplication::processEvents();
    const QPoint assignAt = assign->mapTo(&dialog, QPoint());
    for (const auto& [keys, shown, warning] : cases) {
      Press(field, keys);
      EXPECT_EQ(field->text(), shown) << keys;
      EXPECT_EQ(!description->isHidden(), warning != nullptr) << keys;
      if (warning) EXPECT_EQ(description->text().toStdString(), warning) << keys;
      QApplication::processEvents();
      EXPECT_EQ(assign->mapTo(&dialog, QPoint()), assignAt) << "the button stays under the mouse after " << keys;
    }
    Click(&dialog, "frmKeyMap.Clear");
    EXPECT_TRUE(description->isHidden()) << "no key is no incomplete key";
    CommandRow(dialog, "Tools", "Options...");
    CommandRow(dialog, "Table", "Securities");
    EXPECT_TRUE(description->isHidden()) << description->text().toStdString();
    Click(&dialog, "Cancel");
  });
  EXPECT_EQ(Keys("Secs"), "");
}

TEST_F(Options, TheHotKeysPageKeepsTheButtonsInPlaceWhateverNoteItShowsInEitherLanguage) {
  LogOn();
  for (const char* language : {"English", "Russian"}) {
    std::optional<ScopedLanguage> inLanguage;
    if (language != std::string("English")) inLanguage.emplace(language);
    // A command deep in a menu, named long enough for its note to wrap on the narrowest page.
    Action("ValidationView")
        .setText(
            "Order Validation Parameters of the Firm's Own Accounts, of Each Client's Accounts and of the Trading "
            "Accounts of Every Board");
    Action("ValidationView").setShortcut(QKeySequence("Ctrl+Shift+F10"));
    WithPreferences([language](TForm& dialog) {
      auto* editor = Child<TfrKeyMapEditor>(&dialog, "frmKeyMap");
      ShowPage(dialog, "KeyboardPage");
      CommandRow(dialog, "Table", "Securities");
      dialog.resize(dialog.minimumSizeHint().width(), dialog.height());
      QApplication::processEvents();
      const QPoint assignAt = editor->Assign->mapTo(&dialog, QPoint());
      for (const char* combination : {"Ctrl+Shift+F10", "Ctrl+O", "Alt+F4", "Ctrl+F12", "Ctrl+Shift+F10"}) {
        Press(editor->edCombination, combination);
        QApplication::processEvents();
        EXPECT_EQ(editor->Assign->mapTo(&dialog, QPoint()), assignAt)
            << language << ": the button stays under the mouse after " << combination << " with the note "
            << editor->Description->text().toStdString();
        EXPECT_LE(editor->Description->heightForWidth(editor->Description->width()), editor->Description->height())
            << language << ": " << editor->Description->text().toStdString();
      }
      EXPECT_GT(editor->Description->heightForWidth(editor->Description->width()),
                editor->Description->fontMetrics().height())
          << language << ": the longest note wraps";
      Picture(&dialog, QString("hot-keys-longest-note-") + language);
      Click(&dialog, "Cancel");
    });
  }
}

TEST_F(Options, TheHotKeysPageWarnsOfTheKeysThatCloseAndConfirmWindowsInTheUsersLanguage) {
  LogOn();
  const struct {
    const char* language;
    const char* reserved;
  } languages[] = {
      {nullptr, "Hot key reserved by operating system"},
      {"Russian", "Сочетание клавиш зарезервировано операционной системой"},
  };
  for (const auto& [language, reserved] : languages) {
    std::optional<ScopedLanguage> inLanguage;
    if (language) inLanguage.emplace(language);
    WithPreferences([reserved](TForm& dialog) {
      auto* editor = Child<TfrKeyMapEditor>(&dialog, "frmKeyMap");
      CommandRow(dialog, "Table", "Securities");
      // A combination registered again keeps its first reason.
      RegisterReservedShortCut(TextToShortCut("Alt+F4"), [] { return QString("Closes the window"); });
      // Some of them can't be pressed in the field; a stored map may still give them to a command.
      for (const char* keys : {"Esc", "Return", "Enter", "Ctrl+Esc", "Alt+F4", "Ctrl+F4"}) {
        EXPECT_EQ(editor->ValidateShortCut(nullptr, TextToShortCut(keys), true), QColor(Qt::red)) << keys;
        EXPECT_EQ(editor->Description->text().toStdString(), reserved) << keys;
      }
      Press(editor->edCombination, "Ctrl+F4");
      EXPECT_EQ(editor->edCombination->text(), "Ctrl+F4");
      EXPECT_FALSE(editor->Description->isHidden());
      EXPECT_EQ(editor->Description->text().toStdString(), reserved) << "not the command that has it";
      Press(editor->edCombination, "Ctrl+Escape");
      EXPECT_EQ(editor->edCombination->text(), "") << "Esc, with Ctrl or without, is no hot key";
      Click(&dialog, "Cancel");
    });
  }
  EXPECT_EQ(Keys("Secs"), "");
}

// The field and the list name a key as the menu beside the command does, Enter and not Qt's Return among them, while
// the profile keeps the names that it reads back.
TEST_F(Options, TheHotKeysPageNamesEachKeyAsTheMenusDoInEitherLanguage) {
  LogOn();
  const struct {
    const char* keys;
    const char* english;
    const char* russian;
  } cases[] = {
      {"Shift+Del", "Shift+Del", "Shift+Del"},
      {"Ctrl+Ins", "Ctrl+Ins", "Ctrl+Ins"},
      {"Ctrl+PgUp", "Ctrl+PgUp", "Ctrl+PgUp"},
      {"Alt+Down", "Alt+Down", "Alt+Вниз"},
      {"Ctrl+Shift+F7", "Ctrl+Shift+F7", "Ctrl+Shift+F7"},
      {"Ctrl+Space", "Ctrl+Space", "Ctrl+Пробел"},
  };
  for (const char* language : {"English", "Russian"}) {
    const ScopedLanguage inLanguage(language);
    const bool english = language == std::string("English");
    // Enter can't be pressed in the field; a designed key may still hold it.
    Action("Preferences").setShortcut(QKeySequence("Ctrl+Return"));
    for (const auto& [keys, inEnglish, inRussian] : cases) {
      const QString shown = english ? inEnglish : inRussian;
      WithPreferences([&](TForm& dialog) {
        ShowPage(dialog, "KeyboardPage");
        EXPECT_EQ(CommandRow(dialog, "Tools", "Options...")->text(1).toStdString(), "Ctrl+Enter") << language;
        QTreeWidgetItem* row = CommandRow(dialog, "Table", "Securities");
        Press(Child<QWidget>(&dialog, "frmKeyMap.edCombination"), keys);
        EXPECT_EQ(Child<QLineEdit>(&dialog, "frmKeyMap.edCombination")->text().toStdString(), shown.toStdString())
            << language << ' ' << keys;
        Click(&dialog, "frmKeyMap.Assign");
        EXPECT_EQ(row->text(1).toStdString(), shown.toStdString()) << language << ' ' << keys;
        Click(&dialog, "Ok");
      });
      EXPECT_EQ(Action("Secs").shortcut().toString(QKeySequence::NativeText).toStdString(), shown.toStdString())
          << language << " menu";
      EXPECT_EQ(Keys("Secs").toStdString(), keys) << language;
    }
  }
}

TEST_F(Options, AHotKeyPressedWhileTheKeyboardTypesRussianIsAssignedWithTheKeyboardAsTheLatinKeysInItsPlace) {
  LogOn();
  WithPreferences([](TForm& dialog) {
    ShowPage(dialog, "KeyboardPage");
    CommandRow(dialog, "Table", "Securities");
    auto* field = Child<QLineEdit>(&dialog, "frmKeyMap.edCombination");
    Press(field, "Alt+Щ");
    EXPECT_EQ(field->text(), "Alt+O");
    Press(field, "Ctrl+Shift+Ы");
    EXPECT_EQ(field->text(), "Ctrl+Shift+S");
    Press(field, "Tab");
    EXPECT_EQ(field->text(), "Ctrl+Shift+S");
    ASSERT_EQ(QApplication::focusWidget(), Child<QWidget>(&dialog, "frmKeyMap.Assign"));
    Press(QApplication::focusWidget(), "Space");
    Click(&dialog, "Ok");
  });
  EXPECT_EQ(Keys("Secs"), "Ctrl+Shift+S");
}

}  // namespace
}  // namespace salvent
