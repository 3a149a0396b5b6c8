#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Xml.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/tools/support/SignalOutputLog.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tools/alerts/AlertViewer.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/shell/alerts/AlertCommands.h"
#include "ui/shell/signals/SignalCommands.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader who watches the dollar's last price.
struct Alerts : EditionTest {
  void SetUp() override {
    LogOn();
    ASSERT_TRUE(Module().Monitor().Configured());
  }

  TAlertCommands& Module() const { return Main->Module<TAlertCommands>(); }
  TVynTable& AlertTable() const { return *Module().Monitor().Alerts(); }
  TVynTable& Log() const { return *Module().Monitor().Log(); }
  TSignalItem& LogItem() const { return *Main->Module<TSignalCommands>().Signals().Item(*Module().AlertLogAction()); }
  void MoveLast(const char* price) {
    Simulator.Put("SECURITIES", {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}, {"LAST", price}});
  }
  void WaitForLast(int price) const {
    const TVynTable* securities = Module().Monitor().Securities();
    ASSERT_TRUE(WaitFor([&] {
      const TVynRecord* row = securities->Records().Find({QString("DVNQ"), QString("USDRUB_TOM")});
      return row && row->AsFixed("LAST") == TFixed(price);
    }));
  }
  /// Enters an alert on the dollar's last price with the Append command; `mode` is a fire mode other than the default.
  void AppendAlert(const QString& relation, const QString& value, const QString& mode = {}) {
    Modals.Drive([&](TForm& dialog) {
      Choose(&dialog, "cbBoard", "DVNQ");
      Choose(&dialog, "cbSecurity", "USDRUB_TOM");
      Choose(&dialog, "cbField", "Last");
      Choose(&dialog, "Relation", relation);
      Type(Child<QLineEdit>(&dialog, "edValue"), value);
      if (!mode.isEmpty()) Choose(&dialog, "cbFireMode", mode);
      Click(&dialog, "Ok");
    });
    Action("AlertAppend").Execute();
  }
  /// Chooses an item of the combo box by its text, as the user does with the keyboard.
  static void Choose(QWidget* dialog, const char* combo, const QString& text) {
    auto* box = Child<QComboBox>(dialog, combo);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << combo << " has no " << text.toStdString();
    box->setFocus();
    box->setCurrentIndex(index);
    QMetaObject::invokeMethod(box, [box, index] { box->activated(index); });
  }
};

