// The windows, dialogs and menus of every role read in Russian with Russian chosen.

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "foundation/translation/TextSources.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "plugins/algo/AlgoModule.h"
#include "plugins/rfs/RfsModule.h"
#include "plugins/rfs/RfsStorage.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/valuesets/ValueSets.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/edition/russian/RussianWords.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tools/alerts/AlertViewer.h"
#include "tools/viewers/MessageViewer.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/actions/ContextAction.h"
#include "ui/controls/actions/VynContext.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/controls/grid/Grid.h"
#include "ui/controls/grid/GridColumn.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDILayer.h"
#include "ui/shell/Startup.h"
#include "ui/shell/dialogs/CertificateDialog.h"
#include "ui/shell/session/SystemClock.h"
#include "ui/shell/status/StatusPanel.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/forms/ComponentOwner.h"
#include "ui/toolkit/forms/Form.h"
#include "ui/toolkit/forms/Frame.h"
#include "ui/toolkit/layout/BodyScroller.h"
#include "ui/transactions/framework/TransDialogClass.h"
#include "ui/transactions/framework/ValueSetEditors.h"

namespace salvent {
namespace {

using namespace test;

/// The texts of the main window, its menus, actions and whatever frames and forms are open, with Russian chosen.
class RussianWindows : public EditionTest {
protected:
  void Collect(const QString& owner, QObject& component, QList<TUntranslated>& found) {
    // What others write: the client library's line of its version, the names of firms and users and the sender of
    // the exchange's messages as the exchange's rows give them, the names that the user gave a sheet and a connection
    // profile, and the firm or alias of an auction's taker.
    static const std::set<std::pair<QString, QString>> othersTexts{{"ServerInfo", "lbDllVersion"},
                                                                   {"TELogon", "lbConnectTo"},
                                                                   {"SetupSheets", "Children"},
                                                                   {"IpAddr", "edId"},
                                                                   {"TransSetFirmLimitExternal", "edFirm"},
                                                                   {"TransSetFirmLimitInternal", "edFirm"},
                                                                   {"TransReport", "lblFirmIdValue"},
                                                                   {"TransReport", "lblCpFirmValue"},
                                                                   {"ViewMessage", "laSender"},
                                                                   {"RfsMaker", "lbAlias"}};
    if (othersTexts.contains({owner, component.objectName()})) return;
    const auto add = [&](const QString& property, const QString& text) {
      if (!text.isEmpty() && !EnglishWords(text).isEmpty())
        found << TUntranslated{Edition + "Forms.lng", owner, component.objectName() + '.' + property, text};
    };
    if (auto* action = qobject_cast<TAction*>(&component)) {
      add("Caption", action->text());
      add("Hint", action->Hint());
      if (auto* execute = dynamic_cast<TVynExecuteAction*>(action)) add("Confirmation", execute->Confirmation);
      // The sets of row colours that a table's set-up lists on its page Colours.
      if (auto* styled = dynamic_cast<TVynStyledAction*>(action))
        add("ColorCaptions.Strings", styled->ColorCaptions().join("\\n"));
    } else if (auto* files = qobject_cast<TKelmaFileDialog*>(&component)) {
      add("Title", files->Title);
      add("Filter", files->Filter);
    } else if (auto* text = qobject_cast<QAction*>(&component)) {
      add("Caption", text->text());
    } else if (auto* button = qobject_cast<QAbstractButton*>(&component)) {
      add("Caption", button->text());
      add("Hint", button->toolTip());
    } else if (auto* label = qobject_cast<QLabel*>(&component)) {
      add("Caption", label->text());
      add("Hint", label->toolTip());
    } else if (auto* box = qobject_cast<QGroupBox*>(&component)) {
      add("Caption", box->title());
    } else if (auto* menu = qobject_cast<QMenu*>(&component)) {
      add("Caption", menu->title());
    } else if (auto* tabs = qobject_cast<QTabBar*>(&component)) {
      for (int tab = 0; tab < tabs->count(); ++tab) add(Format("Tabs[%d]", tab), tabs->tabText(tab));
    } else if (auto* pages = qobject_cast<QTabWidget*>(&component)) {
      for (int tab = 0; tab < pages->count(); ++tab) add(Format("Tabs[%d]", tab), pages->tabText(tab));
    } else if (auto* edit = qobject_cast<QLineEdit*>(&component)) {
      add("TextPrompt", edit->placeholderText());
      add("Hint", edit->toolTip());
    } else if (auto* tree = qobject_cast<QTreeWidget*>(&component); tree && !tree->isHeaderHidden()) {
      for (int column = 0; column < tree->columnCount(); ++column)
        add(Format("Columns[%d]", column), tree->headerItem()->text(column));
    } else if (auto* grid = dynamic_cast<TTavroGrid*>(&component)) {
      // A grid's captions come from its store columns or from the window's code, which the form's texts don't reach.
      if (grid->Header().Options.Has(thoVisible)) {
        for (const auto& column : grid->Columns()) {
          if (!column->Visible()) continue;
          add(Format("Columns[%d].Caption", column->Index()), column->ActualCaption());
          add(Format("Columns[%d].Hint", column->Index()), column->ActualHint());
        }
      }
      add("Hint", grid->toolTip());
    } else if (auto* widget = qobject_cast<QWidget*>(&component)) {
      add("Hint", widget->toolTip());
    }
  }

