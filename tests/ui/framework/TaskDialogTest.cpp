#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/framework/about/AboutDialog.h"
#include "ui/framework/dialogs/DialogTexts.h"
#include "ui/framework/dialogs/TaskDialogForm.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {
namespace {

using namespace test;

using MessageBox = WindowTest;

TEST_F(MessageBox, ChoosesItsDefaultAndCancelButtons) {
  const struct {
    std::vector<TModalResult> buttons;
    TModalResult active, onEnter, onEscape;
  } cases[] = {
      {{mrOk}, mrNone, mrOk, mrOk},
      {{mrNo, mrYes}, mrNone, mrYes, mrNo},
      {{mrYes, mrNo, mrCancel}, mrNo, mrNo, mrCancel},
      {{TModalResult{0x10006}, mrClose}, mrNone, mrYes, mrClose},
  };
  for (const auto& [buttons, active, onEnter, onEscape] : cases) {
    for (const auto& [key, result] : {std::pair{"Return", onEnter}, {"Esc", onEscape}}) {
      Modals.Drive([key](TForm& box) { Press(&box, key); });
      EXPECT_EQ(MessageDlg("Sure?", mtConfirmation, buttons, {.activeButton = active}), result) << key;
    }
  }
}

TEST_F(MessageBox, AQuestionTakesTheLettersOfItsAnswers) {
  for (const auto& [key, result] : {std::pair{"Y", mrYes}, {"N", mrNo}, {"Alt+N", mrNo}}) {
    Modals.Drive([key](TForm& box) { Press(&box, key); });
    EXPECT_EQ(MessageDlg("Sure?", mtConfirmation, {mrYes, mrNo, mrCancel}), result) << key;
  }
}

TEST_F(MessageBox, WithoutACancelButtonMustBeAnswered) {
  Modals.Drive([](TForm& box) {
    Press(&box, "Esc");
    box.close();
    EXPECT_EQ(box.ModalResult(), mrNone);
    Click(&box, "Button5");
  });
  EXPECT_EQ(MessageDlg("Failed", mtError, {mrAbort, mrIgnore}), mrIgnore);
}

TEST_F(MessageBox, DoubleConfirmationWaitsForItsCheckBox) {
  Modals.Drive([](TForm& box) {
    Press(&box, "Return");
    EXPECT_EQ(box.ModalResult(), mrNone);
    Press(&box, "Space, Return");
  });
  EXPECT_EQ(MessageDlg("Cancel the trade?", mtDoubleConfirmation, {mrYes, mrNo}), mrYes);
}

TEST_F(MessageBox, ReportsItsCheckBoxWhateverTheAnswer) {
  bool dontAsk = true;
  Modals.Drive([](TForm& box) {
    auto* check = Child<QCheckBox>(&box, "cbDntShowAgain");
    EXPECT_EQ(check->text(), "&Don't ask again");
    EXPECT_FALSE(check->isChecked());
    Click(check);
    box.Close();
  });
  MessageDlg("Sure?", mtWarning, {mrYes, mrNo}, {.dontShowAgain = &dontAsk});
  EXPECT_TRUE(dontAsk);
}

TEST_F(MessageBox, InputQueryRefusesBlanksAndALongerPasteAndKeepsTheValueOnCancel) {
  QString value = "Old";
  Modals.Drive([](TForm& box) {
    Type(&box, " \u00A0");
    EXPECT_FALSE(box.DefaultButton()->isEnabled());
    Press(&box, "X, Esc");
  });
  EXPECT_FALSE(InputQuery("Sheet", "Name:", value));
  EXPECT_EQ(value, "Old");
  // A name pasted longer than the box takes stays whole, not cut to its first 64 characters.
  Modals.Drive([](TForm& box) {
    ClipboardCopy(QString(70, u'n'));
    Press(&box, "Ctrl+V");
    EXPECT_EQ(TextOf(&box, "Edit"), QString(70, u'n'));
    EXPECT_FALSE(box.DefaultButton()->isEnabled());
    Press(&box, "Return, Esc");
  });
  EXPECT_FALSE(InputQuery("Sheet", "Name:", value));
  EXPECT_EQ(value, "Old");

  Modals.Drive([](TForm& box) { Type(&box, "Котировки\r"); });
  EXPECT_TRUE(InputQuery("Sheet", "Name:", value));
  EXPECT_EQ(value, "Котировки");
}

TEST_F(MessageBox, CopiesItsTextAndWritesParametersBackOnNo) {
  // A quoted path too long for a line may wrap, and its blanks don't break, but it is copied as it is.
  const QString path = "/home/trader/my desktops/" + QString(40, u'd') + "/layout.xml";
  bool keep = false;
  Modals.Drive([](TForm& box) {
    const int collapsed = box.height();
    Click(&box, "cbMore");
    EXPECT_GT(box.height(), collapsed);
    Click(&box, "CheckBox");
    Press(&box, "Ctrl+C, Esc");
  });

  TaskDialog({.caption = "Orders",
              .mainInstruction = "R&D",
              .text = "Body \"" + path + "\"",
              .buttons = {mrYesToAll, mrNo},
              .moreParameter = std::make_unique<TDialogParameterArray>(std::make_unique<TdpCheckbox>("Keep", &keep)),
              .footnote = "Note"});

  QString copied;
  ClipboardPaste(copied);
  EXPECT_EQ(copied.replace(QString(27, u'-'), "==").toStdString(),
            ("==\nOrders\nR&D\n\nBody “" + path + "”\n\n [X] Keep\r\n==\nNote\n==\nYes to All   No   ").toStdString());
  EXPECT_TRUE(keep);
}

TEST_F(MessageBox, ShowsEveryTextWhole) {
  const QString sentence = "The order can't be entered while the trading session is closed. ";
  bool dontAsk = false;
  bool keep = false;
  std::vector<TTaskDialogInfo> boxes;
  boxes.push_back({.mainInstruction = sentence.repeated(3), .icon = mtError, .buttons = {mrAbort, mrRetry, mrIgnore}});
  boxes.push_back({.caption = "Orders",
                   .mainInstruction = "Withdraw all orders?",
                   .text = sentence.repeated(6),
                   .icon = mtConfirmation,
                   .buttons = {mrYesToAll, mrYes, mrNoToAll, mrNo, mrCancel},
                   .moreParameter = std::make_unique<TdpCheckbox>("Keep the orders of other firms", &keep),
                   .dontShowAgain = &dontAsk,
                   .footnote = "The exchange answers each order on its own."});
  boxes.push_back({.mainInstruction = "Cancel the trade?", .icon = mtDoubleConfirmation, .buttons = {mrYes, mrNo}});
  boxes.push_back({.mainInstruction = "Снять все заявки по инструменту, пока торговая сессия закрыта?",
                   .text = QString("Заявки, которые биржа уже исполнила, останутся в таблице сделок. ").repeated(4),
                   .icon = mtWarning,
                   .buttons = {mrYes, mrNo},
                   .dontShowAgain = &dontAsk});
  int shownBoxes = 0;
  const auto checkNext = [this, &shownBoxes] {
    Modals.Drive([&shownBoxes](TForm& shown) {
      if (auto* more = shown.findChild<QWidget*>("cbMore"); more && more->isVisible()) Click(more);
      EXPECT_THAT(ClippedTexts(shown), testing::IsEmpty()) << VisibleTexts(&shown).join(u' ').toStdString();
      Picture(&shown, QString("message-box-%1").arg(++shownBoxes));
      shown.Close();
    });
  };
  for (TTaskDialogInfo& box : boxes) {
    checkNext();
    TaskDialog(std::move(box));
  }
  QString name = "Quotes and order books of the main board";
  checkNext();
  InputQuery("Sheet", "Name of the new sheet:", name);
  checkNext();
  TdlgAbout::Display(nullptr, "12.4.1.2093", "MU0001234567");
}

TEST_F(MessageBox, LaysOutAReportAsAFormThatShowsALongValueWhole) {
  const QString cause = QString("Торговая система недоступна в настоящий момент. ").repeated(4).trimmed();
  const QString report = "Событие:\t\tkjtRefresh\r\nКласс ошибки:\t" + cause +
                         "\r\nКод ошибки:\t-19\r\nИсточник ошибки:\tQELRefresh\r\nБез имени";
  QStringList faults;
  Modals.Drive([&](TForm& box) {
    Click(&box, "cbMore");
    Settle();
    Picture(&box, "report");
    const auto column = [&](const char* name) {
      QSet<int> lefts;
      for (const QLabel* label : box.findChildren<QLabel*>(name)) lefts << label->mapTo(&box, QPoint()).x();
      return lefts;
    };
    if (column("Name").size() != 1) faults << "the names don't line up";
    // The line without a name spans the form from the names' edge.
    if (column("Value").size() != 2) faults << "the values don't line up";
    faults << ClippedTexts(box);
    const auto values = box.findChildren<QLabel*>("Value");
    const auto shown = std::ranges::find(values, cause, &QLabel::text);
    if (shown == values.end() || (*shown)->height() < 2 * (*shown)->fontMetrics().height())
      faults << "the long value isn't wrapped";
    if (box.width() > DialogWidthLimit) faults << "the box is too wide";
    Press(&box, "Ctrl+C, Esc");
  });
  TaskDialog(
      {.mainInstruction = "Сервер недоступен", .icon = mtError, .moreParameter = std::make_unique<TdpDetails>(report)});

  EXPECT_THAT(faults, testing::IsEmpty());
  QString copied;
  ClipboardPaste(copied);
  EXPECT_THAT(copied.toStdString(), testing::HasSubstr(report.toStdString()));
}

TEST_F(MessageBox, IsPicturedAsItLooksOnScreen) {
  const QTemporaryDir pictures;
  const QByteArray former = qgetenv("PICTURES");
  qputenv("PICTURES", pictures.path().toUtf8());
  const auto box = CreateOwned<TTaskDialog>(TTaskDialogInfo{
      .mainInstruction = QString("Заявка не может быть введена, пока торговая сессия закрыта. ").repeated(2),
      .icon = mtError,
      .buttons = {mrOk}});
  box->show();
  // A box's scroll area hides the bar that its texts don't need only once the event loop runs.
  Picture(box.Get(), "box");
  QApplication::processEvents();
  const QImage seen = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(QImage(pictures.filePath("box.png")).convertToFormat(QImage::Format_RGB32) == seen);
  former.isNull() ? qunsetenv("PICTURES") : qputenv("PICTURES", former);
}

TEST(DialogTexts, AreTidied) {
  const QString a(40, u'a');
  const std::pair<QString, QString> cases[] = {
      {"one  two,5.Next ", "one two,5. Next"},
      {"buy - sell, a-b & c", "buy \u2014 sell, a-b && c"},
      {"file \"a.b  c\" 'x.y  \"z\"' it's.So", "file \u201Ca.b\u00A0\u00A0c\u201D 'x.y\u00A0\u00A0\"z\"' it's. So"},
      {a + a, a + a.left(20) + WordBreak + a.left(20)},
      {"in " + a + "/" + a, "in " + a + "/" + WordBreak + a},
  };
  for (const auto& [text, tidied] : cases) EXPECT_EQ(NormalizeQuotesAndDoubleSpaces(text, true, 60), tidied);
  EXPECT_EQ(NormalizeQuotesAndDoubleSpaces("\"x\"", false, 60), "\u00ABx\u00BB");
  // A name already in guillemets keeps its dot whole; the sentence's own dot after it still gets its blank.
  EXPECT_EQ(NormalizeQuotesAndDoubleSpaces("Файл «desktop.xml» не загружен.Выберите", false, 60),
            "Файл «desktop.xml» не загружен. Выберите");
  // The engine's name of a field keeps its dot whole; a sentence's dot before a capital still gets its blank.
  EXPECT_EQ(NormalizeQuotesAndDoubleSpaces("The value of ORDER.PRICE is bad.Change T.A2 and it.Then", true, 60),
            "The value of ORDER.PRICE is bad. Change T.A2 and it. Then");
  EXPECT_EQ(GetButtonCaption(TModalResult{26}), "0x1A");
}

TEST(DialogTexts, KeepAQuotedNameOnOneLine) {
  const QString words = QString("risk ").repeated(14).trimmed();
  const std::pair<QString, QString> cases[] = {
      {"Введите пароль в поле «Новый пароль»: пароль", "Введите пароль в поле «Новый\u00A0пароль»: пароль"},
      {"в поле \"Новый пароль\"", "в поле «Новый\u00A0пароль»"},
      {"Удалить 'Мой шаблон'?", "Удалить 'Мой\u00A0шаблон'?"},
      // A quoted text too long for a line still wraps, between its words.
      {"«" + words + "»",
       "«" + QString("risk\u00A0").repeated(11) + WordBreak + QString("risk\u00A0").repeated(2) + "risk»"},
  };
  for (const auto& [text, tidied] : cases)
    EXPECT_EQ(NormalizeQuotesAndDoubleSpaces(text, false, 60).toStdString(), tidied.toStdString());
}

TEST(DialogTexts, KeepAnAbbreviationOfDottedLettersOnOneLine) {
  const std::pair<QString, QString> cases[] = {
      {"отклонена, т.к. счет закрыт", "отклонена, т.\u00A0к. счет закрыт"},
      {"т.е.так", "т.\u00A0е. так"},
      {"и т.д.", "и т.\u00A0д."},
      {"(типа и т. д.).", "(типа и т.\u00A0д.)."},
      {"e.g. a", "e.\u00A0g. a"},
      // A sentence that ends in a word of one letter, or a dotted word of more, keeps the ordinary blank.
      {"Это я.Вот", "Это я. Вот"},
      {"в т.ч. см. п.5", "в т.\u00A0ч. см. п.5"},
      {"Сессия закрыта.В 10 ч. откроется", "Сессия закрыта. В 10 ч. откроется"},
      {"Нет т. ч. и к.", "Нет т.\u00A0ч. и к."},
      {"буква т.Далее", "буква т. Далее"},
  };
  for (const auto& [text, tidied] : cases)
    EXPECT_EQ(NormalizeQuotesAndDoubleSpaces(text, false, 60).toStdString(), tidied.toStdString());
}

}  // namespace
}  // namespace salvent