TEST_F(Alerts, FireWhenThePracticeMarketCrossesThemAndComeBackAfterARestart) {
  SignalOutputLog output;
  EXPECT_THAT(VisibleItems(Main->Menu("AlertsMenu")), ElementsAre("AlertAppend", "Alerts", "AlertLog"));
  MoveLast("95");
  WaitForLast(95);
  auto* secs = dynamic_cast<TfrBaseBrowse*>(OpenTable("Secs"));
  ASSERT_NE(secs, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); }));

  QString proposed;
  Modals.Drive([&](TForm& dialog) {
    proposed = Child<QLineEdit>(&dialog, "edName")->text();
    EXPECT_EQ(Child<QComboBox>(&dialog, "cbSecurity")->currentText(), "USDRUB_TOM");
    EXPECT_FALSE(Child<QPushButton>(&dialog, "Ok")->isEnabled()) << "No column is chosen yet";
    const QRect place = dialog.geometry();
    Choose(&dialog, "cbField", "Last");
    Choose(&dialog, "Relation", "greater (>)");
    EXPECT_EQ(Child<QPushButton>(&dialog, "valValue")->text(), "95.0000") << "The last price, to copy with a click";
    Click(&dialog, "valValue");
    EXPECT_EQ(TextOf(&dialog, "edValue"), "95.0000") << "With the decimals that it is shown with";
    Press(Child<QLineEdit>(&dialog, "edValue"), "Up");
    EXPECT_EQ(TextOf(&dialog, "edValue"), "95.0025") << "A price steps by the security's price step";
    Child<QLineEdit>(&dialog, "edValue")->selectAll();
    Type(Child<QLineEdit>(&dialog, "edValue"), "100");
    Settle();
    EXPECT_EQ(dialog.geometry().topLeft(), place.topLeft()) << "The dialog stays where it was";
    EXPECT_EQ(dialog.width(), place.width()) << "and keeps its width as the current value shows";
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Picture(&dialog, "alert-setup");
    Click(&dialog, "Ok");
  });
  ChooseFromRowMenu(secs, "&Setup Alert...");
  EXPECT_EQ(proposed, "<Alert 1>");
  ASSERT_EQ(AlertTable().Records().Count(), 1);
  const TVynRecord* alert = AlertTable().Records().First();
  EXPECT_EQ(alert->AsString("FIELD"), "LAST");
  EXPECT_EQ(alert->AsString("RELATION"), "GT");
  EXPECT_EQ(alert->AsFixed("VALUE"), TFixed(100));
  EXPECT_EQ(alert->AsString("ISACTIVE"), "N");

  MoveLast("101");
  ASSERT_TRUE(WaitFor([&] { return Log().Records().Count() == 1 && LogItem().ActiveCount() == 1; }));
  EXPECT_EQ(Log().Records().First()->AsString("TEXT").trimmed(), "\"Last\" greater 100");
  EXPECT_EQ(AlertTable().Records().First()->AsString("ISACTIVE"), "Y");
  ASSERT_TRUE(WaitFor([&] { return !output.Calls.isEmpty(); }));
  EXPECT_EQ(output.Calls.first(), "play");
  MoveLast("102");
  MoveLast("99");
  ASSERT_TRUE(WaitFor([&] { return AlertTable().Records().First()->AsString("ISACTIVE") == "N"; }));
  EXPECT_EQ(Log().Records().Count(), 1) << "Once per crossing";

  IVynBrowser* log = OpenTable("AlertLog");
  ASSERT_NE(log, nullptr);
  Main->UpdateActions();
  ASSERT_TRUE(Action("AlertDisplay").isEnabled());
  EXPECT_FALSE(dynamic_cast<TfrBaseBrowse*>(log)->Filterable()) << "The log is never filtered";
  bool shown = false;
  Modals.Drive([&](TForm& viewer) {
    EXPECT_TRUE(WaitFor([&] { return LogItem().ActiveCount() == 0; })) << "Read once on screen";
    EXPECT_EQ(LogItem().TotalCount(), 1);
    EXPECT_EQ(Child<QLabel>(&viewer, "laAlert")->text(), "<Alert 1>");
    EXPECT_GE(Child<QTreeWidget>(&viewer, "lvAlert")->topLevelItemCount(), 3);
    EXPECT_THAT(ClippedTexts(viewer), IsEmpty());
    Picture(&viewer, "alert-viewer");
    shown = true;
    Press(&viewer, "Escape");
  });
  // Enter on a firing shows it.
  ShowActive(Main.Get());
  Press(Main->focusWidget(), "Return");
  ASSERT_TRUE(WaitFor([&] { return shown; }));
  EXPECT_FALSE(Log().Records().First()->RowFlags().Has(rfHighlight));
  Picture(Main.Get(), "alert-log");

  ShowActive(Main.Get());
  Main->UpdateActions();
  Modals.Answer(mrYes);
  Action("AlertLogClear").Execute();
  EXPECT_EQ(Log().Records().Count(), 0);
  EXPECT_EQ(LogItem().TotalCount(), 0);

  LogOff();
  Restart();
  LogOn();
  ASSERT_TRUE(WaitFor([&] { return AlertTable().Records().Count() == 1; }));
  const TVynRecord* back = AlertTable().Records().First();
  EXPECT_EQ(back->AsString("NAME").trimmed(), "<Alert 1>");
  EXPECT_EQ(back->AsString("SECCODE").trimmed(), "USDRUB_TOM");
  EXPECT_EQ(back->AsFixed("VALUE"), TFixed(100));
  MoveLast("105");
  ASSERT_TRUE(WaitFor([&] { return Log().Records().Count() == 1; }));
  // A relation that the dialog doesn't offer, which a stored file may hold, stays out of the manager.
  std::unique_ptr<TVynRecord> contains = AlertTable().NewRow();
  for (const auto& [name, value] : std::map<QString, QString>{{"NAME", "<Contains>"},
                                                              {"SECBOARD", "DVNQ"},
                                                              {"SECCODE", "USDRUB_TOM"},
                                                              {"FIELD", "LAST"},
                                                              {"RELATION", "CS"}})
    contains->SetDataN(name, value);
  ASSERT_NE(AlertTable().Records().Add(std::move(contains)), nullptr);
  IVynBrowser* manager = OpenTable("Alerts");
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetGridView()->Records().Count(), 1);
  // The manager names the relation in words, as the dialog does.
  EXPECT_EQ(AlertTable().Records().First()->Format("RELATION.TEXT"), "greater");
  Picture(Main.Get(), "alert-manager");

  // Enter edits the alert, the table's first row among them.
  ASSERT_TRUE(Focus({{"SECCODE", "USDRUB_TOM"}}));
  QString edited;
  Modals.Drive([&](TForm& dialog) {
    edited = Child<QLineEdit>(&dialog, "edName")->text();
    EXPECT_EQ(Child<QComboBox>(&dialog, "cbSecurity")->currentText(), "USDRUB_TOM");
    Click(&dialog, "Cancel");
  });
  ShowActive(Main.Get());
  Press(Main->focusWidget(), "Return");
  EXPECT_EQ(edited, "<Alert 1>");
}

