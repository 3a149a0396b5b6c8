#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolTip>
#include <QWindow>

#include <gmock/gmock.h>

#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/forms/DataModule.h"
#include "ui/toolkit/forms/Frame.h"

namespace salvent {
namespace {

using namespace test;
using testing::ElementsAre;

struct TLoggingFrame : TFrame {
  TLoggingFrame(QWidget* owner, QStringList* log) : TFrame(owner), Log(log) {}
  void Loaded() override { *Log += "frame loaded"; }
  void AfterConstruction() override { *Log += "frame created"; }
  void BeforeDestruction() override { *Log += "frame ends"; }

  QStringList* Log;
};

struct TSampleForm : TForm {
  explicit TSampleForm(QObject* owner, QStringList* log = nullptr) : TForm(owner), Log(log ? log : &OwnLog) {
    SetLayout(Column{Edit, Frame, Buttons{Ok, Cancel, Fail}});
    SetDefaultButton(Ok);
    SetCancelButton(Cancel);
    WhenClicked(Fail, [] { throw Exception("No way"); });
  }
  void Loaded() override { *Log += "form loaded"; }
  void FormCreate() override { *Log += "form created"; }
  void BeforeDestruction() override { *Log += "form ends"; }
  bool CloseQuery() override { return MayClose; }
  void DoClose(TCloseAction& action) override { action = CloseAction; }
  bool KeyDown(const TKeyStroke& stroke) override {
    ++KeysSeen;
    return stroke.character == u'x';
  }

  QStringList OwnLog;
  QStringList* Log;
  bool MayClose = true;
  TCloseAction CloseAction = caHide;
  int KeysSeen = 0;

  QLineEdit* Edit = Add<QLineEdit>("Edit");
  TLoggingFrame* Frame = Add<TLoggingFrame>("Frame", Log);
  QPushButton* Ok = AddButton("Ok", "OK", mrOk);
  QPushButton* Cancel = AddButton("Cancel", "Cancel", mrCancel);
  QPushButton* Fail = AddButton("Fail", "Fail");
};

using Form = WindowTest;

TEST_F(Form, RunsTheStepsOfItsLifeInOrder) {
  QStringList log;
  CreateOwned<TSampleForm>(nullptr, &log);

  EXPECT_EQ(log.join(", "), "frame loaded, form loaded, frame created, form created, form ends, frame ends");
}

TEST_F(Form, EndsModallyByEnterEscapeOrTheFocusedButton) {
  for (const auto& [keys, result] :
       {std::pair{"Return", mrOk}, {"Enter", mrOk}, {"Esc", mrCancel}, {"Tab, Tab, Return", mrCancel}}) {
    Modals.Drive([keys](TForm& form) { Press(&form, keys); });
    EXPECT_EQ(CreateOwned<TSampleForm>(nullptr)->ShowModal(), result) << keys;
  }
}

TEST_F(Form, ClosesByItsCancelButtonOrEscapeWhenShownWithoutAModalLoop) {
  auto* pressed = Open<TSampleForm>(nullptr);
  Press(pressed, "Esc");
  EXPECT_FALSE(pressed->isVisible());

  auto* clicked = Open<TSampleForm>(nullptr);
  Click(clicked->Cancel);
  EXPECT_FALSE(clicked->isVisible());
  auto* accepted = Open<TSampleForm>(nullptr);
  Click(accepted->Ok);
  EXPECT_TRUE(accepted->isVisible());
}

TEST_F(Form, StaysModalWhileItRefusesToClose) {
  const auto form = CreateOwned<TSampleForm>(nullptr);
  form->MayClose = false;
  Modals.Drive([&](TForm&) {
    Click(form->Ok);
    CallLater(form.Get(), [&] {
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(form->ModalResult(), mrNone);
      form->MayClose = true;
      form->close();
    });
  });

  EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST_F(Form, HandsTheFocusBackToTheDialogBeneathItWhichItOpenedOverBeforeThatOneWasActive) {
  auto* main = Open<TSampleForm>(nullptr);
  const auto dialog = CreateOwned<TSampleForm>(nullptr);
  const auto message = CreateOwned<TSampleForm>(nullptr);
  Modals.Drive([&](TForm&) {
    // The message takes the window that was active when it opened for its opener, as it would had it come in before
    // the dialog was activated.
    main->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return main->isActiveWindow(); }));
    Modals.Drive([](TForm& form) { Press(&form, "Esc"); });
    message->ShowModal();

    EXPECT_TRUE(WaitFor([] { return QApplication::activeWindow() != nullptr; }));
    EXPECT_EQ(QApplication::activeWindow(), dialog.Get());
    dialog->Close();
  });

  EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST_F(Form, HandsTheFocusBackToTheWindowItStandsOverWhenItClosesWithoutBeingModal) {
  auto* main = Open<TSampleForm>(nullptr);
  const auto dialog = CreateOwned<TSampleForm>(nullptr);
  dialog->winId();
  dialog->windowHandle()->setTransientParent(main->windowHandle());
  dialog->Show();
  ASSERT_TRUE(WaitFor([&] { return dialog->isActiveWindow(); }));

  Press(dialog.Get(), "Esc");

  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(WaitFor([&] { return main->isActiveWindow(); }));
}

TEST_F(Form, LeavesTheFocusAloneWhenItClosesWithoutBeingModalAfterAnotherWindowTookItOrOverAHiddenWindow) {
  for (const bool beneathHidden : {false, true}) {
    auto* main = Open<TSampleForm>(nullptr);
    auto* dialog = Open<TSampleForm>(nullptr);
    dialog->windowHandle()->setTransientParent(main->windowHandle());
    QWidget* other = nullptr;
    if (beneathHidden) {
      main->hide();
    } else {
      other = Open<TSampleForm>(nullptr);
    }
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == (other ? other : dialog); })) << beneathHidden;

    dialog->hide();
    Settle();

    EXPECT_EQ(QApplication::activeWindow(), other) << beneathHidden;
  }
}

TEST_F(Form, HandsTheFocusBackToTheWindowItStandsOverWhenItOpenedWhileNoneWasActive) {
  auto* main = Open<TSampleForm>(nullptr);
  const auto message = CreateOwned<TSampleForm>(nullptr);
  message->winId();
  message->windowHandle()->setTransientParent(main->windowHandle());
  // The confirmation before it has closed, and the window beneath is yet to become active again.
  Open<TSampleForm>(nullptr)->hide();
  ASSERT_TRUE(WaitFor([] { return QApplication::activeWindow() == nullptr; }));

  Modals.Drive([](TForm& form) { Press(&form, "Esc"); });
  message->ShowModal();

  EXPECT_TRUE(WaitFor([&] { return main->isActiveWindow(); }));
}

TEST_F(Form, IsCancelledWhenItsOwnerGoesDuringAModalShowing) {
  auto owner = std::make_unique<QObject>();
  const auto form = CreateOwned<TSampleForm>(owner.get());
  Modals.Drive([&](TForm&) { owner.reset(); });

  EXPECT_EQ(form->ShowModal(), mrCancel);
  EXPECT_TRUE(Forms().empty());
}

TEST_F(Form, TakesTheFormsItOwnsAlongWhenItFreesItself) {
  const QPointer form = Open<TSampleForm>(nullptr);
  const QPointer owned = Open<TSampleForm>(form);
  form->CloseAction = caFree;

  form->close();
  Settle();

  EXPECT_FALSE(form);
  EXPECT_FALSE(owned);
}

TEST_F(Form, ReportsWhatAHandlerThrows) {
  Click(Open<TSampleForm>(nullptr), "Fail");

  EXPECT_THAT(TakeErrors(), ElementsAre("No way"));
}

TEST_F(Form, SeesEachKeyOnceBeforeTheFocusedControl) {
  auto* form = Open<TSampleForm>(nullptr);

  Type(form, "axb");
  Press(form, "F5");

  EXPECT_EQ(form->Edit->text(), "ab");
  EXPECT_EQ(form->KeysSeen, 4);
}

