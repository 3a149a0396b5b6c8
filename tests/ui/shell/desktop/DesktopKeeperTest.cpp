#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gmock/gmock.h>

#include "foundation/translation/Translator.h"
#include "platform/CommandLine.h"
#include "platform/Streams.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/storage/NamedStorages.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/support/Sandbox.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/controls/styles/KelmaScheme.h"
#include "ui/desktop/manager/Boards.h"
#include "ui/shell/desktop/DesktopKeeper.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
/// A desktop whose boards are shown without a session, as those of the session's market are.
class Desktop : public ShellTest {
protected:
  TDesktopKeeper& Keeper() {
    if (!Main) Start();
    Main->MDIManager().OnGetBoardVisible = [](TVynMarketType) { return true; };
    return Main->Module<TDesktopKeeper>();
  }
};

QStringList SheetNames(TfmBaseMain& main) {
  QStringList names;
  const TQRABoard& board = *main.MDIManager().Board(0);
  for (int index = 1; index < board.Count(); ++index) names << board.Layer(index)->Caption();
  return names;
}

QString WriteFile(const QByteArray& content, QString name = {}) {
  if (name.isEmpty()) name = QString::fromStdString(NewFolder()) + "/desktop.xml";
  QFile file(name);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  return name;
}

TEST_F(Desktop, ComesBackFromAFileWithItsSheetsAndColour) {
  TDesktopKeeper& keeper = Keeper();
  Main->MDIManager().Board(0)->Append("Dollars", -1, {});
  Main->SetDesktopColor(Qt::white);
  const QString file = QString::fromStdString(NewFolder()) + "/saved.xml";
  keeper.SaveLayoutToFile(file);

  keeper.LoadDefaultLayout();
  Main->SetDesktopColor(Qt::gray);
  ASSERT_THAT(SheetNames(*Main), Not(Contains("Dollars")));

  EXPECT_TRUE(keeper.SecureLoadLayout(TDesktopKeeper::LoadXMLDocumentElement(file)));
  EXPECT_THAT(SheetNames(*Main), Contains("Dollars"));
  EXPECT_EQ(Main->MDIManager().GetColor(), QColor(Qt::white));
}

TEST_F(Desktop, RefusesWhatIsNoLayoutAndKeepsTheDesktopThatWasThere) {
  TDesktopKeeper& keeper = Keeper();
  Main->MDIManager().Board(0)->Append("Dollars", -1, {});

  for (const QByteArray& content : {QByteArray("<Desktop/>"), QByteArray("<Layout><Desktop>"), QByteArray()}) {
    EXPECT_FALSE(keeper.SecureLoadLayout(TDesktopKeeper::LoadXMLDocumentElement(WriteFile(content))));
    EXPECT_EQ(Modals.LastText(),
              "Invalid desktop file format\nYour desktop is left as it was. Choose another desktop or file to load.")
        << content.toStdString();
    EXPECT_THAT(SheetNames(*Main), Contains("Dollars"));
  }
}

TEST_F(Desktop, ComesBackAsTheUserLeftItWhenTheFileOfTheCommandLineIsDamaged) {
  TDesktopKeeper& keeper = Keeper();
  Main->MDIManager().Board(0)->Append("Dollars", -1, {});
  keeper.SaveSessionLayout();
  keeper.LoadDefaultLayout();
  const QString file = WriteFile("<Layout><Board><Sheets><Sheet Name=");
  SetCommandLine({"-layout", file});
  const auto restore = qScopeGuard([] { SetCommandLine({}); });

  keeper.LoadSessionLayout(false);

  // The file came from a shortcut that the user may not know of: the message tells him which one it was.
  EXPECT_EQ(Modals.LastText(), "Invalid desktop file format\nThe file “" + file +
                                   "” could not be loaded. Your desktop is left as it was. Choose another desktop or "
                                   "file to load.");
  EXPECT_THAT(SheetNames(*Main), Contains("Dollars"));

  // The name stands whole in Russian too, without a blank after the dot of its extension.
  const ScopedLanguage russian("Russian");
  keeper.LoadSessionLayout(false);
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr(("Файл «" + file + "» не загружен.").toStdString()));
}