/// A trader who watches the dollar, in each language.
struct AlertsInEachLanguage : Alerts, WithParamInterface<const char*> {
  void SetUp() override {
    Settings().Globals().Language = GetParam();
    Alerts::SetUp();
  }
};

TEST_P(AlertsInEachLanguage, KeepTheAlertDialogsSizeAndPlaceAsAParameterIsChosenAndItsValueShows) {
  auto* secs = dynamic_cast<TfrBaseBrowse*>(OpenTable("Secs"));
  ASSERT_NE(secs, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); }));
  Modals.Drive([&](TForm& dialog) {
    Settle();
    const QRect opened = dialog.geometry();
    auto* fields = Child<QComboBox>(&dialog, "cbField");
    auto* relations = Child<QComboBox>(&dialog, "Relation");
    const auto valueShown = [&] { return !TextOf(&dialog, "valValue").isEmpty(); };
    // A price, and a volume that the language groups with its own mark.
    for (const char* field : {"LAST", "VOLTODAY"}) {
      ASSERT_GE(fields->findData(field), 0) << field;
      Choose(&dialog, "cbField", fields->itemText(fields->findData(field)));
      ASSERT_TRUE(WaitFor(valueShown)) << field;
      Settle();
      EXPECT_EQ(dialog.geometry(), opened) << field << ' ' << TextOf(&dialog, "valValue").toStdString();
    }
    // Between two values, the second one typed; the relation's name, in brackets, reads in the language too.
    const QString between = relations->itemText(relations->findData(static_cast<int>(prBW)));
    EXPECT_EQ(between.toStdString(), std::string(GetParam()) == "Russian" ? "между (между)" : "between (between)");
    Choose(&dialog, "Relation", between);
    Click(&dialog, "valValue");
    Type(Child<QLineEdit>(&dialog, "edLimit"), "2000000");
    Settle();
    EXPECT_EQ(dialog.geometry(), opened);
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Picture(&dialog, QString("alert-setup-%1").arg(GetParam()));
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(secs, Action("AlertAppend").text());
}

INSTANTIATE_TEST_SUITE_P(Languages, AlertsInEachLanguage, Values("English", "Russian"));

// A value typed for one parameter stays as typed when another is chosen: where the new one takes no such number, as
// a volume takes no decimals, it is refused in red with the note of what it takes, rather than rounded when the box is
// left and kept as it was when OK is clicked at once.
TEST_P(AlertsInEachLanguage, KeepAValueTypedForAnotherParameterAndRefuseWhatTheNewOneDoesntTake) {
  auto* secs = dynamic_cast<TfrBaseBrowse*>(OpenTable("Secs"));
  ASSERT_NE(secs, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); }));
  const QString typed = QString("92.4951").replace(u'.', FormatSettings().DecimalSeparator);
  Modals.Drive([&](TForm& dialog) {
    auto* value = Child<TKelmaNumberEdit>(&dialog, "edValue");
    auto* fields = Child<QComboBox>(&dialog, "cbField");
    auto* relations = Child<QComboBox>(&dialog, "Relation");
    Choose(&dialog, "cbField", fields->itemText(fields->findData("LAST")));
    Choose(&dialog, "Relation", relations->itemText(relations->findData(static_cast<int>(prGT))));
    Type(value, typed);
    Choose(&dialog, "cbField", fields->itemText(fields->findData("VOLTODAY")));
    EXPECT_EQ(value->text(), typed);
    EXPECT_TRUE(value->Refused());
    EXPECT_TRUE(WaitFor([&] { return !Child<QPushButton>(&dialog, "Ok")->isEnabled(); }));
    value->setFocus();
    EXPECT_TRUE(WaitForNote(value, std::string(GetParam()) == "Russian" ? "Значение: допустимы только целые числа"
                                                                        : "Value takes whole numbers only"));
    Picture(&dialog, QString("alert-refused-value-%1").arg(GetParam()));
    Press(value, "Tab");
    EXPECT_EQ(value->text(), typed);
    // Back on the price, the value is one that it takes again.
    Choose(&dialog, "cbField", fields->itemText(fields->findData("LAST")));
    EXPECT_FALSE(value->Refused());
    Click(&dialog, "Ok");
  });
  ChooseFromRowMenu(secs, Action("AlertAppend").text());
  ASSERT_EQ(AlertTable().Records().Count(), 1);
  EXPECT_EQ(AlertTable().Records().First()->AsFixed("VALUE"), TFixed(924951, 4));
}

