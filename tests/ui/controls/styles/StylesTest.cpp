#include <QComboBox>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/grid/Grid.h"
#include "ui/controls/styles/ColorBox.h"
#include "ui/controls/styles/ColorText.h"
#include "ui/controls/styles/KelmaGridStyle.h"
#include "ui/controls/styles/StylesXml.h"

namespace salvent {
namespace {

static_assert(MixColors(0xFFFFFFFF, 0) == 0x7F7F7F7F && CombineColors(0x00FF0000, 0x000000FF, 1, 4) == 0xFF3F00BF);

using Styles = test::WindowTest;

TEST_F(Styles, ReadEveryFormOfColorText) {
  const std::pair<const char*, QRgb> cases[] = {
      {"255", 0xFFFF0000},       {"$00FF0000", 0xFF0000FF}, {"clRed", 0xFFFF0000},
      {"claRed", 0xFFFF0000},    {"Skyblue", 0xFF87CEEB},   {"clSkyBlue", 0xFFA6CAF0},
      {"#123", 0xFF112233},      {"#102030", 0xFF102030},   {"Null", 0},
      {"x80102030", 0x80102030}, {"#80102030", 0x80102030},
  };
  for (const auto& [text, color] : cases) {
    EXPECT_EQ(StringToColor(text), color) << text;
    EXPECT_EQ(StringToColor(ColorToString(color)), color) << text;
  }
  for (const char* text : {"", "#", "#12345G", "reddish", "#123456789"})
    EXPECT_THROW(StringToColor(text), EConvertError);
}

TEST_F(Styles, ReachTheGridFromItsSchemeUnlessTheStylerOwnsThem) {
  TKelmaGridScheme scheme;
  TTavroGrid grid;
  TKelmaGridStyler styler;
  styler.SetScheme(&scheme);
  styler.SetTarget(&grid);
  styler.Styles().Focus.SetValue(kcvBackColor, 0xFF000001);
  scheme.Styles().SetColor(0xFF000002);
  scheme.Styles().Focus.SetValue(kcvBackColor, 0xFF000003);
  EXPECT_EQ(grid.Color(), 0xFF000002);
  EXPECT_EQ(grid.Colors().FocusCellBack, 0xFF000001);

  styler.Styles().Reset();
  EXPECT_EQ(grid.Colors().FocusCellBack, 0xFF000003);
  scheme.Recall();
  EXPECT_EQ(grid.Color(), 0xFFFFFFFF);
  EXPECT_EQ(grid.Colors().FocusCellBack, 0xFF5DA9F2);
}

TEST_F(Styles, StoreOnlyWhatTheUserChanged) {
  TKelmaColorsCollection declared;
  declared.Add({.name = "Up", .back = 0xFF008000});
  declared.Add({.name = "Down", .back = 0xFFFF0000});
  TKelmaGridStyles saved, loaded;
  saved.Items().Borrow(declared);
  loaded.Items().Borrow(declared);
  saved.Items().Find("Down")->SetValue(kcvForeColor, 0xFF010203);
  saved.Title.SetValue(kcvForeColor, 0xFF000080);
  saved.Title.SetValue(kcvBackColor, 0xFF000080);
  QFont font("Sans", 11);
  font.setBold(true);
  saved.SetFont(font);

  const TXmlNode node = TXmlNode::Create("S");
  SaveStyles(node, saved);
  EXPECT_EQ(
      XmlToText(node),
      R"(<S><Font Name="Sans" Size="11" Bold="1"/><Extent><Item Name="Title"><ForeColor>Navy</ForeColor></Item></Extent>)"
      R"(<Items><Item Name="Down"><ForeColor>#FF010203</ForeColor></Item></Items></S>)");

  int changes = 0;
  loaded.Focus.SetValue(kcvBackColor, 0xFF000001);
  loaded.OnChange = [&] { ++changes; };
  LoadStyles(node, loaded);
  loaded.Update(nullptr);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(loaded.Focus.Customized());
  EXPECT_EQ(loaded.Items().Find("Down")->ActualFore(), 0xFF010203);
  EXPECT_EQ(loaded.Items().Find("Down")->ActualBack(), 0xFFFF0000);
  EXPECT_TRUE(loaded.HasFont());
  EXPECT_EQ(loaded.Font().family(), "Sans");
  EXPECT_EQ(loaded.Font().pointSize(), 11);
  EXPECT_TRUE(loaded.Font().bold());
}

TEST_F(Styles, NameEachColourInTheUsersLanguageInHisAlphabeticalOrderButKeepItInFilesByItsOwnName) {
  const ScopedLanguage russian("Russian");
  const auto* box = test::Child<QComboBox>(Open<TfrmColorBox>(nullptr), "ColorBox");
  ASSERT_EQ(box->count(), static_cast<int>(StandardColors().size()));
  for (int row = 0; row < box->count(); ++row) {
    const QString caption = box->itemText(row);
    EXPECT_FALSE(caption.contains(QRegularExpression("[A-Za-z]"))) << caption.toStdString();
    if (row > 0) EXPECT_LT(AnsiCompareText(box->itemText(row - 1), caption), 0) << caption.toStdString();
  }
  EXPECT_EQ(box->itemData(box->findText("Флотский синий")).toUInt(), 0xFF000080);
  EXPECT_EQ(ColorToString(0xFF000080), "Navy");
  EXPECT_EQ(ColorCaption(0xFF010203), "#FF010203");

  Translator().SetLanguage("English");
  EXPECT_EQ(ColorCaption(0xFF000080), "Navy");
}

TEST_F(Styles, StayAsTheyWereAfterADamagedFile) {
  TKelmaGridStyles styles;
  const auto damaged =
      R"(<S><Color>Red</Color><Extent><Item Name="Focus"><BackColor>?</BackColor></Item></Extent></S>)";
  EXPECT_THROW(LoadStyles(ParseXml(damaged), styles), EConvertError);
  EXPECT_FALSE(styles.Customized());
}

}  // namespace
}  // namespace salvent