  /// The texts of a form, frame or data module and of its components. Each owner is walked once.
  void WalkOwner(QObject& object, std::set<const QObject*>& seen, QList<TUntranslated>& found) {
    auto* owner = dynamic_cast<TComponentOwner*>(&object);
    if (!owner || !seen.insert(&object).second) return;
    const QString section = TKelmaTranslator::StripPrefix(owner->ClassName());
    // The main window's title is made of the user's name, role and the program's name.
    if (auto* widget = qobject_cast<QWidget*>(&object); widget && widget->isWindow() && widget != Main.Get()) {
      if (!widget->windowTitle().isEmpty() && !EnglishWords(widget->windowTitle()).isEmpty())
        found << TUntranslated{Edition + "Forms.lng", section, "Caption", widget->windowTitle()};
    }
    for (QObject* component : owner->Components()) {
      if (!component->objectName().isEmpty()) Collect(section, *component, found);
    }
  }

  /// A window and whatever it holds.
  QList<TUntranslated> WalkWindow(QWidget& window) {
    QList<TUntranslated> found;
    std::set<const QObject*> seen;
    WalkOwner(window, seen, found);
    for (QObject* child : window.findChildren<QObject*>()) WalkOwner(*child, seen, found);
    return found;
  }

  QList<TUntranslated> Walk() {
    QList<TUntranslated> found;
    std::set<const QObject*> seen;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      WalkOwner(*window, seen, found);
      for (QObject* child : window->findChildren<QObject*>()) WalkOwner(*child, seen, found);
    }
    for (const auto& action : TAction::All()) {
      if (!action || seen.contains(action)) continue;
      if (auto* owner = action->parent(); owner && dynamic_cast<TComponentOwner*>(owner))
        WalkOwner(*owner, seen, found);
    }
    return found;
  }
};

TEST_F(RussianWindows, TheMainWindowItsMenusAndActionsReadInRussian) {
  Settings().Globals().Language = "Russian";
  LogOn();
  ASSERT_EQ(Translator().Language(), "Russian");
  // The clock's hint names the day and the month, and the session's date when it isn't today's.
  ASSERT_TRUE(WaitFor([&] { return Main->UlmarManager().SystemDateTime() != 0; }));
  Main->Module<TSystemClock>().ShowSystemTime();
  ASSERT_FALSE(Main->SysTime->toolTip().isEmpty());

  ExpectRussian(Walk(), "texts of the main window are");
}

// The logon dialog is the first that the user sees, before any session: its options too read in Russian.
TEST_F(RussianWindows, TheLogonDialogReadsInRussian) {
  Settings().Globals().Language = "Russian";
  Start();
  std::optional<QList<TUntranslated>> found;
  QStringList clipped;
  Modals.Drive([&](TForm& logon) {
    found = WalkWindow(logon);
    // The button that folds the options away says so once they show.
    Click(&logon, "OptionsButton");
    *found << WalkWindow(logon);
    clipped = ClippedTexts(logon);
    Picture(&logon, "logon.Russian");
    Click(&logon, "Cancel");
  });
  Action("Connect").Execute();
  ASSERT_TRUE(found) << "no logon dialog";
  ExpectRussian(*found, "texts of the logon dialog are");
  EXPECT_THAT(clipped, testing::IsEmpty());
}

// A user's first logon chooses his boards before any window of the desktop opens, so this dialog reads in Russian too.
TEST_F(RussianWindows, TheBoardSelectionReadsInRussian) {
  Settings().Globals().Language = "Russian";
  std::optional<QList<TUntranslated>> found;
  QString summary;
  QStringList clipped;
  LogOnChoosingBoards([&](TForm& boards) {
    found = WalkWindow(boards);
    summary = TextOf(&boards, "Summary");
    clipped = ClippedTexts(boards);
    Picture(&boards, "board-selection.Russian");
    Click(&boards, "Ok");
  });
  ASSERT_TRUE(WaitFor([this] { return Main->Session.Good; }));
  ASSERT_TRUE(found) << "no board selection";
  ExpectRussian(*found, "texts of the board selection are");
  EXPECT_EQ(summary.toStdString(), "Выбрано режимов торгов: 6 из 6");
  EXPECT_THAT(clipped, testing::IsEmpty());
}

// Before any logon the options read in Russian too, down to the list of what the caption shows, which has no user yet,
// and the dialogs of a connection profile.
TEST_F(RussianWindows, TheOptionsWithoutAUserReadInRussian) {
  Settings().Globals().Language = "Russian";
  Start();
  std::optional<QList<TUntranslated>> found;
  QStringList items;
  Modals.Drive([&](TForm& options) {
    found = WalkWindow(options);
    const auto* list = Child<QListWidget>(&options, "vtTitleConsts");
    for (int row = 0; row < list->count(); ++row) items << list->item(row)->text();
    // A profile's own dialog, for changing it or adding one, and the choice of what to paste into it.
    Modals.Drive([&](TForm& profile) {
      *found << WalkWindow(profile);
      Modals.Drive([&](TForm& paste) {
        *found << WalkWindow(paste);
        Click(&paste, "Cancel");
      });
      Click(&profile, "frmConnection.CopyConfig");
      Click(&profile, "frmConnection.PasteConfig");
      Click(&profile, "Cancel");
    });
    Click(&options, "ConnectionModify");
    Click(&options, "Cancel");
  });
  Action("Preferences").Execute();
  ASSERT_TRUE(found) << "no options";
  ExpectRussian(*found, "texts of the options are");
  EXPECT_THAT(items, testing::ElementsAre("Пользователь не зарегистрирован"));
}

// A dialog's lookup opens the editor of the user's data set on it, which no menu opens, so it is walked apart.
// With nobody logged on the box says so in Russian too.
TEST_F(RussianWindows, TheAboutBoxReadsInRussianWithNobodyLoggedOn) {
  Settings().Globals().Language = "Russian";
  Start();
  std::optional<QList<TUntranslated>> found;
  Modals.Drive([&](TForm& about) {
    found = WalkWindow(about);
    Picture(&about, "about.Russian");
    Click(&about, "Close");
  });
  Action("HelpAbout").Execute();
  ASSERT_TRUE(found) << "no about box";
  ExpectRussian(*found, "texts of the about box are");
}

TEST_F(RussianWindows, TheDataSetEditorReadsInRussian) {
  Settings().Globals().Language = "Russian";
  LogOn();
  TValueSets& sets = Main->UlmarManager().ValueSets();
  const TValueSet* clients = sets.GetSet(vstClientCodes);
  ASSERT_TRUE(clients && ValueSetEditors);
  std::optional<QList<TUntranslated>> found;
  Modals.Drive([&](TForm& editor) {
    found = WalkWindow(editor);
    Click(&editor, "Cancel");
  });
  TBoardValues values{.boards = {"DVNQ"}};
  ValueSetEditors->EditList(Main.Get(), sets, *clients,
                            Main->UlmarManager().Store().Tables().GetTable("CLIENTCODES")->Select(), values);
  ASSERT_TRUE(found) << "no data set editor";
  ExpectRussian(*found, "texts of the data set editor are");
}

// The connection's details open the certificates of its link, which no menu opens, so they are walked apart.
TEST_F(RussianWindows, TheCertificatesOfTheConnectionReadInRussian) {
  Settings().Globals().Language = "Russian";
  LogOn();
  const TOwned<TdlgCertificateInfo> dialog(Create<TdlgCertificateInfo>(Main.Get(), Main->UlmarManager().Principal()));
  ASSERT_TRUE(WaitFor([&] { return !dialog->Executing(); }));
  ExpectRussian(WalkWindow(*dialog), "texts of the certificates are");
}

// The viewers of the alert log and of the messages open on a row or by themselves when something urgent comes, never
// from a menu, so they are walked apart, with the buttons that step through the rows.
TEST_F(RussianWindows, TheAlertAndMessageViewersReadInRussian) {
  Settings().Globals().Language = "Russian";
  LogOn();
  ExpectRussian(WalkWindow(*TdlgViewAlert::Instance()), "texts of the alert viewer are");
  ExpectRussian(WalkWindow(*TdlgViewMessage::Instance()), "texts of the message viewer are");
}

// A firm, a user or an account is active or suspended as in English, and a user's trading allowed or suspended, not
// "trading goes on" as for an instrument.
TEST_F(RussianWindows, TheFirmsUsersAndAccountsWindowsSayWhetherEachIsActive) {
  Simulator.Execute(simulator::kOperator.id, "OPR_FIRM_SUSP", {{"FIRMID", simulator::kTrustee.firm}});
  Simulator.Execute(simulator::kOperator.id, "OPR_USER_SUSP", {{"USERID", simulator::kRival.id}});
  Simulator.Execute(simulator::kOperator.id, "OPR_BANKACC_SUSP", {{"BANKACCID", "HRBR00200001"}});
  Simulator.Execute(simulator::kFirmAdmin.id, "USER_TRADE_SUSP", {{"USERID", simulator::kTrader.id}});
  Settings().Globals().Language = "Russian";
  LogOn(simulator::kOperator);
  const struct {
    const char* window;
    const char* key;
    std::string active;
    std::string suspended;
    const char* column;
    const char* words;
  } windows[] = {
      {"Firms", "FIRMID", simulator::kRival.firm, simulator::kTrustee.firm, "STATUS.TEXT", "Активна Приостановлена"},
      {"Users", "USERID", simulator::kManager.id, simulator::kRival.id, "STATUS.TEXT", "Активен Приостановлен"},
      {"Users", "USERID", simulator::kManager.id, simulator::kTrader.id, "TRADINGSTATUS.TEXT",
       "Разрешена Приостановлена"},
      {"BankAcc", "BANKACCID", "NRTH00100001", "HRBR00200001", "STATUS.TEXT", "Активен Приостановлен"}};
  for (const auto& [code, key, active, suspended, column, words] : windows) {
    auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable(code));
    ASSERT_TRUE(window) << code;
    EXPECT_EQ(CellText(window, key, QString::fromStdString(active), column) + ' ' +
                  CellText(window, key, QString::fromStdString(suspended), column),
              words)
        << code << ' ' << column;
  }
  // The partners that firms name show in the partners dialog rather than in a window of their own; one taken back
  // is suspended.
  Simulator.Execute(simulator::kTrustee.id, "DEL_FIRMRELATION",
                    {{"FIRMID", simulator::kTrustee.firm},
                     {"CPFIRMID", simulator::kTrader.firm},
                     {"BOARDID", "CNGD"},
                     {"RELTYPE", "P"}});
  Main->UlmarManager().LoadTable("FIRM_RELATIONS");
  const auto status = [&](const std::string& firm) {
    const TVynTable* partners = Main->MainStore().Tables().Find("FIRM_RELATIONS");
    for (const TVynRecord* row : partners->Records()) {
      if (row->AsString("FIRMID") == QString::fromStdString(firm)) return row->AsString("STATUS.TEXT");
    }
    return QString();
  };
  EXPECT_TRUE(WaitFor([&] { return !status(simulator::kTrustee.firm).isEmpty(); }));
  EXPECT_EQ(status(simulator::kRival.firm) + ' ' + status(simulator::kTrustee.firm), "Активен Приостановлен");
}