TEST_F(Alerts, LoseNothingOfTheTimesOfDayTypedAsATraderTypesThem) {
  auto* secs = dynamic_cast<TfrBaseBrowse*>(OpenTable("Secs"));
  ASSERT_NE(secs, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); }));
  Modals.Drive([&](TForm& dialog) {
    Choose(&dialog, "cbField", "Last");
    Choose(&dialog, "Relation", "greater (>)");
    Type(Child<QLineEdit>(&dialog, "edValue"), "100");
    // With the separator after a section that moved on by itself, Shift held for it, and with a point.
    Fill(&dialog, "edStartTime", "09:30:00");
    Fill(&dialog, "edStopTime", "17.45");
    Click(&dialog, "Ok");
  });
  ChooseFromRowMenu(secs, "&Setup Alert...");
  ASSERT_EQ(AlertTable().Records().Count(), 1);
  const TVynRecord* alert = AlertTable().Records().First();
  EXPECT_EQ(ToQTime(alert->AsTime("STARTTIME")), QTime(9, 30));
  EXPECT_EQ(ToQTime(alert->AsTime("STOPTIME")), QTime(17, 45));
}

TEST_F(Alerts, TheTerminalLosesNothingToAStoredAlertWithABadTimeAndNamesItOnce) {
  LogOff();
  Settings().SetUserID({});
  const QString file = Settings().UserPath(Settings().BasePath(), "TRADER") + "profile.xml";
  const TXmlNode profile = LoadXmlFile(file);
  const TXmlNode stored = profile.EnsureChild("Alerts");
  for (const auto& [name, start] : {std::pair{"before", "09:00:00"}, {"early", "7am"}, {"after", "10:00:00"}}) {
    const TXmlNode alert = stored.AppendElement("alert");
    for (const auto& [attribute, value] : std::map<QString, QString>{{"name", name},
                                                                     {"board", "DVNQ"},
                                                                     {"security", "USDRUB_TOM"},
                                                                     {"start", start},
                                                                     {"field", "LAST"},
                                                                     {"relation", "GT"},
                                                                     {"value", "100"}})
      alert.SetAttr(attribute, value);
  }
  SaveXmlFile(profile, file);
  Modals.Clear();

  LogOn();
  ASSERT_TRUE(WaitFor([&] { return AlertTable().Records().Count() == 2; }));
  EXPECT_EQ(Main->UlmarManager().State(), kcsConnected);
  ASSERT_TRUE(WaitFor([&] { return Modals.Texts().join('\n').contains("left out"); }));
  EXPECT_EQ(Modals.Texts().join('\n').count("left out"), 1);
  EXPECT_THAT(
      Modals.Texts().join('\n').toStdString(),
      HasSubstr("Some stored alerts could not be read\nAlert “early” on DVNQ USDRUB_TOM is left out: “7am” is not "
                "a time."));

  LogOff();
  std::vector<QString> names;
  for (const TXmlNode& alert : LoadXmlFile(file).Child("Alerts").Children("alert"))
    names.push_back(alert.GetAttr("name"));
  EXPECT_THAT(names, UnorderedElementsAre("before", "early", "after"));
}

TEST_F(Alerts, AnAlertThatFiredOnlyOnceWhileItsDialogWasOpenIsEnteredAnew) {
  MoveLast("95");
  WaitForLast(95);
  AppendAlert("less (<)", "200", "only once");
  ASSERT_TRUE(WaitFor([&] { return Log().Records().Count() == 1 && AlertTable().Records().IsEmpty(); }));

  // The alert fires and goes while the user edits it; OK brings it back rather than writing to a freed row.
  MoveLast("300");
  WaitForLast(300);
  AppendAlert("less (<)", "200", "only once");
  ASSERT_EQ(AlertTable().Records().Count(), 1);
  const std::uint32_t id = AlertTable().Records().First()->RowID();
  OpenTable("Alerts");
  ASSERT_TRUE(Focus({{"SECCODE", "USDRUB_TOM"}}));
  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edValue")->text(), "200.0000") << "In the decimals of the price";
    MoveLast("150");
    ASSERT_TRUE(WaitFor([&] { return AlertTable().Records().FindRowID(id) == nullptr; }));
    Child<QLineEdit>(&dialog, "edValue")->clear();
    Type(Child<QLineEdit>(&dialog, "edValue"), "100");
    Click(&dialog, "Ok");
  });
  // Enter on an alert edits it.
  ShowActive(Main.Get());
  Press(Main->focusWidget(), "Return");
  ASSERT_EQ(AlertTable().Records().Count(), 1);
  EXPECT_EQ(AlertTable().Records().First()->AsFixed("VALUE"), TFixed(100));
  EXPECT_EQ(Log().Records().Count(), 2);
}

