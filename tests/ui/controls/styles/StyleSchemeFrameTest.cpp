#include <gmock/gmock.h>

#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/styles/KelmaGridStyle.h"
#include "ui/controls/styles/StyleSchemeFrame.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

QStringList ItemTexts(const TfrStyleScheme& frame) {
  QStringList texts;
  for (int row = 0; row < frame.lbItems->count(); ++row) texts << frame.lbItems->item(row)->text();
  return texts;
}

class StyleScheme : public WindowTest {
protected:
  StyleScheme() {
    scheme.setObjectName("BrowseScheme");
    scheme.SetCaption("Tables");
    entry.setObjectName("EntryScheme");
    entry.SetCaption("Dialogs");
    entry.Styles().Items().Add({.name = "Buy", .caption = "Buy/Unsuspend", .back = 0xFFD3F1D3});
  }

  void Choose(const QString& item) {
    frame->lbItems->setCurrentItem(frame->lbItems->findItems(item, Qt::MatchExactly).value(0));
    Settle();
  }

  TKelmaGridScheme scheme;
  TKelmaSimpleScheme entry;
  TfrStyleScheme* frame = Open<TfrStyleScheme>(nullptr);
};

TEST_F(StyleScheme, EditsCopiesOfSeveralSchemesThatOneSaveWritesBack) {
  frame->Init(scheme, scheme.Styles(), false);
  EXPECT_THAT(ItemTexts(*frame),
              ElementsAre("Tables", "Column titles", "Banded rows", "Focused cell", "Current and marked rows"));
  EXPECT_FALSE(frame->cbColor->isVisible()) << "a scheme owns all its values";
  frame->clColor->SetSelected(0xFF000080);
  Choose("Focused cell");
  frame->clBackColor->SetSelected(0xFFFF0000);

  frame->Init(entry, entry.Styles(), false);
  EXPECT_THAT(ItemTexts(*frame), ElementsAre("Buy/Unsuspend"));
  Click(frame->BackColor);
  EXPECT_FALSE(frame->clBackColor->isEnabled());
  EXPECT_EQ(scheme.Styles().Color(), 0xFFFFFFFF) << "nothing is written before Save";

  frame->Init(scheme, scheme.Styles(), false);
  EXPECT_EQ(frame->clColor->Selected(), 0xFF000080) << "the edits of a scheme shown before stay";
  frame->Save();
  EXPECT_TRUE(frame->Modified());
  EXPECT_EQ(scheme.Styles().Color(), 0xFF000080);
  EXPECT_EQ(scheme.Styles().Focus.ActualBack(), 0xFFFF0000);
  EXPECT_TRUE(scheme.Modified);
  EXPECT_FALSE(entry.Styles().Items().Find("Buy")->HasBackColor());

  frame->clColor->SetSelected(0xFF008000);
  frame->Init(scheme, scheme.Styles(), true);
  EXPECT_EQ(frame->clColor->Selected(), 0xFF000080) << "a reset drops the edits";
}

TEST_F(StyleScheme, SavesNothingWithoutEdits) {
  frame->Init(scheme, scheme.Styles(), false);
  Choose("Focused cell");
  frame->Save();
  EXPECT_FALSE(frame->Modified());
  EXPECT_FALSE(scheme.Modified);
}

TEST_F(StyleScheme, LetsAWindowTakeWhatItDoesNotOwnFromItsScheme) {
  TKelmaGridStyler styler;
  styler.SetScheme(&scheme);
  styler.Styles().SetColor(0xFF123456);
  styler.Styles().Title.SetValue(kcvForeColor, 0xFF000001);
  int previews = 0;
  frame->OnChange = [&] { ++previews; };
  frame->Init(scheme, styler.Styles(), false);
  ASSERT_TRUE(frame->cbColor->isVisible());
  EXPECT_TRUE(frame->cbColor->isChecked());

  Click(frame->cbColor);
  EXPECT_FALSE(frame->clColor->isEnabled());
  EXPECT_EQ(frame->GetStyles()->Color(), 0xFFFFFFFF) << "the copy takes the scheme's colour again";
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(styler.Styles().Color(), 0xFF123456);

  Choose("Column titles");
  EXPECT_FALSE(frame->BackColor->isEnabled()) << "titles take only a text colour";
  EXPECT_FALSE(frame->clBackColor->isEnabled());
  EXPECT_TRUE(frame->ForeColor->isChecked());
  Choose("Banded rows");
  EXPECT_FALSE(frame->ForeColor->isEnabled());
  EXPECT_FALSE(frame->clForeColor->isEnabled());

  frame->Save();
  EXPECT_FALSE(styler.Styles().HasColor());
  EXPECT_EQ(styler.Styles().Color(), 0xFFFFFFFF);
}

}  // namespace
}  // namespace salvent
