#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "foundation/translation/Translator.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/support/Sandbox.h"
#include "tests/ui/toolkit/support/Input.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/basic/CheckBox.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/controls/basic/FontDialog.h"
#include "ui/controls/basic/IdleMonitor.h"
#include "ui/controls/basic/PasswordEdit.h"
#include "ui/controls/basic/ShadowPanel.h"
#include "ui/controls/basic/TabSheet.h"

namespace salvent {
namespace {

using namespace test;
using namespace std::chrono_literals;

struct TControlsForm : TForm {
  TControlsForm() { SetLayout(Column{Password, Check}); }

  TKelmaPasswordEdit* Password = Add<TKelmaPasswordEdit>("Password");
  TKelmaCheckBox* Check = Add<TKelmaCheckBox>("Check", "All");
};

struct BasicControls : WindowTest {
  TControlsForm* Form = Open<TControlsForm>();
};

TEST_F(BasicControls, OnlyAFreshPasswordCanBeRevealed) {
  TKelmaPasswordEdit* edit = Form->Password;
  auto* eye = edit->findChild<QToolButton*>();
  Type(edit, "secret");
  ASSERT_TRUE(edit->IsButtonVisible());
  QTest::mousePress(eye, Qt::LeftButton);
  EXPECT_EQ(edit->displayText(), "secret");
  QTest::mouseRelease(eye, Qt::LeftButton);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);

  Press(Form, "Tab, Tab, End, X");
  EXPECT_FALSE(edit->IsButtonVisible());
  Fill(edit, "");
  Type(edit, "new");
  EXPECT_TRUE(edit->IsButtonVisible());