// A user's name is a person's: headed as the terminal's other texts name it, where a firm's or a board's is a title.
TEST_F(RussianWindows, AUsersNameIsHeadedAsAPersonsName) {
  Settings().Globals().Language = "Russian";
  LogOn(simulator::kOperator);
  const auto heading = [&](const char* table, const char* column) {
    return Main->MainStore().Tables().Find(table)->Columns().GetName(column)->DisplayLabel().toStdString();
  };
  EXPECT_EQ(heading("USERS", "USERNAME"), "Имя пользователя");
  EXPECT_EQ(heading("FIRMS", "FIRMNAME"), "Название");
  EXPECT_EQ(heading("BOARDS", "BOARDNAME"), "Название");
}

// The exchange describes its tables in the language of the logon; the terminal's overlays add their own columns.
TEST_F(RussianWindows, TheTablesOfTheExchangeReadInRussian) {
  EnablePracticeSession("RFS", Simulator.Rfs());
  Settings().Globals().Language = "Russian";
  LogOn();
  ASSERT_TRUE(WaitFor([] { return TmdlRFS::Instance() && TmdlRFS::Instance()->Storage(); }, 20000));
  QList<TUntranslated> found;
  const auto check = [&](const TVynTable& table, const QString& key, const QString& text) {
    if (!EnglishWords(text).isEmpty()) found << TUntranslated{"simulator/data/russian.txt", table.Name(), key, text};
  };
  // Two columns of one table under one title can't be told apart in its window, its set-up and its filters.
  QStringList sameTitles;
  int tables = 0;
  for (const TVynStore* store : {&Main->MainStore(), &TmdlRFS::Instance()->Storage()->Store()}) {
    for (const TVynTable* table : store->Tables()) {
      ++tables;
      if (table->Caption() != table->Name()) check(*table, "Caption", table->Caption());
      std::map<QString, QString, TextLess> titles;
      for (const TVynColumn* column : table->Columns()) {
        if (column->DisplayLabel() != column->Name())
          check(*table, column->Name() + ".Caption", column->DisplayLabel());
        check(*table, column->Name() + ".Description", column->Description());
        // An enumerated column shows as its text ("STATUS.TEXT"), which takes its title.
        if (column->DisplayLabel().isEmpty() || column->Visibility() == viNothing) continue;
        if (const auto [earlier, added] = titles.emplace(column->DisplayLabel(), column->Name()); !added)
          sameTitles << Format("%s: %s and %s \"%s\"", table->Name(), earlier->second, column->Name(), earlier->first);
      }
      if (!table->Name().startsWith("ENUM_")) continue;
      for (const TVynRecord* row : table->Records()) {
        for (int text = 1; text <= 2; ++text) {
          check(*table, row->AsString(table->Columns()[0]) + '.' + table->Columns()[text]->Name(),
                row->AsString(table->Columns()[text]));
        }
      }
    }
  }
  ASSERT_GT(tables, 100);
  ExpectRussian(found, "texts of the exchange's tables are");
  EXPECT_TRUE(sameTitles.isEmpty()) << "Columns of one table share a title:\n" << sameTitles.join('\n').toStdString();
}

