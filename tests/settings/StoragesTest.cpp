#include <gmock/gmock.h>

#include "settings/profile/TEProfile.h"
#include "settings/storage/NamedStorages.h"
#include "settings/storage/ParamsStorage.h"
#include "tests/settings/support/SettingsTest.h"

namespace salvent {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;
using testing::ThrowsMessage;

using Storages = SettingsTest;

TEST_F(Storages, FoldersFollowTheTitleAndTheTestMarker) {
  const auto folder = [&](const char* title, TUserProfileType kind) {
    return TKelmaSettingsManager(title, settings.Folder).GetAppDataFolder(kind).remove(QDir::homePath());
  };
  EXPECT_EQ(folder("Kelma Trade", upfRoaming), "/KELMA/Trade/");
  EXPECT_EQ(folder("Tavro-Trade Demo", upfRoaming), "/KELMA/Trade Demo/");
  EXPECT_EQ(folder("Trade-X", upfRoaming), "/KELMA/Trade/");
  EXPECT_EQ(folder("Trade-X", upfLocal), "/.cache/KELMA/Trade-X/");

  Plant("version.dat", "");
  EXPECT_EQ(folder("Trade", upfRoaming), "/KELMA/Trade (test)/");
  EXPECT_EQ(TKelmaSettingsManager("Trade", settings.Folder).ApplicationTitle(), "Trade (test version)");
}

TEST_F(Storages, AUserIdCannotLeaveTheProfilesFolder) {
  EXPECT_EQ(Settings().UserPath("/base", ".."), "/base/Profiles/__/");
  EXPECT_EQ(Settings().UserPath("/base", "../a:b"), "/base/Profiles/.._a_b/");
}

TEST_F(Storages, EachUserHasOwnLayoutsAndAllShareTheFilters) {
  Settings().SetUserID("ann");
  Settings().Layouts().Find("Morning", true);
  EXPECT_EQ(Settings().Layouts().Find("", true), Settings().Layouts().Find("", true));
  Settings().Filters().Find("ORDERS", "mine", true);

  Settings().SetUserID("bob");
  EXPECT_THAT(Settings().Layouts().Enum(), IsEmpty());

  settings.Restart("ann");
  EXPECT_THAT(Settings().Layouts().Enum(), ElementsAre("Morning"));
  Settings().Layouts().Drop("MORNING");
  Settings().Layouts().Drop("");
  EXPECT_EQ(Settings().Layouts().Document().ChildCount(), 1);
  EXPECT_THAT(Settings().Filters().Enum("ORDERS"), ElementsAre("mine"));
  Settings().Filters().Drop("ORDERS", "mine");
  EXPECT_EQ(Settings().Filters().Document().ChildCount(), 0);
}

TEST_F(Storages, ADamagedOrForeignFileIsKeptAsideAndNeverWrittenOver) {
  for (const QByteArray& content : {QByteArray("<layouts><Layout Name='Morning'>"),
                                    QByteArray("<other><Layout/></other>"), QByteArray("\0\1binary", 8)}) {
    Plant("Profiles/ann/layout.xml", content);
    Settings().SetUserID("ann");
    TKelmaLayouts& layouts = Settings().Layouts();
    const QString file = layouts.FullName();

    EXPECT_EQ(layouts.Document().Name(), "layouts");
    EXPECT_EQ(layouts.Document().ChildCount(), 0);
    layouts.Find("Evening", true);
    Settings().SetUserID({});

    EXPECT_EQ(ReadFile(file + ".damaged"), content);
    EXPECT_TRUE(Stored("Profiles/ann/layout.xml").FindChild("Layout", "Name", "Evening"));
    ASSERT_EQ(prompts.Shown.size(), 1u);
    EXPECT_EQ(prompts.Shown[0].message, "Some of your settings could not be read");
    EXPECT_THAT(prompts.Shown[0].content.toStdString(), HasSubstr('"' + file.toStdString() + '"'));
    EXPECT_THAT(prompts.Shown[0].content.toStdString(), HasSubstr("beside it as \"layout.xml.damaged\""));
    EXPECT_THAT(prompts.Shown[0].report.toStdString(), Not(IsEmpty()));
    if (content.startsWith("<layouts>"))
      EXPECT_THAT(prompts.Shown[0].report.toStdString(), StartsWith("An XML error in line 1: "));
    QFile::remove(file + ".damaged");
    prompts.Shown.clear();
  }

  // An earlier damaged copy stays too.
  Plant("filters.xml", "<filters>");
  Plant("filters.xml.damaged", "earlier");
  Settings().Filters().Document();
  EXPECT_EQ(ReadFile(settings.Folder + "filters.xml.damaged"), "earlier");
  EXPECT_EQ(ReadFile(settings.Folder + "filters.xml.damaged-2"), "<filters>");
}

TEST_F(Storages, AMissingEmptyOrValidFileIsNeverTakenForADamagedOne) {
  const struct {
    const char* kind;
    QByteArray content;
    QStringList names;
  } cases[] = {
      {"missing", {}, {}},
      {"empty", "", {}},
      {"blanks", "\n  \n", {}},
      {"newer, in other letters",
       "<LAYOUTS Version='9'><Extra/><Layout Type='Custom' Name='Morning' Mode='wide'><Future/></Layout></LAYOUTS>",
       {"Morning"}},
      {"with a byte order mark",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layouts><Layout Type='custom' "
       "Name='Morning'/></layouts>",
       {"Morning"}},
      {"in an older code page",
       "<?xml version=\"1.0\" encoding=\"windows-1251\"?><layouts><Layout Type='custom' "
       "Name='\xD3\xF2\xF0\xEE'/></layouts>",
       {QString::fromUtf8("Утро")}},
  };
  for (const auto& [kind, content, names] : cases) {
    const QString file = settings.Folder + "Profiles/ann/layout.xml";
    QFile::remove(file);
    if (!content.isNull()) Plant("Profiles/ann/layout.xml", content);
    Settings().SetUserID("ann");

    EXPECT_EQ(Settings().Layouts().Enum(), names) << kind;
    Settings().SetUserID({});
    EXPECT_THAT(prompts.Shown, IsEmpty()) << kind;
    EXPECT_THAT(QDir(settings.Folder + "Profiles/ann").entryList(QDir::Files), ElementsAre("layout.xml")) << kind;
  }
}

TEST_F(Storages, AFailedSaveIsRetriedWhenTheUserAsks) {
  TKelmaFilters& filters = Settings().Filters();
  filters.Find("T", "f", true);
  QFile::remove(filters.FullName());
  QDir().mkdir(filters.FullName());
  prompts.Answers = {mrRetry, mrRetry};
  prompts.WhileShown = [&] {
    if (prompts.Shown.size() == 2) QDir().rmdir(filters.FullName());
  };

  filters.Save();

  EXPECT_EQ(prompts.Shown.size(), 2u);
  EXPECT_TRUE(Stored("filters.xml").Child("Table"));
}

TEST_F(Storages, TemplatesHaveOneDefaultForEachTable) {
  TKelmaTemplates& templates = Settings().Templates();
  EXPECT_FALSE(templates.Find("Browse", "ORDERS", "wide", false, false));
  EXPECT_EQ(templates.Document().ChildCount(), 0);

  templates.Find("Browse", "ORDERS", "wide", false, true);
  const TXmlNode standard = templates.Find("Browse", "ORDERS", "", false, true);
  EXPECT_EQ(templates.Find("Browse", "ORDERS", "other", true, true), standard);
  EXPECT_THAT(templates.Enum("Browse", "ORDERS"), ElementsAre("Default", "wide"));
  templates.Drop("Browse", "ORDERS", "WIDE");
  EXPECT_THAT(templates.Enum("Browse", "ORDERS"), ElementsAre("Default"));
}

TEST_F(Storages, LayoutNamesakesInOtherLettersAreFoundAndDeletedEachAloneAndTemplateNamesakesAllAtOnce) {
  Plant("Profiles/ann/layout.xml",
        "<layouts><Layout Type='custom' Name='Morning'/><Layout Type='custom' Name='MORNING'/></layouts>");
  Plant("template.xml",
        "<templates><Browse Code='ORDERS'><Template Name='wide'/><Template Name='Narrow'/><Template Name='Wide'/>"
        "</Browse></templates>");
  Settings().SetUserID("ann");
  TKelmaLayouts& layouts = Settings().Layouts();
  TKelmaTemplates& templates = Settings().Templates();

  EXPECT_EQ(layouts.Find("MORNING", false).GetAttr("Name"), "MORNING");
  EXPECT_EQ(layouts.Find("morning", false).GetAttr("Name"), "Morning");
  layouts.Drop("MORNING");
  EXPECT_THAT(layouts.Enum(), ElementsAre("Morning"));
  templates.Drop("Browse", "ORDERS", "WIDE");
  EXPECT_THAT(templates.Enum("Browse", "ORDERS"), ElementsAre("Narrow"));
}

TEST_F(Storages, DesktopsAndTemplatesWithoutANameAreLeftOutOfTheListsAndTheUserIsToldWhichFileHoldsThem) {
  Plant("Profiles/ann/layout.xml",
        "<layouts><Layout Type='session'/><Layout Type='custom' Name=''/><Layout Type='custom'/>"
        "<Layout Type='custom' Name='Morning'/></layouts>");
  Plant("template.xml",
        "<templates><Browse Code='ORDERS'><Template Name='' Default='true'/><Template Name='wide'/></Browse>"
        "</templates>");
  Plant("filters.xml", "<filters><Table Code='ORDERS'><Filter Name=''/></Table></filters>");
  Settings().SetUserID("ann");
  TKelmaLayouts& layouts = Settings().Layouts();
  TKelmaTemplates& templates = Settings().Templates();

  EXPECT_THAT(layouts.Enum(), ElementsAre("Morning"));
  EXPECT_EQ(layouts.Find("", false).GetAttr("Type"), "session");
  EXPECT_THAT(templates.Enum("Browse", "ORDERS"), ElementsAre("wide"));
  ASSERT_EQ(prompts.Shown.size(), 2u);
  for (const auto& [prompt, file] :
       {std::pair{prompts.Shown[0], layouts.FullName()}, {prompts.Shown[1], templates.FullName()}}) {
    EXPECT_EQ(prompt.message, "Some of your settings have no name");
    EXPECT_THAT(prompt.content.toStdString(), HasSubstr('"' + file.toStdString() + '"'));
  }
  // A filter's empty name finds it, as any other name does.
  EXPECT_THAT(Settings().Filters().Enum("ORDERS"), ElementsAre(""));
  EXPECT_TRUE(Settings().Filters().Find("ORDERS", "", false));
  Settings().Filters().Drop("ORDERS", "");
  EXPECT_THAT(Settings().Filters().Enum("ORDERS"), IsEmpty());

  // What the lists leave out stays in the files.
  layouts.Find("Evening", true);
  Settings().SetUserID({});
  EXPECT_EQ(Stored("Profiles/ann/layout.xml").Children("Layout").size(), 5u);
}

TEST_F(Storages, ParameterSetsSurviveARestart) {
  Settings().SetUserID("ann");
  Settings().Storage().Find("ORDER") = {TVynParams{{"QUANTITY", 5}}, ksoAlternativeSecuritySelectionMode};
  Settings().Storage().Find("untouched");

  settings.Restart("ann");

  EXPECT_EQ(Settings().Storage().Count(), 1);
  const TKelmaStorageItem& item = Settings().Storage().Find("order");
  EXPECT_EQ(item.Params.value().Get("QUANTITY"), Variant(5));
  EXPECT_TRUE(item.Options.Has(ksoAlternativeSecuritySelectionMode));
}

TEST_F(Storages, AParameterSetWhoseParametersAreAllDamagedIsNoneAtThisStartAndTheNext) {
  Plant("Profiles/ann/params.xml", R"(<storage><Transaction Name="ORDER"><Params><Param text="5"/></Params>
      </Transaction><Transaction Name="QUOTE" Options="[AlternativeSecuritySelectionMode]"><Params/></Transaction>
      </storage>)");

  for (int start = 0; start < 2; ++start) {
    settings.Restart("ann");
    EXPECT_FALSE(Settings().Storage().Find("ORDER").Params) << start;
    const TKelmaStorageItem& quote = Settings().Storage().Find("QUOTE");
    EXPECT_FALSE(quote.Params) << start;
    EXPECT_TRUE(quote.Options.Has(ksoAlternativeSecuritySelectionMode)) << start;
  }
}

TEST_F(Storages, DataSetsMoveOutOfTheProfileOfTheUserLoggingOn) {
  Plant("Profiles/bob/profile.xml", "<profile><ValueSets><Set Id='Secs'/></ValueSets></profile>");
  Settings().Datasets();
  Settings().SetUserID("ann");
  // With no sets to move, a logon writes no file of them.
  EXPECT_TRUE(Settings().Datasets().Document());
  EXPECT_FALSE(QFileInfo::exists(settings.Folder + "Profiles/ann/datasets.xml"));
  Settings().SetUserID("bob");
  Settings().Save();

  EXPECT_FALSE(Stored("Profiles/ann/datasets.xml").Child("Set"));
  EXPECT_TRUE(Stored("Profiles/bob/datasets.xml").Child("Set"));
  EXPECT_FALSE(Stored("Profiles/bob/profile.xml").Child("ValueSets"));
}

}  // namespace
}  // namespace salvent
