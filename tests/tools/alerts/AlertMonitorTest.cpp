#include <tuple>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gmock/gmock.h>

#include "platform/Fixed.h"
#include "platform/Xml.h"
#include "store/tables/VynColumn.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "tests/store/support/TestTable.h"
#include "tests/tools/support/AlertTables.h"
#include "tests/ui/toolkit/support/Input.h"
#include "tools/alerts/AlertEditDialog.h"
#include "tools/alerts/AlertMonitor.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/toolkit/forms/ComponentOwner.h"
#include "ui/toolkit/helpers/Screen.h"

namespace test {
namespace {

using namespace salvent;
using testing::ElementsAre;
using testing::IsEmpty;

const TDateTime Today = EncodeDate(2026, 12, 28);

/// Two instruments, and the alerts on them checked at a moment that the test sets.
class AlertMonitorTest : public testing::Test, protected AlertTables {
protected:
  AlertMonitorTest() : AlertTables({{"DVNQ", "USDRUB_TOM", TFixed(90)}, {"DVNQ", "EURRUB_TOM", TFixed(95)}}) {
    Securities.Column("LAST")->SetDisplayLabel("Last");
    Monitor.Clock = [this] { return Moment; };
    Monitor.OnLogged = [this](TVynRecord& row) { Logged.push_back(row.AsString("TEXT")); };
    Monitor.Bind(Securities.get(), Alerts.get(), Log.get());
  }

  struct Alert {
    QString relation = "GT";
    Variant value = TFixed(100);
    Variant limit{};
    QString code = "USDRUB_TOM";
    QString field = "LAST";
    QString mode = " ";
    TDateTime start = 0;
    TDateTime stop = EncodeTime(23, 59, 59);
  };
  TVynRecord* Add(const QString& name, const Alert& alert) {
    std::unique_ptr<TVynRecord> row = Alerts->NewRow();
    row->SetDataN("NAME", name);
    row->SetDataN("SECBOARD", QString("DVNQ"));
    row->SetDataN("SECCODE", alert.code);
    row->SetDataN("ENABLED", QString("Y"));
    row->SetDataN("STARTTIME", Variant::Date(alert.start));
    row->SetDataN("STOPTIME", Variant::Date(alert.stop));
    row->SetDataN("FIREMODE", alert.mode);
    row->SetDataN("URGENCY", QString(" "));
    row->SetDataN("FIELD", alert.field);
    row->SetDataN("RELATION", alert.relation);
    if (!alert.value.IsEmpty()) row->SetDataN("VALUE", alert.value);
    if (!alert.limit.IsEmpty()) row->SetDataN("LIMIT", alert.limit);
    return Alerts->Records().Add(std::move(row));
  }
  void Last(const QString& code, const Variant& price) {
    TVynRecord* row = Securities->Records().Find({QString("DVNQ"), code});
    row->Modify([&] { row->SetDataN("LAST", price); });
  }
  QString Active(const QString& name) const { return Alerts.Row(name)->AsString("ISACTIVE"); }