// With the request-for-stream and algo sessions on, so that the frames and forms of their modules are among them.
TEST_F(RussianWindows, EveryFrameAndFormReadsInRussian) {
  EnablePracticeSession("RFS", Simulator.Rfs());
  EnablePracticeSession("ALGO", Simulator.Algo());
  Settings().Globals().Language = "Russian";
  LogOn();
  ASSERT_TRUE(
      WaitFor([] { return TmdlRFS::Instance() && TmdlRFS::Instance()->Storage() && TmdlAlgo::Instance(); }, 20000));
  QList<TUntranslated> found;
  for (const TClassDescriptor* descriptor : RegisteredClasses()) {
    if (qEnvironmentVariableIsSet("SALVENT_CLASSES")) qInfo("%s", qPrintable(descriptor->Name()));
    if (const auto* frame = dynamic_cast<const TFrame::TClass*>(descriptor); frame && frame->Create) {
      std::unique_ptr<TFrame> made(frame->Create(nullptr));
      found << Walk();
    } else if (const auto* form = dynamic_cast<const TForm::TClass*>(descriptor); form && form->Create) {
      std::unique_ptr<TForm> made(form->Create(Main.Get()));
      found << Walk();
    }
  }
  ExpectRussian(found, "texts of frames and forms are");
}

