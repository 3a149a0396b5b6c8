#include <QScopeGuard>

#include <gmock/gmock.h>

#include "foundation/translation/Translator.h"
#include "platform/FormatSettings.h"
#include "tests/foundation/support/ScopedLanguage.h"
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
  const ScopedLanguage russian("Russian");
  EXPECT_EQ(NameRow(*deals.Row(81)), QStringLiteral("\u2116\u00A081 USDRUB_TOM"));
}

TEST(RowNames, LeaveOutTheNumberThatThePromptNamesAfterEitherSign) {
  const QString russian = QStringLiteral("\u2116\u00A0102078 USDRUB_TOM");
  const struct {
    QString name, prompt, left;
  } cases[] = {
      {russian, QStringLiteral("снять заявку \u2116102078"), "USDRUB_TOM"},
      {russian, QStringLiteral("снять заявку \u2116 102078"), "USDRUB_TOM"},
      {russian, QStringLiteral("снять заявку \u2116\u00A0102078?"), "USDRUB_TOM"},
      {russian, "withdraw order #102078", "USDRUB_TOM"},
      {"#102078 USDRUB_TOM", QStringLiteral("снять заявку \u2116\u00A0102078"), "USDRUB_TOM"},
      // Another number, or one that only begins with the row's, leaves the name whole.
      {russian, QStringLiteral("снять заявку \u2116\u00A01020789"), russian},
      {russian, "withdraw order #12", russian},
      {russian, "withdraw 102078", russian},
      {"NRTH001 (North Bank)", "#NRTH001", "NRTH001 (North Bank)"},
  };
  for (const auto& [name, prompt, left] : cases)
    EXPECT_EQ(WithoutNumberNamedIn(name, prompt), left) << prompt.toStdString();
}

TEST(RowNames, AreLeftOutWhereThePromptNamesTheCodeAsAWordOfItsOwn) {
  const struct {
    QString name, prompt;
    bool named;
  } cases[] = {
      {"TRADER (Practice trader)", R"(suspend "Practice trader" (TRADER) user)", true},
      {"HRBR00200000 (Harbour Brokers)", QStringLiteral("заблокировать фирму «Harbour Brokers» HRBR00200000"), true},
      {"TRADER (Practice trader)", "withdraw all user RFS quotes", false},
      // A code that only begins a word of the prompt, or a numbered row, is no code named.
      {"TRADER (Practice trader)", "suspend TRADERS", false},
      {"#102078 USDRUB_TOM", "withdraw order #102078 USDRUB_TOM", false},
      {"", "suspend", false},
  };
  for (const auto& [name, prompt, named] : cases) EXPECT_EQ(CodeNamedIn(name, prompt), named) << prompt.toStdString();
}

}  // namespace
}  // namespace salvent