TEST_F(Desktop, RefusesAFileWithoutItsDesktopPartAndBringsBackTheUsersDesktop) {
  TDesktopKeeper& keeper = Keeper();
  Main->MDIManager().Board(0)->Append("Dollars", -1, {});
  keeper.SaveSessionLayout();
  keeper.LoadDefaultLayout();
  // The sheet of a module, as the terminal carries for its request-for-stream session, is no desktop of its own.
  const QString file =
      WriteFile(R"(<Layout><Board><Sheets><Sheet Name="RFS" ID="{76F87EEA-7A8C-4B87-A9AC-F94727107EA2}">)"
                R"(<Table Code="Alerts"><Position x="0" y="0" w="300" h="200"/></Table>)"
                "</Sheet></Sheets></Board></Layout>");
  SetCommandLine({"-layout", file});
  const auto restore = qScopeGuard([] { SetCommandLine({}); });
  const QString refusal =
      "Invalid desktop file format\nThe file “" + file +
      "” could not be loaded. Your desktop is left as it was. Choose another desktop or file to load.";

  keeper.LoadSessionLayout(false);

  EXPECT_EQ(Modals.LastText(), refusal);
  EXPECT_THAT(SheetNames(*Main), AllOf(Contains("Dollars"), Not(Contains("RFS"))));

  // Imported, it leaves the desktop as it was.
  Modals.Clear();
  EXPECT_FALSE(keeper.SecureLoadLayoutFile(file));
  EXPECT_EQ(Modals.LastText(), refusal);
  EXPECT_THAT(SheetNames(*Main), AllOf(Contains("Dollars"), Not(Contains("RFS"))));
}

TEST_F(Desktop, IsEmptyForALayoutWithoutItsDesktopPart) {
  TDesktopKeeper& keeper = Keeper();

  EXPECT_TRUE(keeper.SecureLoadLayout(TDesktopKeeper::LoadXMLDocumentElement(
      WriteFile(R"(<layout><Board><Sheets><Sheet Name="Dollars"/></Sheets></Board></layout>)"))));

  EXPECT_THAT(SheetNames(*Main), Not(Contains("Dollars")));
}

TEST_F(Desktop, NamesTheWindowsItCannotOpenAndKeepsThemInTheFile) {
  TDesktopKeeper& keeper = Keeper();
  const QByteArray unknown = R"(<Gadget Code="G1"><Position x="10" y="20"/></Gadget>)";
  const QByteArray uncoded = R"(<Table Code="NO_SUCH_ACTION"><Position x="30" y="40"/></Table>)";
  const QString file = WriteFile("<Layout><Desktop/><Board><Sheets><Sheet Name=\"Dollars\">" + unknown + uncoded +
                                 "</Sheet></Sheets><TopOne><Ticker/></TopOne></Board></Layout>");

  ASSERT_TRUE(keeper.SecureLoadLayout(TDesktopKeeper::LoadXMLDocumentElement(file)));

  EXPECT_EQ(Modals.LastText().toStdString(),
            "Some windows of this desktop could not be opened\nThis terminal does not know them, or you may not open "
            "them: Ticker, Gadget “G1”, Table “NO_SUCH_ACTION”. They are kept in the desktop and saved with it.");
  EXPECT_THAT(SheetNames(*Main), Contains("Dollars"));
  keeper.SaveLayoutToFile(file);
  const QByteArray saved = ReadFile(file);
  EXPECT_TRUE(saved.contains("Gadget Code=\"G1\"") && saved.contains("<Ticker")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("Table Code=\"NO_SUCH_ACTION\"")) << saved.toStdString();

  Modals.Clear();
  ASSERT_TRUE(keeper.SecureLoadLayout(TDesktopKeeper::LoadXMLDocumentElement(file)));
  EXPECT_TRUE(Modals.LastText().contains("Gadget “G1”"));
}

TEST_F(Desktop, LosesNothingOfADamagedDesktopAndNamesEachWindowLeftOutByItsCaption) {
  TDesktopKeeper& keeper = Keeper();
  const QString file = WriteFile(
      "<Layout><Desktop><DesktopColor>zz</DesktopColor></Desktop><Board><Sheets><Sheet Name=\"Dollars\">"
      R"(<Table Code="Alerts"><Position x="zz" y="1e99" w="-" h=""/></Table><Table Code="Messages"/><Gadget Code="G1"/>)"
      "</Sheet></Sheets></Board></Layout>");

  ASSERT_TRUE(keeper.SecureLoadLayoutFile(file));

  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), Not(HasSubstr("convert")));
  // No word of the colour, which is only left as it was; each window left out is named once, by the caption of its
  // command where the terminal has one, in the one message, which names the file.
  EXPECT_EQ(Modals.Texts().size(), 1);
  EXPECT_THAT(Modals.LastText().toStdString(),
              AllOf(StartsWith(QString("Some windows of the desktop “%1” could not be opened").arg(file).toStdString()),
                    HasSubstr("you may not open them: “Alert\u00A0Manager”, Table “Messages”, Gadget “G1”.")));
  EXPECT_THAT(SheetNames(*Main), Contains("Dollars"));
  keeper.SaveLayoutToFile(file);
  const QByteArray saved = ReadFile(file);
  for (const char* kept : {"Table Code=\"Alerts\"", "Table Code=\"Messages\"", "Gadget Code=\"G1\""})
    EXPECT_TRUE(saved.contains(kept)) << saved.toStdString();
}

