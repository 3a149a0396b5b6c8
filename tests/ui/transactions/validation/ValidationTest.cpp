#include <QCheckBox>
#include <QTemporaryFile>

#include <gmock/gmock.h>

#include "store/criteria/RecordParams.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/transactions/validation/LotSizeHistory.h"
#include "ui/transactions/validation/ValidationManager.h"

namespace test {
namespace {

using namespace salvent;
using testing::HasSubstr;

void TickAndClick(TForm& form, TModalResult result) {
  Click(form.findChild<QCheckBox*>());
  for (QPushButton* button : form.findChildren<QPushButton*>()) {
    if (TForm::ButtonResult(button) == result) return Click(button);
  }
}

struct Validation : TransactionTest {
  void SetSecurity(const TVynParams& values) {
    TVynRecord* row = Session.Security();
    row->Modify([&] { ParamsToRecord(values, row); });
  }

  /// Replaces the user's criteria with one.
  void SetCriterion(TVynParams values) {
    values.Put("SECBOARD", "DVNQ");
    values.Put("SECCODE", "USDRUB_TOM");
    Criteria.Clear();
    auto row = Criteria.NewRow();
    ParamsToRecord(values, row.get());
    Criteria.Records().Add(std::move(row));
  }

  /// The warning that the transaction raises, or nothing.
  std::string Warning(const TVynParams& params, const QString& transaction = "ORDER") {
    QString warning;
    Manager.OnWarning = [&](QObject*, const TValidationWarningInfo& info) {
      warning = info.Reason + ": " + info.Description;
      return mrNo;
    };
    const TModalResult result = Manager.ValidateTransaction(nullptr, transaction, params, tvmBatch, false);
    Manager.OnWarning = nullptr;
    EXPECT_EQ(result, warning.isEmpty() ? mrYes : mrNo);
    return warning.toStdString();
  }

  QString SecurityText() { return Session.Security()->AsString("SYS_VALIDATION"); }

