#include "foundation/utils/Utils.h"
#include "tests/edition/support/EditionTest.h"
#include "ui/controls/actions/BrowseAction.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
using EditionWindow = EditionTest;

QStringList WindowCodes(const TXmlNode& node) {
  QStringList codes;
  for (const TXmlNode& child : node.Children()) {
    if (child.HasAttr("Code")) codes << child.GetAttr("Code");
    codes << WindowCodes(child);
  }
  return codes;
}

TEST_F(EditionWindow, ShipsADesktopOfItsOwnTables) {
  Start();

  const QStringList codes = WindowCodes(LoadXmlFile(MainExecutablePath() + "Layouts/Trading.xml"));

  ASSERT_THAT(codes, SizeIs(Ge(5)));
  for (const QString& code : codes) EXPECT_NO_THROW(Main->BrowseAction(code)) << code.toStdString();
}

}  // namespace
}  // namespace salvent