// A dialog's confirmation is a verb and what it acts on; a prompt that is already an action takes no verb before it.
TEST_F(RussianWindows, EveryConfirmationHasOneVerb) {
  const std::map<QString, QStringList> verbs = {
      {"English", {"enter", "change", "accept", "amend", "withdraw", "reject", "send", "set", "clear", "remove"}},
      {"Russian", {"ввести", "изменить", "принять", "исправить", "снять", "отклонить", "отправить", "установить"}}};
  LogOn();
  for (const auto& [language, words] : verbs) {
    Translator().SetLanguage(language);
    QStringList twice;
    for (const TClassDescriptor* descriptor : RegisteredClasses()) {
      const auto* dialog = dynamic_cast<const TTransactionDialogClass*>(descriptor);
      if (!dialog) continue;
      for (const TDialogMode mode : {dmEnter, dmEdit, dmAccept, dmAmend}) {
        const QStringList text = dialog->ConfirmText(mode).split(' ', Qt::SkipEmptyParts);
        if (text.size() > 1 && words.contains(text[0]) && words.contains(text[1]))
          twice << descriptor->Name() + ": " + text.join(' ');
      }
    }
    twice.removeDuplicates();
    EXPECT_THAT(twice, testing::IsEmpty()) << language.toStdString();
  }
}

/// The width in which every dialog must fit, at any scale.
constexpr int MostDialogWidth = 900;

/// Walks each window of the terminal as it shows, before the stand-in user at modal windows cancels it. A dialog that
/// is still loading refuses to close, so the cancel is repeated until it does, as a user would.
class ShownWindows : public QObject {
public:
  explicit ShownWindows(std::function<void(QWidget&)> walk) : fWalk(std::move(walk)) { qApp->installEventFilter(this); }
  ~ShownWindows() override { qApp->removeEventFilter(this); }
  ShownWindows(const ShownWindows&) = delete;
  ShownWindows& operator=(const ShownWindows&) = delete;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = event->type() == QEvent::Show && !event->spontaneous() ? qobject_cast<QWidget*>(watched) : nullptr;
    if (!window || !window->isWindow()) return false;
    fWalk(*window);
    if (window->isModal()) {
      auto* again = new QTimer(window);
      QObject::connect(again, &QTimer::timeout, window, [window] {
        if (!window->isVisible()) return;
        auto* form = qobject_cast<TForm*>(window);
        form ? form->Close() : void(window->close());
      });
      again->start(500);
    }
    return false;
  }

private:
  std::function<void(QWidget&)> fWalk;
};

/// Dialogs as each practice user reaches them: from the row menu of every table window that the user can open, on a row
/// where the item may run, and from the menus, with the first row of a table chosen. Each is cancelled.
class EveryDialog : public RussianWindows {
protected:
  /// Logs the user on in `language` with rows in the windows whose row menus open dialogs, and waits for the user's
  /// sessions.
  void LogOnWithRows(const simulator::PracticeUser& user, const QString& language) {
    Settings().Globals().Language = language;
    ConfigureSessions(user);
    GiveTheWindowsRows(user);
    ASSERT_TRUE(PutThePracticeFirmsRoleFile());
    ASSERT_TRUE(AllowApplicationStart(Options));
    LogOn(user);
    ASSERT_TRUE(WaitFor([&] { return SessionsConnected(); }, 20000));
  }

  /// Opens every dialog of the row menus and the menus once; the dialogs opened, by their items.
  std::set<QString> OpenEveryDialog() {
    std::set<QString> tables;
    std::set<QString> tried;
    for (const QPointer<TAction> table : Enabled(true)) {
      if (!table || !tables.insert(table->objectName()).second) continue;
      TfrBaseBrowse* window = OpenTableWithARow(*table);
      if (!window) continue;
      const QPointer<TfrBaseBrowse> alive = window;
      // The window's own commands are the same in every window; a row's open on what its table holds.
      for (const QPointer<TAction>& action : RowMenuDialogs(*window)) {
        if (!action || !alive) continue;
        const bool own = window->isAncestorOf(qobject_cast<QWidget*>(action->parent())) || action->parent() == window;
        const QString key = own ? action->objectName() : action->objectName() + " of " + table->objectName();
        if (!tried.contains(key) && RunOnARow(*window, *action)) tried.insert(key);
      }
      if (!alive || !Focus({})) continue;
      for (const QPointer<TAction> action : Enabled(false)) {
        if (!action || !action->text().endsWith("...") || !tried.insert(action->objectName()).second) continue;
        ShowActive(Main.Get());
        action->trigger();
      }
    }
    return tried;
  }

  /// The sessions of the request-for-stream and algo systems, for a user whom they know, as the practice run has them.
  void ConfigureSessions(const simulator::PracticeUser& user) {
    const struct {
      const char* id;
      const char* users;
      simulator::Gateway& gateway;
    } systems[] = {{"RFS", "RFS_USERS", Simulator.Rfs()}, {"ALGO", "ALGO_USERS", Simulator.Algo()}};
    for (const auto& system : systems) {
      if (Simulator.Select(system.users, {{"USERID", user.id}}).empty()) continue;
      EnablePracticeSession(system.id, system.gateway);
      fSessions << system.id;
    }
  }