TEST_F(Desktop, BringsBackTheStyleSchemesThatTheUserChanged) {
  TDesktopKeeper& keeper = Keeper();
  ASSERT_FALSE(Main->Schemes().empty());
  TKelmaStyles& styles = Main->Schemes().front().Scheme->Styles();
  styles.SetColor(qRgb(0x12, 0x34, 0x56));
  const QString file = QString::fromStdString(NewFolder()) + "/saved.xml";
  keeper.SaveLayoutToFile(file);

  // Each logon brings the desktop back and saves it again: the scheme must come through both.
  for (int logon = 0; logon < 2; ++logon) {
    styles.SetColor(qRgb(0, 0, 0xFF));
    ASSERT_TRUE(keeper.SecureLoadLayout(TDesktopKeeper::LoadXMLDocumentElement(file)));
    EXPECT_EQ(styles.Color(), qRgb(0x12, 0x34, 0x56)) << logon;
    keeper.SaveLayoutToFile(file);
  }
}

TEST_F(Desktop, KeepsASchemeWhoseStoredColourIsDamagedAndLoadsTheRest) {
  TDesktopKeeper& keeper = Keeper();
  const QString file = WriteFile(R"(<Layout><Desktop><Scheme Name="Browse"><Color>zz</Color></Scheme></Desktop>)"
                                 R"(<Board><Sheets><Sheet Name="Dollars"/></Sheets></Board></Layout>)");

  EXPECT_TRUE(keeper.SecureLoadLayout(TDesktopKeeper::LoadXMLDocumentElement(file)));

  EXPECT_THAT(Modals.Texts(), IsEmpty());
  EXPECT_THAT(SheetNames(*Main), Contains("Dollars"));
}

TEST_F(Desktop, StartsANewUserOnTheLayoutOfTheRoleOrOfTheRoleWhoseRightsItHasOrElseOnTheOnlyOther) {
  const QString program = QString::fromStdString(NewFolder()) + '/';
  ASSERT_TRUE(QDir(program).mkdir("Layouts"));
  const auto supply = [&](const QString& file, const QString& sheet) {
    WriteFile(
        QString(R"(<Layout><Desktop/><Board><Sheets><Sheet Name="%1"/></Sheets></Board></Layout>)").arg(sheet).toUtf8(),
        program + "Layouts/" + file);
  };
  supply("trader.xml", "Dealing");
  supply("ClearAdmin.xml", "Clearing");
  supply("Everyone.xml", "Market");

  // A risk administrator has the rights of a clearing administrator, and so his desk.
  for (const auto& [role, sheet] : {std::pair{"Trader", "Dealing"},
                                    {"FirmManager", "Market"},
                                    {"ClearAdmin", "Clearing"},
                                    {"RiskAdmin", "Clearing"}}) {
    Main = TOwned<TfmBaseMain>();
    TestSettings.Restart({}, program);
    AccessManager().SetupUserRole(0, 0, role);

    Keeper().LoadSessionLayout(true);

    EXPECT_THAT(SheetNames(*Main), ElementsAre(sheet)) << role;
  }
}

TEST_F(Desktop, IsKeptUnderANameAndLoadedAgainFromTheDesktopsDialog) {
  LogOn();
  TDesktopKeeper& keeper = Keeper();
  Main->MDIManager().Board(0)->Append("Dollars", -1, {});
  Modals.Drive([](TForm& form) {
    Fill(&form, "Preset", "Morning");
    Click(&form, "btnAppend");
  });
  ASSERT_TRUE(Action("DesktopSave").Execute());
  ASSERT_THAT(Settings().Layouts().Enum(), ElementsAre("Morning"));

  keeper.LoadDefaultLayout();
  Modals.Drive([](TForm& form) { Click(&form, "btnSelect"); });
  ASSERT_TRUE(Action("DesktopLoad").Execute());
  EXPECT_THAT(SheetNames(*Main), Contains("Dollars"));
}

}  // namespace
}  // namespace salvent