  TDateTime Moment = Today + EncodeTime(11, 0, 0);
  TAlertMonitor Monitor;
  std::vector<QString> Logged;
};

TEST_F(AlertMonitorTest, FiresOncePerCrossingAndAgainAfterTheConditionStopsHolding) {
  Add("over", {});
  EXPECT_THAT(Logged, IsEmpty());

  Last("USDRUB_TOM", TFixed(101));
  Last("USDRUB_TOM", TFixed(102));
  EXPECT_THAT(Logged, ElementsAre("\"Last\" greater 100"));
  EXPECT_EQ(Active("over"), "Y");
  EXPECT_TRUE(Alerts.Row("over")->RowFlags().Has(TVynRecordFlag::rfHighlight));

  Last("USDRUB_TOM", TFixed(99));
  EXPECT_EQ(Active("over"), "N");
  EXPECT_TRUE(Alerts.Row("over")->GetIsNullN("FIREDATE"));
  Last("USDRUB_TOM", TFixed(103));
  EXPECT_EQ(Logged.size(), 2u);
  EXPECT_EQ(Log->Records().Count(), 2);
  EXPECT_EQ(Log->Records()[0]->AsString("NAME"), "over");
  EXPECT_EQ(Log->Records()[0]->AsInt64("ALERT"), Alerts.Row("over")->RowID());
}

TEST_F(AlertMonitorTest, ChecksOnceAfterARefreshThatChangedManyRowsAgainstWhereTheyEnded) {
  std::vector<std::function<void()>> posted;
  Monitor.Post = [&](std::function<void()> check) { posted.push_back(std::move(check)); };
  Add("over", {});
  posted.clear();

  // Over and back within one refresh is no crossing; over at its end is one.
  Last("USDRUB_TOM", TFixed(101));
  Last("EURRUB_TOM", TFixed(96));
  Last("USDRUB_TOM", TFixed(99));
  ASSERT_EQ(posted.size(), 1u);
  std::exchange(posted, {}).front()();
  EXPECT_THAT(Logged, IsEmpty());
  Last("USDRUB_TOM", TFixed(101));
  Last("USDRUB_TOM", TFixed(102));
  ASSERT_EQ(posted.size(), 1u);
  std::exchange(posted, {}).front()();
  EXPECT_THAT(Logged, ElementsAre("\"Last\" greater 100"));
}

TEST_F(AlertMonitorTest, DecidesEachRelationOnTheLiveRow) {
  struct Case {
    QString relation;
    Variant value;
    Variant limit;
    Variant last;
    bool holds;
  };
  const std::vector<Case> cases{
      {"GT", TFixed(100), {}, TFixed(100), false},
      {"GE", TFixed(100), {}, TFixed(100), true},
      {"LT", TFixed(100), {}, TFixed(99), true},
      {"EQ", TFixed(90), {}, TFixed(90), true},
      {"NE", TFixed(90), {}, TFixed(90), false},
      {"BW", TFixed(10), TFixed(20), TFixed(10), true},
      {"BW", TFixed(10), TFixed(20), TFixed(20), true},
      {"BW", TFixed(10), TFixed(20), TFixed(21), false},
      {"EN", {}, {}, Variant(TNull{}), true},
      {"EN", {}, {}, TFixed(1), false},
      {"NN", {}, {}, TFixed(1), true},
      {"XX", TFixed(5), {}, TFixed(5), true},
  };
  for (const Case& c : cases) {
    Last("USDRUB_TOM", c.last);
    TVynRecord* alert = Add("probe", {.relation = c.relation, .value = c.value, .limit = c.limit});
    Monitor.CheckAlerts(Moment);
    EXPECT_EQ(alert->AsString("ISACTIVE") == "Y", c.holds)
        << c.relation.toStdString() << " " << VarToText(c.last).toStdString();
    alert->Delete();
  }
}

TEST_F(AlertMonitorTest, NamesTheBoundsOfABetweenAlertInItsReason) {
  Add("band", {.relation = "BW", .value = TFixed(10), .limit = TFixed(100)});
  Last("USDRUB_TOM", TFixed(50));
  EXPECT_THAT(Logged, ElementsAre("\"Last\" between 10 and  100"));
}

TEST_F(AlertMonitorTest, AConditionThatCannotBeCompiledNeverFires) {
  Add("gone", {.field = "NOSUCH", .mode = "1"});
  Add("no value", {.value = Variant(), .mode = "1"});
  Add("no bound", {.relation = "BW", .value = TFixed(1), .mode = "1"});
  Last("USDRUB_TOM", TFixed(500));
  Monitor.CheckAlerts(Moment);
  EXPECT_THAT(Logged, IsEmpty());
  EXPECT_EQ(Alerts->Records().Count(), 3);
}

TEST_F(AlertMonitorTest, AnAlertThatFiresOnlyOnceGoesAndTheRestOfThePassIsChecked) {
  Add("once", {.mode = "1"});
  Add("after", {.value = TFixed(80)});
  Add("other", {.value = TFixed(80), .code = "EURRUB_TOM"});
  Last("USDRUB_TOM", TFixed(101));
  EXPECT_THAT(ValuesOf(Alerts.get(), "NAME"), ElementsAre("after", "other"));
  EXPECT_EQ(Logged.size(), 3u);
}

TEST_F(AlertMonitorTest, ChecksOnlyInsideTheDailyWindowAndFiresAgainOnANewDay) {
  Moment = Today + EncodeTime(9, 0, 0);
  Add("window", {.value = TFixed(80), .start = EncodeTime(10, 0, 0), .stop = EncodeTime(12, 0, 0)});
  Monitor.CheckAlerts(Today + EncodeTime(9, 59, 59));
  EXPECT_THAT(Logged, IsEmpty());
  Monitor.CheckAlerts(Today + EncodeTime(10, 0, 0));
  EXPECT_EQ(Logged.size(), 1u);
  Monitor.CheckAlerts(Today + EncodeTime(12, 0, 1));
  EXPECT_EQ(Active("window"), "N");
  Monitor.CheckAlerts(Today + EncodeTime(11, 0, 0));
  Monitor.CheckAlerts(Today + 1 + EncodeTime(11, 0, 0));
  EXPECT_EQ(Logged.size(), 3u);
}

TEST_F(AlertMonitorTest, TheHoursOfAnAlertTakeInTheWholeSecondOfTheirStartAndOfTheirStop) {
  struct Case {
    TDateTime start, stop, at;
    bool fires;
  };
  const TDateTime lastSecond = EncodeTime(23, 59, 59);
  TVynRecord* alert = Add("window", {.value = TFixed(80)});
  // Each case on a day of its own, on which the alert that holds fires anew.
  TDateTime day = Today;
  for (const auto& [start, stop, at, fires] : std::initializer_list<Case>{
           {EncodeTime(10, 0, 0), EncodeTime(12, 0, 0), EncodeTime(9, 59, 59, 999), false},
           {EncodeTime(10, 0, 0), EncodeTime(12, 0, 0), EncodeTime(10, 0, 0), true},
           {EncodeTime(10, 0, 0), EncodeTime(12, 0, 0), EncodeTime(12, 0, 0, 999), true},
           {EncodeTime(10, 0, 0), EncodeTime(12, 0, 0), EncodeTime(12, 0, 1), false},
           // The hours that a new alert has: the whole day, to its last moment.
           {0, lastSecond, 0, true},
           {0, lastSecond, EncodeTime(23, 59, 59, 500), true},
           {0, lastSecond, EncodeTime(23, 59, 59, 999), true},
       }) {
    day += 1;
    Moment = day + at;
    const std::size_t logged = Logged.size();
    alert->Modify([&] {
      alert->SetDataN("STARTTIME", Variant::Date(start));
      alert->SetDataN("STOPTIME", Variant::Date(stop));
    });
    Monitor.CheckAlerts(Moment);
    EXPECT_EQ(Logged.size() - logged, fires ? 1u : 0u) << FormatDateTime("hh:nn:ss.zzz", at).toStdString();
  }
}

TEST_F(AlertMonitorTest, KeepsAlertsInTheProfileAndLosesOnlyOneWithABadValue) {
  Add("over", {.relation = "BW", .value = TFixed(10), .limit = TFixed(205, 1)});
  Add("null", {.relation = "EN", .value = Variant()});
  Last("USDRUB_TOM", TFixed(15));
  const TXmlNode saved = TXmlNode::Create("Alerts");
  Monitor.SaveAlerts(saved);
  ASSERT_EQ(saved.ChildCount(), 2);
  const TXmlNode first = saved.Children()[0];
  EXPECT_EQ(first.GetAttr("value"), "10");
  EXPECT_EQ(first.GetAttr("limit"), "20.5");
  EXPECT_EQ(first.GetAttr("active"), "1");
  EXPECT_EQ(first.GetAttr("start"), "00:00:00");
  EXPECT_EQ(first.GetAttr("stop"), "23:59:59");
  EXPECT_FALSE(saved.Children()[1].HasAttr("value"));
  EXPECT_FALSE(saved.Children()[1].HasAttr("active"));

  const TXmlNode bad = saved.AppendElement("alert");
  bad.SetAttr("name", "broken");
  bad.SetAttr("board", "DVNQ");
  bad.SetAttr("security", "USDRUB_TOM");
  bad.SetAttr("value", "ten");
  const TXmlNode bare = saved.AppendElement("alert");
  bare.SetAttr("name", "bare");
  bare.SetAttr("board", "DVNQ");
  bare.SetAttr("security", "EURRUB_TOM");
  const TXmlNode unknown = saved.AppendElement("alert");
  unknown.SetAttr("board", "DVNQ");
  unknown.SetAttr("security", "GONE");

  Alerts->Clear();
  const QStringList problems = Monitor.LoadAlerts(saved);
  ASSERT_EQ(problems.size(), 2);
  EXPECT_TRUE(problems[0].contains("broken"));
  EXPECT_TRUE(problems[1].contains("GONE"));
  EXPECT_THAT(ValuesOf(Alerts.get(), "NAME"), ElementsAre("over", "null", "bare"));
  const TVynRecord* over = Alerts.Row("over");
  EXPECT_EQ(over->AsFixed("LIMIT"), TFixed(205, 1));
  EXPECT_EQ(over->AsString("ISACTIVE"), "Y");
  EXPECT_EQ(over->AsDate("FIREDATE"), Today);
  EXPECT_TRUE(over->RowFlags().Has(TVynRecordFlag::rfHighlight));
  const TVynRecord* loaded = Alerts.Row("bare");
  EXPECT_EQ(loaded->AsString("ENABLED"), "N");
  EXPECT_EQ(loaded->AsTime("STOPTIME"), EncodeTime(23, 59, 59));
}

TEST_F(AlertMonitorTest, LosesNothingOfAStoredAlertThatCannotBeRead) {
  const TXmlNode stored = ParseXml(
      R"(<Alerts>)"
      R"(<alert name="first" board="DVNQ" security="USDRUB_TOM" start="09:00:00" field="LAST" relation="GT" value="1"/>)"
      R"(<alert name="early" board="DVNQ" security="USDRUB_TOM" start="7am" field="LAST" relation="GT" value="1"/>)"
      R"(<alert name="late" board="DVNQ" security="USDRUB_TOM" stop="99:99:99"/>)"
      R"(<alert name="fired" board="DVNQ" security="USDRUB_TOM" active="1" last="zzz"/>)"
      R"(<alert name="price" board="DVNQ" security="USDRUB_TOM" relation="BW" value="1" limit="a lot"/>)"
      R"(<alert name="gone" board="DVNQ" security="GBPRUB_TOM"/>)"
      R"(<alert name="comma" board="DVNQ" security="USDRUB_TOM" relation="GT" value="2,5"/>)"
      R"(<alert name="after" board="DVNQ" security="EURRUB_TOM" stop="18:30:00" active="1" last="46019.5"/>)"
      R"(</Alerts>)");

  const QStringList problems = Monitor.LoadAlerts(stored);

  // Each bad alert is named once, with what is wrong in it; those after it still load.
  ASSERT_EQ(problems.size(), 6) << problems.join(u'\n').toStdString();
  for (const auto& [index, name, what] :
       {std::tuple{0, "early", "7am"}, std::tuple{1, "late", "99:99:99"}, std::tuple{2, "fired", "zzz"},
        std::tuple{3, "price", "a lot"}, std::tuple{4, "gone", "GBPRUB_TOM"}}) {
    EXPECT_THAT(problems[index].toStdString(), testing::AllOf(testing::HasSubstr(name), testing::HasSubstr(what)));
  }
  EXPECT_THAT(ValuesOf(Alerts.get(), "NAME"), ElementsAre("first", "after"));
  EXPECT_EQ(Alerts.Row("first")->AsTime("STARTTIME"), EncodeTime(9, 0, 0));
  EXPECT_EQ(Alerts.Row("after")->AsTime("STOPTIME"), EncodeTime(18, 30, 0));
  EXPECT_EQ(Alerts.Row("after")->AsTime("FIRETIME"), EncodeTime(12, 0, 0));

  // The profile gets back every element that could not be read, as it was.
  const TXmlNode saved = TXmlNode::Create("Alerts");
  Monitor.SaveAlerts(saved);
  std::vector<QString> names;
  for (const TXmlNode& alert : saved.Children()) names.push_back(alert.GetAttr("name"));
  EXPECT_THAT(names, ElementsAre("first", "after", "early", "late", "fired", "price", "gone", "comma"));
  for (int index = 2; index < 8; ++index)
    EXPECT_EQ(XmlToText(saved.Children()[index]), XmlToText(stored.Children()[index - 1]));
}

TEST_F(AlertMonitorTest, LeavesOutAStoredAlertWithATextLongerThanItsColumnOrAnUnknownComparison) {
  const QString name(40, u'n');
  const TXmlNode stored = ParseXml(
      QString(R"(<Alerts>)"
              R"(<alert name="%1" board="DVNQ" security="USDRUB_TOM" field="LAST" relation="GT" value="1"/>)"
              R"(<alert name="mode" board="DVNQ" security="USDRUB_TOM" mode="once"/>)"
              R"(<alert name="typo" board="DVNQ" security="USDRUB_TOM" field="LAST" relation="GTE" value="1"/>)"
              R"(<alert name="after" board="DVNQ" security="EURRUB_TOM" field="LAST" relation="GT" value="1"/>)"
              R"(</Alerts>)")
          .arg(name));

  const QStringList problems = Monitor.LoadAlerts(stored);

  EXPECT_THAT(problems, ElementsAre("Alert \"" + name.left(32) + "…\" on DVNQ USDRUB_TOM is left out: \"" +
                                        name.left(32) + "…\" is too long.",
                                    "Alert \"mode\" on DVNQ USDRUB_TOM is left out: \"o…\" is too long.",
                                    "Alert \"typo\" on DVNQ USDRUB_TOM is left out: \"GTE\" is no comparison."));
  EXPECT_THAT(ValuesOf(Alerts.get(), "NAME"), ElementsAre("after"));
}

TEST_F(AlertMonitorTest, TheDialogShowsTheInstrumentItWasOpenedOnOnceItComesIn) {
  const auto dialog = CreateOwned<TdlgAlertEdit>(nullptr);
  dialog->Setup(Monitor, {.SecBoard = "CETS", .SecCode = "GBPRUB_TOM"});
  auto* board = Child<QComboBox>(dialog.Get(), "cbBoard");
  auto* security = Child<QComboBox>(dialog.Get(), "cbSecurity");
  Securities->Insert({"CETS", "GBPRUB_TOM", TFixed(110)});
  dialog->UpdateActions();
  EXPECT_EQ(board->currentText(), "CETS");
  EXPECT_EQ(security->currentText(), "GBPRUB_TOM");

  // The user's pick stands when more come in.
  Press(board, "Down");
  ASSERT_EQ(board->currentText(), "DVNQ");
  Securities->Insert({"CETS", "CHFRUB_TOM", TFixed(104)});
  dialog->UpdateActions();
  EXPECT_EQ(board->currentText(), "DVNQ");
  EXPECT_EQ(security->count(), 2);
}

TEST_F(AlertMonitorTest, EnterInTheDialogGoesToTheBoundLeftEmptyThatOkWaitsFor) {
  const auto dialog = CreateOwned<TdlgAlertEdit>(nullptr);
  dialog->Setup(Monitor, {.SecBoard = "DVNQ", .SecCode = "USDRUB_TOM"});
  ShowActive(dialog.Get());
  auto* relation = Child<QComboBox>(dialog.Get(), "Relation");
  relation->setCurrentIndex(relation->findData(static_cast<int>(prBW)));
  auto* value = Child<TKelmaNumberEdit>(dialog.Get(), "edValue");
  auto* limit = Child<TKelmaNumberEdit>(dialog.Get(), "edLimit");
  Fill(value, "90");
  dialog->UpdateActions();
  ASSERT_FALSE(Child<QPushButton>(dialog.Get(), "Ok")->isEnabled());
  EXPECT_EQ(ShownNote(limit), "");

  Press(value, "Return");

  ASSERT_TRUE(WaitForNote(limit, "Required"));
  EXPECT_TRUE(limit->hasFocus());
  EXPECT_EQ(dialog->ModalResult(), mrNone);
}

TEST_F(AlertMonitorTest, TheDialogsValuesTakeTheNumbersOfTheChosenColumn) {
  // A price has the security's decimals; a count of trades is whole.
  Securities->Records().Find({QString("DVNQ"), QString("USDRUB_TOM")})->SetDecimals(2);
  Securities.Column("NUMTRADES")->SetDisplayLabel("Trades");
  const auto dialog = CreateOwned<TdlgAlertEdit>(nullptr);
  dialog->Setup(Monitor, {.SecBoard = "DVNQ", .SecCode = "USDRUB_TOM"});
  ShowActive(dialog.Get());
  auto* field = Child<QComboBox>(dialog.Get(), "cbField");
  auto* relation = Child<QComboBox>(dialog.Get(), "Relation");
  relation->setCurrentIndex(relation->findData(static_cast<int>(prBW)));
  auto* value = Child<TKelmaNumberEdit>(dialog.Get(), "edValue");
  auto* limit = Child<TKelmaNumberEdit>(dialog.Get(), "edLimit");
  auto* ok = Child<QPushButton>(dialog.Get(), "Ok");
  const auto paste = [](TKelmaNumberEdit* edit, const QString& text) {
    edit->Clear();
    ClipboardCopy(text);
    Press(edit, "Ctrl+V");
  };
  struct Case {
    const char* column;
    const char* pasted;
    bool taken;
  };
  const Case cases[] = {
      {"LAST", "2.55", true},      {"LAST", "-2.5", true},      {"LAST", "2.555", false},
      {"LAST", "1,5", false},      {"NUMTRADES", "25", true},   {"NUMTRADES", "-3", true},
      {"NUMTRADES", "2.5", false}, {"NUMTRADES", "1,5", false}, {"NUMTRADES", "10000", false},
      {"LAST", "123456.25", true},
  };
  for (const auto& [column, pasted, taken] : cases) {
    field->setCurrentIndex(field->findData(column));
    // Each bound in turn, the other one a number that every column takes.
    for (const auto& [edit, other] : {std::pair{value, limit}, std::pair{limit, value}}) {
      paste(other, edit == value ? "100" : "-100");
      paste(edit, pasted);
      dialog->UpdateActions();
      EXPECT_EQ(edit->Valid(), taken) << column << " " << pasted;
      EXPECT_EQ(ok->isEnabled(), taken) << column << " " << pasted;
    }
  }

  field->setCurrentIndex(field->findData("LAST"));
  Fill(value, "2.555");
  EXPECT_EQ(NoteOf(value)->text(), "Value takes at most 2 decimals");
  Fill(value, "2.50");
  Press(value, "Up");
  EXPECT_EQ(value->Text(), "2.51") << "A price steps by the security's last decimal";
  field->setCurrentIndex(field->findData("NUMTRADES"));
  EXPECT_EQ(value->Text(), "2.51") << "The value stays as it was written";

  field->setCurrentIndex(field->findData("LAST"));
  Fill(value, "-2.5");
  Fill(limit, "2.55");
  Click(ok);
  ASSERT_EQ(Alerts->Records().Count(), 1);
  EXPECT_EQ(Alerts->Records().First()->AsFixed("VALUE"), TFixed(-25, 1));
  EXPECT_EQ(Alerts->Records().First()->AsFixed("LIMIT"), TFixed(255, 2));
}

}  // namespace
}  // namespace test
