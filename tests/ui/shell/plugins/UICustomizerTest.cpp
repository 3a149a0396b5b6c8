#include <QFile>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/model/KelmaMessage.h"
#include "foundation/translation/Translator.h"
#include "platform/Format.h"
#include "settings/access/AccessManager.h"
#include "tests/store/support/TestTable.h"
#include "tests/support/Sandbox.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/shell/plugins/UICustomizer.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

class Customizer : public ShellTest {
protected:
  ~Customizer() override { TUICustomizer::DescriptionPath = fFormerPath; }
  void TearDown() override {
    if (Main) TUICustomizer::Reset(*Main);
    ShellTest::TearDown();
  }

  /// Logs on, then has the role's section read from `sections`.
  void Describe(const QString& sections) {
    if (!Main) LogOn();
    QFile file(fPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("<CustomizeUI><Role Id='Other'><Const Section='Consts' Ident='Other' Text='x'/></Role>" + sections +
                "</CustomizeUI>")
                   .toUtf8());
    TUICustomizer::DescriptionPath = fPath;
  }
  QString Role() const { return AccessManager().UserRoleSafe(); }
  bool Customize() { return TUICustomizer::Customize(*Main, store, Main->UlmarManager().Market()); }

  TVynStore store{"Test"};
  TestTable rates{store, "RATES", "CODE key, NAME char 5", {{"EUR", "Euro"}, {"USD", "Usd"}}};
  TestTable extra{store, "EXTRA", "CODE key"};

private:
  QString fFormerPath = TUICustomizer::DescriptionPath;
  QString fPath = QString::fromStdString((NewFolder() / "CustomizeUI.xml").string());
};

TEST_F(Customizer, AppliesTheRolesSectionOnceAndPutsActionsAndTextsBack) {
  LogOn();
  ASSERT_EQ(TUICustomizer::UserRole(), Role()) << "the logon looked for the role's section, and found none";
  Describe(QString("<Role Id='%1'><Action Name='secs' Caption='Instruments' HiddenFields='+LOTSIZE,FACEVALUE'/>"
                   "<Action Name='Secs' Hint='$Greeting'/>"
                   "<Const Section='CustomizeUI.xml' Ident='Greeting' Text='Hello'/>"
                   "<Const Section='Consts' Ident='Empty' Text='$Missing'/></Role>")
               .arg(Role()));
  TVynBrowseAction& secs = Main->BrowseAction("Secs");
  const QString caption = secs.text();
  const QStringList hidden = secs.HiddenFields;
  secs.SetHint("Every instrument");
  EXPECT_FALSE(Customize()) << "a role is applied once";

  TUICustomizer::Reset(*Main);
  ASSERT_TRUE(Customize());
  EXPECT_EQ(secs.text(), "Instruments");
  EXPECT_EQ(secs.Hint(), "") << "the texts are applied after the actions";
  EXPECT_EQ(secs.HiddenFields, hidden + QStringList({"LOTSIZE", "FACEVALUE"}));
  EXPECT_EQ(Translator().Translate("CustomizeUI.xml", "Greeting", {}), "Hello");
  EXPECT_FALSE(Translator().Contains("Consts", "Empty")) << "an empty text changes nothing";
  secs.setText("Mine");
  EXPECT_FALSE(Customize());
  EXPECT_EQ(secs.text(), "Mine");

  LogOff();
  EXPECT_EQ(TUICustomizer::UserRole(), "");
  EXPECT_EQ(secs.text(), caption) << "the state before the first change";
  EXPECT_EQ(secs.Hint(), "Every instrument");
  EXPECT_EQ(secs.HiddenFields, hidden);
  EXPECT_FALSE(Translator().Contains("CustomizeUI.xml", "Greeting"));
}