  TValidationManager& Manager = *TValidationManager::Instance();
  TVynTable& Criteria = *Session.Store.Tables().GetTable("SYS_VALIDATION");
};

TEST_F(Validation, HoldsAPriceToTheExchangesBand) {
  EXPECT_EQ(Warning(Session.Order("B", 1, 1)), "");
  SetSecurity({{"WARNPRICETYPE", "D"}, {"WARNPRICE", 75.1234}, {"WARNPRICEPCT", 0.5}});

  EXPECT_EQ(Warning(Session.Order("B", 74.7478, 1)), "");
  EXPECT_EQ(Warning(Session.Order("B", 75.499, 1)), "");
  EXPECT_EQ(Warning(Session.Order("B", 75.4991, 1)),
            "The order with this price breaks exchange rules: Parameter 'Price' (75.4991) of the order breaks allowed "
            "range (from 74.7478 to 75.4990).\r\rAre you sure to enter order?");

  Manager.UpdateSecsValidationFlag(Session.Security(), nullptr, false);
  EXPECT_EQ(SecurityText(), "Ext: from 75.1234 ± 0.50%");
}

TEST_F(Validation, HoldsAnOrderToTheUsersCriteria) {
  SetSecurity({{"BID", 90}, {"OFFER", Null}, {"LAST", Null}, {"PREVPRICE", 80}});
  const std::vector<std::tuple<TVynParams, const char*, const char*>> cases{
      {{{"PARAMETER", "PRICE"}, {"VALIDATION", "LAST"}, {"PERCENT", 10}}, "B", "from 72.0000 to 88.0000"},
      {{{"PARAMETER", "PRICE"}, {"VALIDATION", "BIDOFFER"}, {"PERCENT", 1}}, "B", "from 89.1000 to 90.9000"},
      {{{"PARAMETER", "PRICE"}, {"VALIDATION", "BIDOFFER"}, {"PERCENT", 1}}, "S", "(no reference value)"},
      {{{"PARAMETER", "QTY"}, {"VALIDATION", "MIN"}, {"MINIMUM", 15.5}},
       "B",
       "(15) of the order breaks allowed range (minimum 16)"},
      {{{"PARAMETER", "AMOUNT"}, {"VALIDATION", "MAX"}, {"MAXIMUM", 14000}}, "B", "(15,000)"},
      {{{"PARAMETER", "VALUE"}, {"VALIDATION", "MAX"}, {"MAXIMUM", 1000}}, "B", "(1,500,000.00)"},
  };
  for (const auto& [criterion, side, expected] : cases) {
    SetCriterion(criterion);
    TVynParams order = Session.Order(side, 100, 10);
    order.Put("HIDDEN", 5);
    EXPECT_THAT(Warning(order), HasSubstr(expected));
  }

  SetCriterion({{"PARAMETER", "PRICE"}, {"VALIDATION", "MAX"}, {"MAXIMUM", 1}, {"ORDERTYPES", "O"}});
  EXPECT_NE(Warning(Session.Order("B", 2, 1)), "");
  EXPECT_EQ(Warning(Session.Order("B", 2, 1), "NEGDEAL"), "");
}

TEST_F(Validation, LetsTheUserConfirmABreachUnlessItIsProhibited) {
  const auto check = [&](bool allowAbort) {
    return Manager.ValidateTransaction(nullptr, "ORDER", Session.Order("B", 2, 1), tvmBatch, allowAbort);
  };
  SetCriterion({{"PARAMETER", "PRICE"}, {"VALIDATION", "MAX"}, {"MAXIMUM", 1}});
  Modals.Drive([](TForm& form) { TickAndClick(form, mrYes); });
  EXPECT_EQ(check(true), mrYesToAll);

  auto* dialog = OpenHost([](auto&) {});
  ChooseSecurity(dialog);
  Modals.Answer(mrYes);
  EXPECT_TRUE(dialog->ValidateParameter("PRICE", 2, {}));

  SetCriterion({{"PARAMETER", "PRICE"}, {"VALIDATION", "MAX"}, {"MAXIMUM", 1}, {"PROHIBITBREACH", "Y"}});
  Modals.Answer(mrClose);
  EXPECT_EQ(check(false), mrNo);
  EXPECT_FALSE(Modals.LastText().contains("Are you sure"));
  EXPECT_THAT(Warning(Session.Order("B", 2, 1)), testing::EndsWith("breaks allowed range (maximum 1.0000).\r"));
}

TEST_F(Validation, LoadsTheSoundLinesOfACriteriaFile) {
  const auto load = [&](const QByteArray& lines, const QByteArray& extraColumns = "") {
    QTemporaryFile file;
    file.open();
    file.write("SECBOARD,SECCODE,PARAMETER,VALIDATION,VALUE,PERCENT,MINIMUM,MAXIMUM" + extraColumns +
               "\nDVNQ,USDRUB_TOM," + lines);
    file.close();
    return Manager.LoadParams(nullptr, file.fileName(), imSilent);
  };
  EXPECT_EQ(load("PRICE,WAPRICE,,1.250,,\nDVNQ,USDRUB_TOM,AMOUNT,MIN,,,10.5,"), irSuccess);
  EXPECT_EQ(Criteria.Records().Count(), 2);
  EXPECT_EQ(Criteria.Records().First()->AsString("PROHIBITBREACH"), "N");
  EXPECT_EQ(SecurityText(), "Own: from WA ± 1.25%");

  // Empty cells of the optional columns take their defaults.
  EXPECT_EQ(
      load("PRICE,WAPRICE,,1.5,,,,,\nDVNQ,USDRUB_TOM,AMOUNT,MIN,,,10.5,,O,Y,Y", ",ORDERTYPES,URGENT,PROHIBITBREACH"),
      irSuccess);
  ASSERT_EQ(Criteria.Records().Count(), 2);
  const TVynRecord* price = Criteria.Records().First();
  EXPECT_EQ(price->AsString("ORDERTYPES") + price->AsString("URGENT") + price->AsString("PROHIBITBREACH"), "ANN");
  const TVynRecord* amount = Criteria.Records().Last();
  EXPECT_EQ(amount->AsString("ORDERTYPES") + amount->AsString("URGENT") + amount->AsString("PROHIBITBREACH"), "OYY");
  EXPECT_EQ(SecurityText(), "Own: from WA ± 1.50%");

  // A file of which no line loads leaves the criteria as they were.
  for (const char* line : {"PRICE,RANGE,,1,1,2", "PRICE,WAPRICE,,,,", "PRICE,WAPRICE,,1.255,,", "QTY,MIN,,,10.5,",
                           "PRICE,MKTPRICE,,1,,", "PRICE,VALUE,1.00001,1,,", "PRICE,MAX,,,,1.00001"}) {
    EXPECT_EQ(load(line), irPartial) << line;
    EXPECT_EQ(Criteria.Records().Count(), 2) << line;
    EXPECT_EQ(SecurityText(), "Own: from WA ± 1.50%") << line;
  }
  EXPECT_EQ(Criteria.Records().First()->AsString("PARAMETER"), "PRICE") << "in the order they had";

  // One sound line replaces them all.
  EXPECT_EQ(load("PRICE,MAX,,,,2\nDVNQ,USDRUB_TOM,PRICE,RANGE,,1,1,2"), irPartial);
  EXPECT_EQ(Criteria.Records().Count(), 1);
}

TEST_F(Validation, WarnsOfAChangedLotSizeUntilItIsConfirmedForGood) {
  TLotSizeHistory& history = LotSizeHistory();
  const TVynParams order = Session.Order("B", 90, 2);
  history.InstallDate = EncodeDate(2024, 3, 2) + 0.5;
  SetSecurity({{"PREVLOTSIZE", 500}, {"LOTSIZECHANGEDATE", Variant::Date(EncodeDate(2024, 3, 1))}});
  EXPECT_TRUE(history.CheckLotSize(nullptr, order));

  SetSecurity({{"LOTSIZECHANGEDATE", Variant::Date(EncodeDate(2024, 3, 2))}});
  EXPECT_TRUE(history.CheckLotSize(nullptr, Session.Order("B", 90, 0)));
  Modals.Drive([](TForm& form) { TickAndClick(form, mrNo); });
  EXPECT_FALSE(history.CheckLotSize(nullptr, order));
  EXPECT_THAT(Modals.LastText().toStdString(), AllOf(HasSubstr("from 500 to 1,000"), HasSubstr(": 180,000.00"),
                                                     HasSubstr("\nValue in the currency of instrument: 2,000")));
  EXPECT_TRUE(history.CheckLotSize(nullptr, order));

  SetSecurity({{"PREVLOTSIZE", 100}});
  Modals.Answer(mrNo);
  EXPECT_FALSE(history.CheckLotSize(nullptr, order));
}

}  // namespace
}  // namespace test