  /// Rows for the windows whose row menus open dialogs: a standing order and a trade of the user's firm, or of the
  /// practice trader's for a user who doesn't trade, a transfer between the practice firm's accounts, and where the
  /// user's sessions have them a time-weighted order and an auction that Larchfield's trader has started.
  void GiveTheWindowsRows(const simulator::PracticeUser& user) {
    // At midday, so that a time-weighted order to the end of the day has hours to run, whatever the hour of the run.
    Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
    const bool ownFirm = SameText(user.id, simulator::kRival.id) || SameText(user.id, simulator::kTrustee.id);
    const simulator::PracticeUser& trader = ownFirm ? user : simulator::kTrader;
    for (const char* price : {"90", "95"}) BidForDollars(trader, price);
    TransferDollars("5000");
    if (fSessions.contains("ALGO")) {
      Simulator.Execute(trader.id, "ALGO_ALGOORDER_TWAP",
                        {{"SECBOARD", "DVNQ"},
                         {"SECCODE", "USDRUB_TOM"},
                         {"BUYSELL", "B"},
                         {"QUANTITY", "4"},
                         {"ACCOUNT", trader.account},
                         {"MKTLIMIT", "M"},
                         {"STARTENTRYTYPE", "C"},
                         {"STOPTIME", "235959"},
                         {"INTERVALENTRYTYPE", "N"},
                         {"ORDERSCOUNT", "2"}});
    }
    if (fSessions.contains("RFS")) StartTrusteesAuction();
  }

  bool SessionsConnected() const {
    const bool rfs = !fSessions.contains("RFS") || (TmdlRFS::Instance() && TmdlRFS::Instance()->Storage());
    const bool algo = !fSessions.contains("ALGO") || (TmdlAlgo::Instance() && TmdlAlgo::Instance()->Connected());
    return rfs && algo;
  }

  /// Opens the table's window; null when it shows no row soon (the practice tables fill in a few tenths of a second).
  TfrBaseBrowse* OpenTableWithARow(TAction& table) {
    // A window that the last dialog opened may have taken the focus from the main window.
    ShowActive(Main.Get());
    table.Execute();
    TfrBaseBrowse* window = nullptr;
    const bool shown = WaitFor(
        [&] {
          IVynBrowser* browser = Main->GetActiveBrowser();
          const bool ready = browser && SameText(browser->GetBrowseContext()->GetSource(), table.objectName()) &&
                             browser->GetGridView() && browser->GetGridView()->Records().Count() > 0;
          window = ready ? dynamic_cast<TfrBaseBrowse*>(browser) : nullptr;
          return window != nullptr;
        },
        800);
    return shown ? window : nullptr;
  }

  static QList<TAction*> Enabled(bool tables) {
    QList<TAction*> actions;
    for (const auto& action : TAction::All()) {
      if (!action || !action->isVisible() || !action->isEnabled()) continue;
      if ((dynamic_cast<TVynBrowseAction*>(action.data()) != nullptr) == tables) actions << action.data();
    }
    return actions;
  }

  /// The items of the window's row menu that open a window, as the menu shows them; a window says so with an ellipsis.
  QList<QPointer<TAction>> RowMenuDialogs(TfrBaseBrowse& window) {
    QMenu& menu = OpenRowMenu(&window);
    QList<QPointer<TAction>> items;
    for (QAction* item : menu.actions()) {
      auto* action = qobject_cast<TAction*>(item);
      if (action && action->text().endsWith("...")) items << action;
    }
    Press(&menu, "Escape");
    return items;
  }

  /// Chooses the first row, among the first few, on which the item may run, and runs it there. False when none lets it.
  bool RunOnARow(TfrBaseBrowse& window, TAction& action) {
    constexpr int RowsTried = 12;
    const TVynView* view = window.GetGridView();
    // The last dialog may have left the focus elsewhere: the item serves the row of the window that has it.
    ShowActive(Main.Get());
    if (TMDIFrame* frame = window.Frame(); frame && frame->Layer()) frame->Layer()->SetActive(frame);
    window.Grid->setFocus();
    if (!WaitFor([&] { return dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser()) == &window; })) {
      const auto* active = dynamic_cast<const QObject*>(Main->GetActiveBrowser());
      ADD_FAILURE() << "The window " << window.Caption().toStdString() << " didn't become the active one for "
                    << action.objectName().toStdString() << "; "
                    << (active ? active->metaObject()->className() : "no window") << " is";
      return false;
    }
    for (int row = 0; view && row < std::min(view->Records().Count(), RowsTried); ++row) {
      // As a click chooses the row, and marks it in a window of marked rows.
      window.SetFocused({0, row});
      if (TVynGridBookmarks* marked = window.GetSelection()) {
        marked->Clear();
        marked->Append(window.GetCurrent());
      }
      Main->UpdateActions();
      if (!action.isVisible() || !action.isEnabled()) continue;
      // A closed dialog hands the focus back to the main window, and with it to the table's window. The item runs as
      // a click runs it, so that a question that the stand-in user declines ends it quietly.
      ShowActive(Main.Get());
      action.trigger();
      return true;
    }
    return false;
  }

  QStringList fSessions;
};

class RussianDialogs : public EveryDialog, public testing::WithParamInterface<simulator::PracticeUser> {};