  edit->setText("stored");
  EXPECT_FALSE(edit->IsButtonVisible());
}

TEST_F(BasicControls, APasswordIsPastedByKeyboardOnly) {
  QApplication::clipboard()->setText("abc");
  Child<QAction>(Form->Password->CreateContextMenu(), "Paste")->trigger();
  EXPECT_EQ(Form->Password->text(), "");

  Press(Form->Password, "Ctrl+V");
  EXPECT_EQ(Form->Password->text(), "abc");
}

TEST_F(BasicControls, LosesNothingTypedButKeepsNoUndoStepOfAPassword) {
  TKelmaPasswordEdit* edit = Form->Password;
  Type(edit, "secret");
  Press(edit, "Left, Left, Backspace");
  QApplication::clipboard()->setText("pasted");
  Press(edit, "Ctrl+V");
  EXPECT_EQ(edit->text(), "secpastedet");
  EXPECT_EQ(edit->cursorPosition(), 9);
  EXPECT_TRUE(edit->IsButtonVisible()) << "still a fresh password";
  // Shown, the edit would offer to undo what it holds steps of.
  edit->setEchoMode(QLineEdit::Normal);
  EXPECT_FALSE(edit->isUndoAvailable());
  edit->setEchoMode(QLineEdit::Password);

  QSignalSpy changes(edit, &QLineEdit::textChanged);
  edit->Wipe();
  EXPECT_EQ(changes.size(), 1);
  edit->setEchoMode(QLineEdit::Normal);
  edit->undo();
  EXPECT_EQ(edit->text(), "");
}

TEST_F(BasicControls, AGreyBoxReportsOneChangeAndIsCheckedByAClick) {
  TKelmaCheckBox* box = Form->Check;
  for (const auto from : {cbUnchecked, cbChecked, cbGrayed}) {
    box->SetState(from);
    QSignalSpy changes(box, &QCheckBox::toggled);
    box->SetState(cbGrayed);
    Press(box, "A");
    EXPECT_EQ(box->State(), cbGrayed);
    EXPECT_EQ(changes.size(), 1);

    Click(box);
    EXPECT_EQ(box->State(), cbChecked);
    EXPECT_EQ(changes.size(), 2);
    Press(box, "Space");
    EXPECT_EQ(box->State(), cbUnchecked);
  }
}

TEST_F(BasicControls, ASavedNameGetsTheExtensionOfItsFilter) {
  TKelmaSaveDialog dialog;
  dialog.Filter = "CSV|*.csv|Texts|*.txt;*.log|All|*";
  for (const auto& [index, defaultExt, name, completed] : {std::tuple{0, "", "/a.b/c", "/a.b/c.csv"},
                                                           {2, "", "c", "c.log"},
                                                           {2, "", "c.x", "c.x"},
                                                           {3, "txt", "c", "c"},
                                                           {3, "*.txt", "c", "c.txt"}}) {
    dialog.SetFilterIndex(index);
    dialog.DefaultExt = defaultExt;
    EXPECT_EQ(dialog.WithExtension(name), completed);
  }
}

TEST_F(BasicControls, SavingAsksAboutTheCompletedName) {
  const QString folder = QString::fromStdString(NewFolder().string());
  QFile(folder + "/orders.txt").open(QIODevice::WriteOnly);
  TKelmaSaveDialog dialog;
  dialog.Filter = "CSV (comma-separated) (*.csv)|*.csv|Text files (*.txt)|*.txt|All files (*.*)|*.*";
  Modals.ChooseFile(folder + "/orders", 2);
  Modals.Answer(mrNo);
  Modals.ChooseFile(folder + "/other");

  ASSERT_TRUE(dialog.Execute());

  EXPECT_TRUE(Modals.Texts().value(1).contains("orders.txt"));
  EXPECT_EQ(dialog.FileName, folder + "/other.txt");
  EXPECT_EQ(dialog.FilterIndex(), 2);
  EXPECT_TRUE(dialog.Filter.endsWith("All files (*)|*"));
}

/// Qt's file dialog takes its dates and the types of its files from the default locale, which stays the computer's
/// outside it.
TEST_F(BasicControls, AFileDialogWritesItsDatesAndTypesInTheProgramsLanguage) {
  const QString folder = QString::fromStdString(NewFolder().string());
  ASSERT_TRUE(QDir(folder).mkdir("orders"));
  const QLocale computer;
  const ScopedLanguage russian("Russian");
  QString type;
  QString modified;
  Modals.DriveFileDialog([&](QFileDialog& dialog) {
    const auto* view = Child<QTreeView>(&dialog, "treeView");
    const auto cell = [view](int column) {
      return view->model()->index(0, column, view->rootIndex()).data().toString();
    };
    EXPECT_TRUE(WaitFor([&] { return !cell(2).isEmpty() && !cell(3).isEmpty(); }));
    type = cell(2);
    modified = cell(3);
    dialog.reject();
  });
  TKelmaOpenDialog dialog;
  dialog.InitialDir = folder;

  EXPECT_FALSE(dialog.Execute());

  EXPECT_EQ(type, "Папка");
  EXPECT_EQ(modified, QLocale("ru_RU").toString(QFileInfo(folder + "/orders").lastModified(), QLocale::ShortFormat));
  EXPECT_EQ(QLocale(), computer);
}

/// Qt's own widths fit short English dates and type names; the list widens its columns to what they show, and the
/// dialog to keep them all in sight within its screen, also when it opens by a window at the edge of a small one. The
/// folders beside the list show their names whole.
TEST_F(BasicControls, AFileDialogShowsTheSizesOfItsFilesWholeInTheProgramsLanguage) {
  const QString folder = QString::fromStdString(NewFolder().string());
  ASSERT_TRUE(QDir(folder).mkdir("orders"));
  for (const auto& [name, bytes] : {std::pair{"trades.csv", 12345}, {"note.txt", 3}}) {
    QFile file(folder + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
  }
  const QRect laptop = LaptopScreen().availableGeometry();
  const struct {
    const char* language;
    const char* sizes;
    QRect parent;
  } cases[] = {{"English", "12.06 KiB, 3 bytes", Form->geometry()},
               {"Russian", "12,06 КБ, 3 байта", Form->geometry()},
               {"Russian", "12,06 КБ, 3 байта", QRect(laptop.right() - 300, laptop.top() + 100, 300, 200)}};
  const ScopedLanguage kept;
  for (const auto& [language, sizes, parent] : cases) {
    Translator().SetLanguage(language);
    Form->setGeometry(parent);
    QString shown;
    bool across = true;
    QStringList cut;
    bool onScreen = false;
    Modals.DriveFileDialog([&](QFileDialog& dialog) {
      auto* tree = Child<QTreeView>(&dialog, "treeView");
      const QHeaderView* header = tree->header();
      QAbstractItemView* view = tree;
      const auto cell = [view](const QString& name, int column) {
        const QModelIndex row =
            view->model()
                ->match(view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole, name, 1, Qt::MatchExactly)
                .value(0);
        return row.siblingAtColumn(column).data().toString();
      };
      const auto fits = [&] {
        for (int column = 1; column < header->count(); ++column) {
          if (header->sectionSize(column) < std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column)))
            return false;
        }
        return true;
      };
      EXPECT_TRUE(WaitFor([&] { return !cell("note.txt", 2).isEmpty() && fits(); }));
      shown = cell("trades.csv", 1) + ", " + cell("note.txt", 1);
      Picture(&dialog, QString("file-dialog-%1-%2").arg(language, dialog.screen()->name()));
      across = header->length() > tree->viewport()->width();
      auto* places = Child<QAbstractItemView>(&dialog, "sidebar");
      for (int row = 0; row < places->model()->rowCount(); ++row) {
        const QModelIndex place = places->model()->index(row, 0);
        if (places->sizeHintForIndex(place).width() > places->viewport()->width()) cut << place.data().toString();
      }
      onScreen = dialog.screen()->availableGeometry().contains(dialog.frameGeometry());
      dialog.reject();
    });
    TKelmaOpenDialog dialog;
    dialog.InitialDir = folder;
    dialog.PopupParent = Form;

    EXPECT_FALSE(dialog.Execute());

    EXPECT_EQ(shown.toStdString(), sizes);
    EXPECT_FALSE(across) << language;
    EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
    EXPECT_TRUE(onScreen) << language;
  }
}

