#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/platform/support/Values.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/TransElemCondPriceFrame.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"
#include "ui/transactions/frames/TransElemPriceOptionFrames.h"
#include "ui/transactions/frames/TransElemQtyFrame.h"
#include "ui/transactions/frames/TransElemSwapFrames.h"
#include "ui/transactions/frames/TransElemTimeFrames.h"

namespace test {
namespace {

using namespace salvent;

struct OptionFrames : FrameTest {};

TEST_F(OptionFrames, SendALifeTimeInSeconds) {
  auto* frame = OpenFrame<TfrmTransElemLifeTime>({{"LIFETIME", 5400}});
  EXPECT_EQ(Child<QTimeEdit>(frame, "dtTime")->time(), QTime(1, 30));
  EXPECT_EQ(Gathered(Host).Get("LIFETIME"), Variant(5400));
  Host->RestoreParams({{"LIFETIME", 0}});
  EXPECT_FALSE(Gathered(Host).Find("LIFETIME"));
  // A lifetime that no time of day can show, as saved parameters may hold, goes no further round the clock.
  Host->RestoreParams({{"LIFETIME", 90'000}});
  EXPECT_EQ(Gathered(Host).Get("LIFETIME"), Variant(86'399));
  Host->RestoreParams({{"LIFETIME", -60}});
  EXPECT_FALSE(Gathered(Host).Find("LIFETIME"));
}

TEST_F(OptionFrames, NameTheLifetimeInTheNoteOfATimeThatIsNoneInEachLanguage) {
  const std::pair<const char*, const char*> cases[] = {{"English", "Lifetime takes a time such as 14:40:00"},
                                                       {"Russian", "Время жизни: допустимо время вида 14:40:00"}};
  for (const auto& [language, note] : cases) {
    SCOPED_TRACE(language);
    const ScopedLanguage chosen(language);
    auto* frame = OpenFrame<TfrmTransElemLifeTime>();
    auto* edit = Child<QTimeEdit>(frame, "dtTime");
    Press(edit, "Ctrl+A");
    Type(edit, "9:75");
    Press(edit, "Return");
    EXPECT_TRUE(WaitForNote(edit, QString::fromUtf8(note)));
    EXPECT_TRUE(edit->hasFocus());
    Host->Close();
  }
}

TEST_F(OptionFrames, SendTheLongestReferenceTypedWithBlanksAroundItWithoutThem) {
  auto* frame = OpenFrame<TfrmTransElemBrokerRef>();
  Type(Child<QWidget>(frame, "edRef"), " ABCDEFGHIJKLMNOPQRST ");
  EXPECT_EQ(Gathered(Host).Get("BROKERREF"), Variant("ABCDEFGHIJKLMNOPQRST"));
  Fill(frame, "edRef", " ");
  EXPECT_FALSE(Gathered(Host).Find("BROKERREF"));
}

TEST_F(OptionFrames, WriteAndReadADateAsTheTablesDoAndNameItsCalendarInTheChosenLanguage) {
  const TScopedLocale americanSystem("en_US");
  SetFormatLanguage("ru-RU");
  auto* frame = OpenFrame<TfrmTransElemDate>();
  auto* edit = Child<QDateEdit>(frame, "dtDate");
  edit->setDate(QDate(2024, 3, 5));
  EXPECT_EQ(edit->text(), "05.03.2024");
  // Typed in the language's order, whatever the computer's: the day comes first.
  Click(frame, "Check");
  edit->setFocus();
  edit->setSelectedSection(QDateTimeEdit::DaySection);
  Type(edit, "31122026");
  EXPECT_EQ(edit->date(), QDate(2026, 12, 31)) << edit->text().toStdString();
  // A date that is none holds the dialog back once the box is left, where it would have gone with the date before.
  Press(edit, "Ctrl+A");
  Type(edit, "31.02.2027");
  Child(frame, "Check")->setFocus();
  EXPECT_EQ(FindRefusedBox(Host), edit);
  EXPECT_EQ(edit->date(), QDate(2026, 12, 31));
  EXPECT_FALSE(Host->InputAccepted());
  EXPECT_EQ(edit->calendarWidget()->locale().language(), QLocale::Russian);
  EXPECT_EQ(edit->calendarWidget()->firstDayOfWeek(), QLocale::system().firstDayOfWeek());
}

TEST_F(OptionFrames, ActivateAnOrderOnlyWhereTheBoardAllows) {
  auto* frame = OpenFrame<TfrmTransElemActivationTime>({{"ACTIVATIONTIME", Variant::Date(EncodeTime(12, 30, 0))}});
  ChooseSecurity(Host);
  // The order book takes no orders that wait for their time.
  EXPECT_FALSE(Child<QCheckBox>(frame, "Check")->isChecked());
  EXPECT_FALSE(frame->isEnabled());
  EXPECT_FALSE(Gathered(Host).Find("ACTIVATIONTIME"));
}

TEST_F(OptionFrames, WriteANumberAsItsEditsFormatSays) {
  struct Case {
    TNumberEditFormat format;
    const char* typed;
    Variant gathered;
  };
  for (const auto& [format, typed, gathered] :
       {Case{nefInteger, "12", Variant(std::int64_t{12})}, {nefFixed, "1.5", TFixed(15, 1)}, {nefFloat, "1.5", 1.5}}) {
    auto* frame = OpenFrame<TfrmTransElemNumeric>({}, dmEnter, [&](auto&, auto& numeric) {
      numeric.ValueParamName = "LIMIT";
      numeric.NumericEdit()->SetFormat(format);
      if (format == nefFixed) numeric.NumericEdit()->SetPrecision(1);
    });
    Fill(frame->NumericEdit(), typed);
    EXPECT_EQ(Gathered(Host).Get("LIMIT"), gathered);
    Host->Close();
  }
  auto* frame = OpenFrame<TfrmTransElemNumeric>({}, dmEnter, [](auto&, auto& numeric) {
    numeric.ValueParamName = "LIMIT";
    numeric.SaveNullAsZero = true;
  });
  EXPECT_FALSE(Gathered(Host).Find("LIMIT")->Visible());
  Fill(frame->NumericEdit(), "0");
  EXPECT_TRUE(Gathered(Host).Find("LIMIT")->Visible());
}

TEST_F(OptionFrames, AskForAPriceConditionOnceASecurityIsChosen) {
  auto* frame = OpenFrame<TfrmTransElemCondPrice>({{"RELATION", ">"}, {"PRICE", "92.5"}});
  EXPECT_FALSE(Child<QComboBox>(frame, "cbRelation")->isEnabled());
  EXPECT_FALSE(Gathered(Host).Find("CONDITION"));

  ChooseSecurity(Host);
  Host->RestoreParams({{"RELATION", ">"}, {"PRICE", "92.501"}});
  ChooseSecurity(Host, "EURRUB_TOM");
  // Put on the step of the security chosen.
  EXPECT_EQ(TextOf(frame, "nePrice"), "92.5000");
  const TVynParams gathered = Gathered(Host);
  EXPECT_EQ(gathered.Get("CONDITION"), Variant(">"));
  EXPECT_EQ(gathered.Get("PRICE"), Variant(92.5));

  Child<QComboBox>(frame, "cbRelation")->setCurrentIndex(0);
  EXPECT_FALSE(Child<QWidget>(frame, "nePrice")->isEnabled());
  EXPECT_FALSE(Gathered(Host).Find("CONDITION"));
}

TEST_F(OptionFrames, LeaveOutAPriceForTheCounterpartys) {
  TfrmTransElemByCpPrice* byCp = nullptr;
  TfrmTransElemPriceBase* price = nullptr;
  Host = OpenHost(
      [&](auto& host) {
        price = host.template Add<TfrmTransElemPriceBase>("frmPrice");
        byCp = host.template Add<TfrmTransElemByCpPrice>("frmByCpPrice");
      },
      {{"QUANTITY", 1}});
  ChooseSecurity(Host);
  EXPECT_TRUE(byCp->Checked());
  EXPECT_FALSE(price->PriceEdit()->isEnabled());
  EXPECT_FALSE(Gathered(Host).Find("PRICE"));
}

TEST_F(OptionFrames, DropARefundRateOfZero) {
  TVynParams params{{"REFUNDRATE", "0"}};
  TfrmTransElemRefund::BeforeExecute(params);
  EXPECT_FALSE(params.Find("REFUNDRATE"));
  auto* frame = OpenFrame<TfrmTransElemRefund>({{"REFUNDRATE", "0"}});
  EXPECT_EQ(TextOf(frame, "edRefund"), "");
  Fill(frame, "edRefund", "0.5");
  EXPECT_EQ(Gathered(Host).Get("REFUNDRATE"), Variant(0.5));
}

TEST_F(OptionFrames, ShowWhatASwapDoesToThePositions) {
  TfrmTransElemPositionSWAP* position = nullptr;
  Host = OpenHost(
      [&](auto& host) {
        host.template Add<TfrmTransElemPriceBase>("frmPrice");
        host.template Add<TfrmTransElemQtyBase>("frmQty");
        position = host.template Add<TfrmTransElemPositionSWAP>("frmPosition");
      },
      {{"QUANTITY", 2}, {"PRICE", 0.0325}});
  EXPECT_EQ(TextOf(position, "laOriginPrice"), "0.00");
  EXPECT_TRUE(Child<QLabel>(position, "laOriginRoubles")->isHidden());

  ChooseSecurity(Host, "USD_TODTOM");
  Host->RestoreParams({{"QUANTITY", 2}, {"PRICE", 0.0325}});
  // A sell of 2 lots of 100,000 dollars at the base price 92.5 and the swap price 0.0325.
  EXPECT_EQ(TextOf(position, "laOriginCurrency"), "200,000.00");
  EXPECT_EQ(TextOf(position, "laOriginRoubles"), "-18,500,000.00");
  EXPECT_EQ(TextOf(position, "laEffectCurrency"), "-200,000.00");
  EXPECT_EQ(TextOf(position, "laEffectRoubles"), "18,506,500.00");
  EXPECT_EQ(TextOf(position, "laEffectPrice"), "92.5325");
  position->SetDirection(u'B');
  EXPECT_EQ(TextOf(position, "laOriginCurrency"), "-200,000.00");
}

TEST_F(OptionFrames, ShowTheLegsOfASwapWithoutASecurityAsZeroesOfTheLanguage) {
  const TScopedLocale russian("ru-RU");
  auto* position = OpenFrame<TfrmTransElemPositionSWAP>();
  for (const char* figure : {"laOriginPrice", "laEffectPrice", "laOriginCurrency", "laEffectCurrency"})
    EXPECT_EQ(TextOf(position, figure), "0,00") << figure;
}

TEST_F(OptionFrames, ShortenANumberButKeepADigit) {
  QLabel text;
  text.setFixedWidth(QFontMetrics(text.font()).horizontalAdvance("12,345"));
  FitValue(&text, "-18,506,500.25");
  EXPECT_EQ(text.toolTip(), "-18,506,500.25");
  EXPECT_LE(QFontMetrics(text.font()).horizontalAdvance(text.text()), text.width());
  EXPECT_TRUE(text.text().contains(u'E'));

  text.setFixedWidth(1);
  FitValue(&text, "18,506,500.25");
  EXPECT_EQ(text.text(), "1E7");
  FitValue(&text, "7");
  EXPECT_EQ(text.text(), "7");
}

/// Rates are a tenth of the price, in percent.
struct TenthConverter : ISwapYieldConverter {
  Variant SwapPriceToYield(double price, const Variant&, const Variant&, const TVynRecord*) override {
    return price * 10;
  }
  Variant SwapYieldToPrice(double yield, const Variant&, const Variant&, const TVynRecord*) override {
    return yield / 10;
  }
  double GetAssetCBRate(const TVynRecord*) override { return 16.5; }
};

/// A swap whose far leg settles on its first leg's day: every rate gives a price of 0, and no price a rate.
struct NoTermConverter : TenthConverter {
  Variant SwapPriceToYield(double, const Variant&, const Variant&, const TVynRecord*) override { return Null; }
  Variant SwapYieldToPrice(double, const Variant&, const Variant&, const TVynRecord*) override { return 0.0; }
};

/// A price frame and a swap rate frame on USD_TODTOM, whose rates the converter gives.
struct SwapRateFrames : OptionFrames {
  void Open(ISwapYieldConverter& converter) {
    SwapYieldConverter = &converter;
    Host = OpenHost([&](auto& host) {
      Price = host.template Add<TfrmTransElemPriceBase>("frmPrice");
      Yield = host.template Add<TfrmTransElemSwapYield>("frmYield");
    });
    ChooseSecurity(Host, "USD_TODTOM");
  }
  void TearDown() override {
    OptionFrames::TearDown();
    SwapYieldConverter = nullptr;
  }

  TfrmTransElemSwapYield* Yield = nullptr;
  TfrmTransElemPriceBase* Price = nullptr;
};

TEST_F(SwapRateFrames, KeepARateAndThePriceInStep) {
  TenthConverter converter;
  Open(converter);
  Fill(Yield->YieldEdit(), "0.325");
  EXPECT_EQ(Price->PriceEdit()->AsFixed(), TFixed(325, 4));
  Fill(Price->PriceEdit(), "0.05");
  EXPECT_EQ(Yield->YieldEdit()->AsFixed(), TFixed(5, 1));
  EXPECT_EQ(TextOf(Yield, "CurrRate"), "Rate (USD):");
  EXPECT_EQ(TextOf(Yield, "lbCurrRate"), "16.5%");

  Yield->DisplayLimit(false, Null);
  Yield->DisplayLimit(true, 0.1);
  EXPECT_EQ(TextOf(Yield, "lbLower"), "not defined");
  EXPECT_EQ(TextOf(Yield, "lbUpper"), "1.0000");
}

TEST_F(SwapRateFrames, RefuseARateThatGivesNoPriceAndKeepItOnceLeft) {
  NoTermConverter converter;
  Open(converter);
  Fill(Price->PriceEdit(), "0.05");
  Fill(Yield->YieldEdit(), "3.25");
  EXPECT_TRUE(Yield->YieldEdit()->Refused());
  EXPECT_TRUE(
      WaitForNote(Yield->YieldEdit(), "Rate, % gives no price: the swap's term or base rate is zero or unknown"));
  EXPECT_EQ(TextOf(Price, "edPrice"), "");

  // Left, the rate stays as typed, and nothing goes until it is mended.
  Press(Yield->YieldEdit(), "Tab");
  Settle();
  EXPECT_EQ(TextOf(Yield, "edYield"), "3.25");
  EXPECT_EQ(FindRefusedBox(Host), Yield->YieldEdit());

  // A price typed then stands, and the rate that it gives none of goes.
  Fill(Price->PriceEdit(), "0.05");
  EXPECT_EQ(TextOf(Yield, "edYield"), "");
  EXPECT_EQ(FindRefusedBox(Host), nullptr);
}

}  // namespace
}  // namespace test