TEST_P(RussianDialogs, EveryDialogOfTheMenusAndTheRowMenusReadsInRussian) {
  ASSERT_NO_FATAL_FAILURE(LogOnWithRows(GetParam(), "Russian"));
  QList<TUntranslated> found;
  QStringList clipped;
  const ShownWindows watcher([&](QWidget& window) {
    if (!dynamic_cast<TComponentOwner*>(&window)) return;
    found << WalkWindow(window);
    const QString name = window.metaObject()->className();
    Picture(&window, QString("Russian_%1_%2").arg(GetParam().id, name.section("::", -1)));
    for (const QString& text : ClippedTexts(window) + CutHeaders(window) + CutChoices(window))
      clipped << name + ": " + text;
    // A title bar holds the caption beside the window's icon and buttons, about a line's height each.
    const QFontMetrics title(window.font());
    if (title.horizontalAdvance(window.windowTitle()) + 4 * title.height() > window.width())
      clipped << name + ": the caption \"" + window.windowTitle() + "\" is wider than its window";
    // A dialog fits beside the main window on a small screen at 100%, and on the screen at 200%; the report dialog
    // widens, within its screen, to show the columns of its preview side by side.
    const int widest =
        name.endsWith("TdlgTransReport") ? window.screen()->availableGeometry().width() : MostDialogWidth;
    if (window.width() > widest || window.height() > window.screen()->availableGeometry().height())
      clipped << name + Format(": %d x %d is larger than a dialog may be", window.width(), window.height());
    // The connection's state reads as a label does, the criteria of a filter are a short list, and the columns of the
    // validation criteria fit a dialog that widens for them; a grid of many columns, as that of a packet, may scroll.
    if (name.endsWith("TdlgServerInfo") || name.endsWith("TdlgTableFilter") ||
        name.endsWith("TdlgOrderValidationSetup")) {
      for (const QString& area : ScrolledAcross(window)) clipped << name + ": " + area + " scrolls across";
    }
  });
  EXPECT_GT(OpenEveryDialog().size(), 20U);
  ExpectRussian(found, "texts of dialogs are");
  clipped.removeDuplicates();
  EXPECT_EQ(clipped.join('\n').toStdString(), "") << "Russian runs longer than English; these don't show whole";
}

/// What keeps a user from a window on its screen: the window reaching past the work area, a button of its button row
/// out of sight, a text or a box's prompt cut, a list or grid too short for a row, one that scrolls inside a scrolling
/// body while it could have given up height for the body to fit, or a body that scrolls across.
QStringList OutOfReach(QWidget& window, const QScreen& screen) {
  QStringList faults;
  if (!screen.availableGeometry().contains(window.frameGeometry()))
    faults << Format("%d x %d at %d, %d reaches past the work area", window.frameGeometry().width(),
                     window.frameGeometry().height(), window.frameGeometry().x() - screen.availableGeometry().x(),
                     window.frameGeometry().y() - screen.availableGeometry().y());
  const TBodyScroller* scroller = TBodyScroller::Of(window);
  for (const QPushButton* button : window.findChildren<QPushButton*>()) {
    if (button->isVisible() && !(scroller && scroller->isAncestorOf(button)) && !InSight(button))
      faults << button->objectName() + " out of sight";
  }
  // A box that the user types or chooses in lies whole within its window and each part that holds it, unless it lies
  // in a list or body that scrolls it into sight.
  for (const QWidget* box : window.findChildren<QWidget*>()) {
    if (!qobject_cast<const QLineEdit*>(box) && !qobject_cast<const QAbstractSpinBox*>(box) &&
        !qobject_cast<const QComboBox*>(box))
      continue;
    const bool scrolled = std::ranges::any_of(window.findChildren<QAbstractScrollArea*>(),
                                              [box](const auto* area) { return area->viewport()->isAncestorOf(box); });
    if (box->isVisible() && !scrolled && !InSight(box)) faults << box->objectName() + " cut at its edge";
  }
  for (const QAbstractItemView* list : window.findChildren<QAbstractItemView*>()) {
    const bool rows = list->model() && list->model()->rowCount() > 0;
    const int row = rows ? list->sizeHintForRow(0) : list->fontMetrics().height();
    if (list->isVisible() && list->viewport()->height() < row) faults << list->objectName() + " shows no row";
  }
  for (const TTavroGrid* grid : window.findChildren<TTavroGrid*>()) {
    if (grid->isVisible() && grid->viewport()->height() < grid->HeaderHeight() + grid->DefaultRowHeight())
      faults << grid->objectName() + " shows no row";
  }
  // A list, grid or memo that holds a scrolling body up at its least height could have given that up, down to a few
  // lines or to the least that it can show; one that the layout stretches beyond its least holds nothing up.
  constexpr int FewLines = 6;
  if (scroller && scroller->Scrolls()) {
    for (const QAbstractScrollArea* list : scroller->widget()->findChildren<QAbstractScrollArea*>()) {
      const int least = list->minimumHeight() > 0 ? list->minimumHeight() : list->minimumSizeHint().height();
      const int few = std::max(FewLines * list->fontMetrics().height(), list->minimumSizeHint().height());
      if (list->isVisible() && list->height() <= least && least > few)
        faults << Format("%s, %d high, scrolls inside a scrolling body", list->objectName(), list->height());
    }
  }
  // Across as well: one too wide for the screen scrolls across inside itself, down to a few words, rather than the body
  // around it.
  constexpr int FewCharacters = 24;
  if (scroller && scroller->ScrollsSideways()) {
    for (const QAbstractScrollArea* list : scroller->widget()->findChildren<QAbstractScrollArea*>()) {
      const int least = list->minimumWidth() > 0 ? list->minimumWidth() : list->minimumSizeHint().width();
      const int few =
          std::max(FewCharacters * list->fontMetrics().horizontalAdvance(u'0'), list->minimumSizeHint().width());
      if (list->isVisible() && list->width() <= least && least > few)
        faults << Format("%s, %d wide, lies in a body that scrolls across", list->objectName(), list->width());
    }
    // A body scrolls down at most: what is too wide for the screen takes lines, scrolls inside itself or lies below.
    faults << Format("the body, %d wide, scrolls across in %d", scroller->widget()->width(), scroller->width());
  }
  // A dialog that the user may size has lists or grids to give up height, down to a row or two that scroll inside
  // themselves, or groups to lay side by side, rather than its body scrolling down.
  const auto* form = qobject_cast<const TForm*>(&window);
  if (form && form->BorderStyle() == TFormBorderStyle::Sizeable && scroller && scroller->Scrolls())
    faults << Format("the body, %d high, scrolls down in %d", scroller->widget()->height(),
                     scroller->viewport()->height());
  return faults + ClippedTexts(window) + CutPrompts(window);
}

