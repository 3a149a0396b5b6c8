#include <QScopeGuard>

#include <gmock/gmock.h>

#include "foundation/translation/Translator.h"
#include "platform/FormatSettings.h"
#include "tests/store/support/TestTable.h"
#include "ui/shell/actions/RowNames.h"

namespace salvent {
namespace {

TEST(RowNames, KeepAnAmountsGroupsOnOneLineInTheLanguagesMarks) {
  const TestTable orders("ORDERNO key int64, SECCODE text 12, BUYSELL text 1, QUANTITY int, PRICE fixed",
                         {{5000031, "USDRUB_TOM", "B", 1000, TFixed(924525, 4)}});
  const TFormatSettings before = FormatSettings();
  const auto restore = qScopeGuard([&] { FormatSettings() = before; });
  SetFormatLanguage("ru-RU");
  // The number identifies and goes as it stands; the amounts keep their no-break spaces, which a line never breaks at.
  EXPECT_EQ(NameRow(*orders.Row(5000031)), QStringLiteral("#5000031 USDRUB_TOM B 1\u00A0000 \u00D7 92,4525"));
}

TEST(RowNames, GiveARowsNumberAfterTheLanguagesNumberSign) {
  const TestTable deals("DEALNO key int64, SECCODE text 12", {{81, "USDRUB_TOM"}});
  Translator().SetLanguage("Russian");
  const auto english = qScopeGuard([] { Translator().SetLanguage("English"); });
  EXPECT_EQ(NameRow(*deals.Row(81)), QStringLiteral("\u211681 USDRUB_TOM"));
}

}  // namespace
}  // namespace salvent