TEST_F(Form, ShowsMarkupAsPlainText) {
  auto* form = Open<TSampleForm>(nullptr);
  auto* label = new QLabel("<b>SBER</b>", form);
  label->show();

  EXPECT_EQ(label->textFormat(), Qt::PlainText);

  for (const char* hint : {"<b>SBER</b>", "<i>GAZP</i>"}) {
    QToolTip::showText(form->mapToGlobal(QPoint(5, 5)), hint, form);
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto tip = std::ranges::find_if(windows, [](QWidget* window) { return window->inherits("QTipLabel"); });
    ASSERT_NE(tip, windows.end());
    EXPECT_EQ(static_cast<QLabel*>(*tip)->textFormat(), Qt::PlainText) << hint;
  }
  QToolTip::hideText();
}

TEST_F(Form, KeepsATextPastedIntoAOneLineBoxOnTheLineThatTheBoxShows) {
  auto* form = Open<TSampleForm>(nullptr);
  const auto pasted = [&](QLineEdit* box, const QString& text) {
    box->clear();
    QGuiApplication::clipboard()->setText(text);
    Press(box, "Ctrl+V");
    return box->text();
  };
  for (const auto& [text, kept] : {std::pair<QString, QString>{"Swaps\nEUR", "Swaps EUR"},
                                   {"USDRUB_TOM\r\n", "USDRUB_TOM"},
                                   {"\nUSD\r\n\r\nRUB\n", "USD RUB"},
                                   {QStringLiteral("Swaps\u2028EUR"), "Swaps EUR"},
                                   {" Swaps\tEUR ", " Swaps\tEUR "}}) {
    EXPECT_EQ(pasted(form->Edit, text), kept) << text.toStdString();
  }
  EXPECT_EQ(form->Edit->cursorPosition(), form->Edit->text().size());
  EXPECT_TRUE(form->Edit->isModified());

  // A box that checks what it takes reads the text as it came.
  auto* checked = new QLineEdit(form);
  checked->setValidator(new QRegularExpressionValidator(QRegularExpression(R"([\s\S]*)"), checked));
  checked->show();
  EXPECT_EQ(pasted(checked, "12\n345"), "12\n345");
}

TEST(KeyStroke, IsACharacterOrAShortcut) {
  const auto stroke = [](int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    const auto made = TKeyStroke::From(QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    return std::pair(made.modifiers.toInt(), made.character.unicode());
  };
  using Stroke = std::pair<Qt::KeyboardModifiers::Int, char16_t>;

  EXPECT_EQ(stroke(Qt::Key_C, Qt::ControlModifier, "c"), Stroke(Qt::ControlModifier, 0));
  EXPECT_EQ(stroke(Qt::Key_C, Qt::AltModifier, "c"), Stroke(0, u'c'));
  EXPECT_EQ(stroke(Qt::Key_Backspace, Qt::AltModifier, "\b"), Stroke(Qt::AltModifier, 0));
}

TEST(KeyStroke, TakesACommandTypedInCyrillicForTheLatinKeyInItsPlace) {
  const auto key = [](int pressed, Qt::KeyboardModifiers modifiers, const QString& text) {
    return TKeyStroke::From(QKeyEvent(QEvent::KeyPress, pressed, modifiers, text)).key;
  };

  EXPECT_EQ(key(u'С', Qt::ControlModifier, "с"), Qt::Key_C);
  EXPECT_EQ(key(u'Ф', Qt::ControlModifier | Qt::ShiftModifier, "Ф"), Qt::Key_A);
  EXPECT_EQ(key(u'Б', Qt::ControlModifier, "б"), Qt::Key_Comma);
  EXPECT_EQ(key(u'Ё', Qt::ControlModifier, "ё"), Qt::Key_QuoteLeft);
  EXPECT_EQ(key(u'С', {}, "с"), u'С') << "a letter typed is the letter";
  EXPECT_EQ(key(Qt::Key_Escape, Qt::ControlModifier, {}), Qt::Key_Escape);
}

TEST(ClassRegistry, MakesAClassOfTheRightFamilyByName) {
  RegisterClasses<TFrame, TDataModule>();

  EXPECT_EQ(FindClass<TFrame>("tframe"), &ClassOf<TFrame>());
  EXPECT_EQ(FindClass<TForm>("TDataModule"), nullptr);
  EXPECT_EQ(FindClass("TUnknown"), nullptr);
  EXPECT_EQ(TOwned(FindClass<TDataModule>("TDataModule")->Create(nullptr))->ClassName(), "TDataModule");
}

}  // namespace
}  // namespace salvent