TEST_F(Customizer, RenamesTheEnginesObjectsAndReshapesStoreTables) {
  LogOn();
  TKelmaIface& iface = *Main->UlmarManager().Market();
  TKelmaMessage& table = *iface.Tables[0];
  TKelmaField& field = *table.Output[0];
  field.Description = "old";
  table.Description = "old";
  Describe(
      Format("<Role Id='%s'><IfaceTable Name='%s' Caption='Table'><Field Name='%s' Caption='$Unknown'/>"
             "<Field Name='NoSuchField' Caption='x'/></IfaceTable><IfaceTable Name='NoSuchTable' Caption='x'/>"
             "<VynTable Name='RATES' Caption='Rates'><Column Name='NAME' Caption='Name' Visible='0'/>"
             "<Row KeyColumn='CODE' KeyValue='USD'><Data Column='NAME' Value='US dollar'/></Row>"
             "<Row KeyColumn='CODE' KeyValue='usd'><Data Column='NAME' Value='x'/></Row></VynTable>"
             "<VynTable Name='EXTRA'><AddColumn Name='RANK' Type='int32' ZeroEmpty='1' Caption='Rank'/>"
             "<AddColumn Name='SHORT' Type='Int16'/><AddColumn Name='LABEL' Type='STRING' Size='12'/>"
             "</VynTable></Role>",
             Role(), table.Name, field.Name));
  const QString fieldCaption = field.Caption;
  TUICustomizer::Reset(*Main);
  ASSERT_TRUE(Customize());

  EXPECT_EQ(table.Caption, "Table");
  EXPECT_EQ(table.Description, "") << "a caption without a hint";
  EXPECT_EQ(field.Caption, fieldCaption) << "an unknown text leaves the caption";
  EXPECT_EQ(field.Description, "");
  EXPECT_EQ(rates->Caption(), "Rates");
  EXPECT_EQ(rates.Column("NAME")->DisplayLabel(), "Name");
  EXPECT_FALSE(rates.Column("NAME")->Visible());
  EXPECT_EQ(rates.Get("USD", "NAME"), "US do") << "cut to the column's length";
  EXPECT_EQ(rates.Get("EUR", "NAME"), "Euro");
  const TVynColumn* rank = extra->Columns().Find("RANK");
  ASSERT_TRUE(rank);
  EXPECT_EQ(rank->DataType(), dtInteger);
  EXPECT_TRUE(rank->Attributes().Has(caZeroEmpty));
  EXPECT_EQ(rank->DisplayLabel(), "Rank");
  EXPECT_FALSE(extra->Columns().Find("SHORT")) << "an unknown type";
  ASSERT_TRUE(extra->Columns().Find("LABEL")) << "the elements after a bad one still count";
  EXPECT_EQ(extra->Columns().Find("LABEL")->Length(), 12);
}

TEST_F(Customizer, ReportsAFaultyDescriptionAndKeepsWhatWasApplied) {
  const struct {
    const char* section;
    const char* message;
  } cases[] = {
      {"<Action Name='StandardToolbar' Caption='x'/>", "is not an action"},
      {"<VynTable Name='RATES'><Row KeyColumn='CODE' KeyValue='EUR'><Data Column='NAME'/></Row></VynTable>", "Value"},
      {"<Action Name='Secs' Caption='Instruments'/><Const Section='Consts' Text='x'/>", "Ident"},
  };
  LogOn();
  for (const auto& [section, message] : cases) {
    Describe(QString("<Role Id='%1'>%2</Role>").arg(Role(), section));
    TUICustomizer::Reset(*Main);
    try {
      Customize();
      ADD_FAILURE() << section;
    } catch (const Exception& error) {
      EXPECT_THAT(error.Message().toStdString(), AllOf(HasSubstr(message), EndsWith(" [CustomizeUI]"))) << section;
    }
    EXPECT_EQ(TUICustomizer::UserRole(), Role()) << "the role stays recorded";
  }
  EXPECT_EQ(Main->BrowseAction("Secs").text(), "Instruments") << "what was applied before the fault stays";
  EXPECT_EQ(rates.Get("EUR", "NAME"), "Euro");
  EXPECT_EQ(rates.Row("EUR")->RowState(), rsRegular) << "the row was posted";
}

}  // namespace
}  // namespace salvent