TEST_F(Alerts, EditTakesOneAlertAloneAndDeleteTheMarkedOnesOnlyWithTheCurrentAmongThem) {
  constexpr const char* kOffMarks =
      "The current row is not among the marked rows: click one of them, or click this row alone to act on it.";
  for (const char* value : {"200", "300", "400"}) AppendAlert("greater (>)", value);
  // The main window takes the focus back from the last dialog.
  ShowActive(Main.Get());
  IVynBrowser* manager = OpenTable("Alerts");
  ASSERT_TRUE(manager);
  ASSERT_TRUE(WaitFor([&] { return manager->GetGridView()->Records().Count() == 3; }));
  const TVynViewRecords& rows = manager->GetGridView()->Records();
  const auto state = [&](int focused) {
    manager->SetFocused({0, focused});
    manager->GetSelection()->Clear();
    for (const int row : {0, 1}) manager->GetSelection()->Append(rows[row]);
    Main->UpdateActions();
    return std::pair(Action("AlertModify").isEnabled(), Action("AlertDelete").isEnabled());
  };
  EXPECT_EQ(state(1), std::pair(false, true)) << "two alerts marked";
  EXPECT_EQ(state(2), std::pair(false, false)) << "the current alert isn't among the marked ones";
  // The keys of what can't be done say why they do nothing.
  const auto* status = Main->findChild<QLabel*>("StatusText");
  Modals.Clear();
  for (const auto& [focused, key, says] : {
           std::tuple{1, "Return", "More than one row is marked: click the row alone to act on it."},
           std::tuple{2, "Return", kOffMarks},
           std::tuple{2, "Ctrl+Del", kOffMarks},
       }) {
    state(focused);
    Press(Main->focusWidget(), key);
    Settle();
    EXPECT_EQ(status->text().toStdString(), says) << key << " on row " << focused;
  }
  EXPECT_THAT(Modals.Shown(), IsEmpty());
  ASSERT_EQ(AlertTable().Records().Count(), 3);

  state(1);
  Modals.Answer(mrYes);
  Press(Main->focusWidget(), "Ctrl+Del");
  ASSERT_EQ(AlertTable().Records().Count(), 1);
  EXPECT_EQ(AlertTable().Records().First()->AsFixed("VALUE"), TFixed(400));
}

/// The same trader, who logs on in the last seconds of New Year's Eve and stays logged on into the new year.
struct AlertsOvernight : Alerts {
  void SetUp() override {
    Simulator.StartClockAt(simulator::Clock::At(20261231, 235940));
    Alerts::SetUp();
  }
};

TEST_F(AlertsOvernight, AnAlertThatStillHoldsFiresAgainOnTheNewDay) {
  MoveLast("101");
  WaitForLast(101);
  AppendAlert("greater (>)", "100");
  ASSERT_TRUE(WaitFor([&] { return Log().Records().Count() == 1; }));
  EXPECT_EQ(AlertTable().Records().First()->AsDate("FIREDATE"), EncodeDate(2026, 12, 31));

  // The terminal's clock, which it takes from the exchange, runs on past midnight; the session's timer checks the
  // alerts every ten seconds, and the first check of the new day fires it again.
  ASSERT_TRUE(WaitFor([&] { return Log().Records().Count() == 2; }, 45'000));
  EXPECT_EQ(AlertTable().Records().First()->AsDate("FIREDATE"), EncodeDate(2027, 1, 1));
  // The exchange has begun its new trading day too, which the terminal learns at its next look at the exchange's time.
  EXPECT_TRUE(WaitFor([&] { return Main->UlmarManager().TradeSessionDate() == EncodeDate(2027, 1, 1); }));
}

}  // namespace
}  // namespace salvent