// Qt's dialog finds a font's style by its name, which a font seldom has, or by a name made of its weight, which the
// family may lack; left to itself it stands on the family's first style, and OK makes the font bold and italic.
TEST_F(BasicControls, AFontDialogOpensOnTheFamilysStyleNearestToTheFont) {
  const QString family = QApplication::font().family();
  ASSERT_TRUE(QFontDatabase::styles(family).contains("Bold Italic")) << family.toStdString();
  const std::pair<QFont::Weight, QFont::Weight> cases[] = {
      {QFont::Normal, QFont::Normal}, {QFont::Medium, QFont::Normal}, {QFont::Bold, QFont::Bold}};
  for (const auto& [weight, shown] : cases) {
    QFont font(family, 9, weight);
    QString title;
    Modals.DriveFontDialog([&](QFontDialog& dialog) {
      title = dialog.windowTitle();
      dialog.accept();
    });
    const std::optional<QFont> chosen = ChooseFont(nullptr, "Font of the Table", font);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(title, "Font of the Table");
    EXPECT_EQ(chosen->family(), family);
    EXPECT_EQ(chosen->weight(), shown) << weight;
    EXPECT_FALSE(chosen->italic()) << weight;
    EXPECT_EQ(chosen->pointSize(), 9);
  }
}

TEST_F(BasicControls, ATabHasItsObjectWhenItBecomesCurrent) {
  QTabBar tabs;
  QWidget* current = nullptr;
  QObject::connect(&tabs, &QTabBar::currentChanged, [&](int index) { current = TabObject<QWidget*>(&tabs, index); });

  AddTab<QWidget*>(&tabs, "Buy", Form);
  AddTab<QWidget*>(&tabs, "Sell", Form->Check);
  EXPECT_EQ(current, Form);
  tabs.removeTab(0);
  EXPECT_EQ(current, Form->Check);
}

TEST_F(BasicControls, AShadeCoversItsTargetInsideTheMargins) {
  Form->setContentsMargins(3, 3, 3, 3);
  auto* shade = new TShadowPanel(Form, 128, Qt::blue);
  Form->resize(300, 200);
  Settle();

  EXPECT_EQ(shade->geometry(), QRect(3, 3, 294, 194));
  EXPECT_EQ(Form->childAt(Form->Password->geometry().center()), shade);
}

TEST_F(BasicControls, IdleTimeCountsFromTheLastKeyAcrossTheWrap) {
  TManualClock clock(0);
  clock.Advance(std::chrono::milliseconds(0xFFFF'FF00));
  Press(Form, "A");
  clock.Advance(5s);

  EXPECT_EQ(TIdleMonitor::IdleTime(), 5000U);
}

}  // namespace
}  // namespace salvent