/// A screen of the window tests, by the name that the tests take from it.
struct NamedScreen {
  const char* name;
  QScreen& (*screen)();
};

/// Each practice user's dialogs in each language, with the main window on a laptop's screen at 200% or on a small
/// laptop's.
class DialogsOnSmallScreens
    : public EveryDialog,
      public testing::WithParamInterface<std::tuple<const char*, NamedScreen, simulator::PracticeUser>> {};

TEST_P(DialogsOnSmallScreens, LieWholeOnTheScreenWithTheirButtonsTextsAndARowOfEachListInSight) {
  const auto& [language, screenOf, user] = GetParam();
  ASSERT_NO_FATAL_FAILURE(LogOnWithRows(user, language));
  QScreen& screen = screenOf.screen();
  Main->SetBounds(screen.availableGeometry());
  QStringList faults;
  const ShownWindows watcher([&](QWidget& shown) {
    if (!qobject_cast<TForm*>(&shown) || &shown == Main.Get()) return;
    // Once the window has finished its layout and taken its place.
    QTimer::singleShot(0, &shown, [&, window = &shown] {
      const QString name = QString(window->metaObject()->className()).section("::", -1);
      Picture(window, QString("%1_%2_%3_%4").arg(language, screen.name(), user.id, name));
      for (const QString& fault : OutOfReach(*window, screen)) faults << name + ": " + fault;
    });
  });
  EXPECT_GT(OpenEveryDialog().size(), 10U);
  faults.removeDuplicates();
  EXPECT_EQ(faults.join('\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(UsersAndScreens, DialogsOnSmallScreens,
                         testing::Combine(testing::Values("English", "Russian"),
                                          testing::Values(NamedScreen{"Zoomed", &ZoomedLaptopScreen},
                                                          NamedScreen{"Small", &SmallLaptopScreen}),
                                          testing::Values(simulator::kTrader, simulator::kManager,
                                                          simulator::kFirmAdmin, simulator::kTrustee,
                                                          simulator::kOperator, simulator::kClearer,
                                                          simulator::kClient1)),
                         [](const auto& test) {
                           return Format("%s_%s_%s", std::get<0>(test.param), std::get<1>(test.param).name,
                                         std::get<2>(test.param).id)
                               .toStdString();
                         });

/// A first logon's choice of boards in each language, with the main window on a laptop's screen at 200% or on a small
/// laptop's.
class BoardSelectionOnSmallScreens : public RussianWindows,
                                     public testing::WithParamInterface<std::tuple<const char*, NamedScreen>> {};

TEST_P(BoardSelectionOnSmallScreens, LiesWholeWithItsButtonsTextsAndARowOfEachListInSight) {
  const auto& [language, screenOf] = GetParam();
  Settings().Globals().Language = language;
  QScreen& screen = screenOf.screen();
  std::optional<QStringList> faults;
  LogOnChoosingBoards(
      [&](TForm& boards) {
        faults = OutOfReach(boards, screen);
        Picture(&boards, QString("board-selection_%1_%2").arg(language, screen.name()));
        Click(&boards, "Ok");
      },
      screen.availableGeometry());
  ASSERT_TRUE(WaitFor([this] { return Main->Session.Good; }));
  ASSERT_TRUE(faults) << "no board selection";
  EXPECT_EQ(faults->join('\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, BoardSelectionOnSmallScreens,
                         testing::Combine(testing::Values("English", "Russian"),
                                          testing::Values(NamedScreen{"Zoomed", &ZoomedLaptopScreen},
                                                          NamedScreen{"Small", &SmallLaptopScreen})),
                         [](const auto& test) {
                           return Format("%s_%s", std::get<0>(test.param), std::get<1>(test.param).name).toStdString();
                         });

INSTANTIATE_TEST_SUITE_P(Users, RussianDialogs,
                         testing::Values(simulator::kTrader, simulator::kManager, simulator::kFirmAdmin,
                                         simulator::kRival, simulator::kTrustee, simulator::kOperator,
                                         simulator::kClearer, simulator::kClient1),
                         [](const auto& user) { return std::string(user.param.id); });

}  // namespace
}  // namespace salvent
