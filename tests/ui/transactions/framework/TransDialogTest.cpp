#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "settings/valuesets/ValueSets.h"
#include "store/tables/VynColumn.h"
#include "store/tables/VynTable.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/TransElemBuySellFrame.h"
#include "ui/transactions/framework/BaseTEBuySellDialog.h"
#include "ui/transactions/framework/FrameUtils.h"
#include "ui/transactions/framework/TransConfirmation.h"

namespace test {
namespace {

using namespace salvent;
using simulator::Fault;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// Edits the price, and keeps the other parameters as they were displayed.
struct OrderFrame : TfrmBaseTransElem {
  explicit OrderFrame(QWidget* owner) : TfrmBaseTransElem(owner) {
    Price->SetFormat(nefFixed);
    Price->SetPrecision(4);
    Price->SetIncrement(0.0025);
    Info->setReadOnly(true);
    SetLayout(Column{Field(Add<QLabel>("Label", "Price:"), Price), Field(Add<QLabel>("Note", "Account:"), Info)});
  }

  void DisplayParams(TVynParams& params) override {
    Rest = params;
    InitNumberEdit(Price, params.Get("PRICE"));
  }
  void GatherParams(TVynParams& params) override {
    for (const TVynParam& param : Rest) {
      if (!params.Find(param.Name())) params.Put(param.Name(), param.Value());
    }
    params.Put("PRICE", Price->AsFixed());
  }
  bool InputAccepted() const override { return Price->Valid(); }
  bool Validate(TVynParams&) override {
    ++Validations;
    return Valid;
  }
  void BuySellChanged(QChar direction) override { Directions += direction; }
  TPriceInput PriceInput() const override { return {TPriceInput::TKind::Price, Price}; }

  using TfrmBaseTransElem::ValueSet, TfrmBaseTransElem::ValueSetColumn, TfrmBaseTransElem::ValueSetFilter;

  TKelmaNumberEdit* Price = Add<TKelmaNumberEdit>("edPrice");
  QLineEdit* Info = Add<QLineEdit>("Info");
  TVynParams Rest;
  QString Directions;
  bool Valid = true;
  int Validations = 0;
};

struct TransDialog : TransactionTest {
  TransDialog() {
    Profile.ModalDialogs = false;
    RegisterNonModalDialogs<TdlgBaseTEBuySell>();
  }

  QPointer<FrameHost<TdlgBaseTEBuySell>> OpenOrder(const TVynParams& params, TDialogMode mode = dmEnter) {
    return OpenHost<TdlgBaseTEBuySell>([this](auto& host) { Frame = host.template Add<OrderFrame>("frmOrder"); },
                                       params, mode);
  }
  auto Sent(const std::string& name = "ORDER") { return Session.Simulator.Transactions(name); }

  TTEProfile& Profile = Settings().Profile();
  TVynParams Order = Session.Order("S", 95, 3);
  OrderFrame* Frame = nullptr;
};

QStringList Rows(const TForm& confirmation) {
  QStringList rows;
  for (QTreeWidgetItemIterator item(Child<QTreeWidget>(&confirmation, "ParamList")); *item; ++item) {
    rows.append((*item)->text(0) + "=" + (*item)->text(1));
  }
  return rows;
}

TEST_F(TransDialog, SendsWhatItsConfirmationListsAndCloses) {
  Profile.ConfirmTransactions = true;
  Profile.AsyncTransactions = false;
  const auto dialog = OpenOrder(Order);
  dialog->ConfirmMessage = "enter order";
  Fill(dialog, "edPrice", "94.5");

  Modals.Drive([](TForm& form) { Press(&form, "Return"); });
  Press(dialog, "Return");
  EXPECT_THAT(Sent(), IsEmpty());
  EXPECT_EQ(dialog->focusWidget(), Frame->Price);

  Modals.Drive([](TForm& form) {
    EXPECT_EQ(TextOf(&form, "reSubject"), "Do you really want to enter order with the following parameters?");
    EXPECT_THAT(Rows(form), testing::IsSupersetOf({"Buy/Sell=Sell", "Price=94.5000"}));
    Click(&form, "Ok");
  });
  Modals.Answer(mrClose);
  Send(dialog);
  ASSERT_TRUE(WaitFor([&] { return !dialog; }));
  ASSERT_THAT(Sent(), SizeIs(1));
  EXPECT_EQ(Sent()[0].params.at("PRICE"), "94.5");
  EXPECT_EQ(Sent()[0].params.at("BUYSELL"), "S");
  EXPECT_EQ(Modals.Shown().size(), 3u);
}

TEST_F(TransDialog, IsLockedWhileItSendsAndKeepsItsInputAfterARefusal) {
  Order.Put("ACCOUNT", "NOBODY");
  const auto dialog = OpenOrder(Order);
  simulator::Gateway& trading = Session.Simulator.Trading();
  trading.Inject(Fault::Stall().On(simulator::Request::Transaction));
  const int sent = trading.Count(simulator::Request::Transaction);

  Press(dialog, "Return, Return, Escape");
  dialog->Close();
  EXPECT_TRUE(dialog->Executing() && dialog->isVisible());
  EXPECT_FALSE(Frame->Price->isEnabled());

  // The stall ends only for a request that has arrived, which may take a while on a busy machine.
  ASSERT_TRUE(WaitFor([&] { return trading.Count(simulator::Request::Transaction) == sent + 1; }));
  Modals.Answer(mrClose);
  trading.Resume();
  ASSERT_THAT(Modals.Shown(), SizeIs(1));
  Settle();
  EXPECT_THAT(Sent(), SizeIs(1));
  EXPECT_TRUE(Frame->Price->isEnabled() && Child(dialog, "Ok")->isEnabled());
  EXPECT_EQ(Frame->Price->AsDouble(), 95);
}

// A number that the box takes but its field can't hold whole goes nowhere: the user is told which field, without the
// zeros that the box adds, and finds the dialog open with the number as typed, to change it.
TEST_F(TransDialog, RefusesANumberOfMoreDecimalsThanItsFieldSaysWhichAndKeepsIt) {
  const auto dialog = OpenOrder(Order);
  Frame->Price->SetPrecision(6);
  Fill(dialog, "edPrice", "94.12345");
  Modals.Answer(mrClose);
  Send(dialog);
  ASSERT_TRUE(WaitFor([&] { return Modals.Shown().size() == 1; }));
  Settle();
  EXPECT_THAT(
      Modals.Texts().join('\n').toStdString(),
      testing::HasSubstr("The value 94.12345 of ORDER.PRICE has more decimals than the 4 that the field holds"));
  EXPECT_THAT(Sent(), IsEmpty());
  ASSERT_TRUE(dialog && dialog->isVisible());
  EXPECT_EQ(Frame->Price->AsFixed(), TFixed(9412345, 5));
  EXPECT_TRUE(Frame->Price->isEnabled() && Child(dialog, "Ok")->isEnabled());
}

// A number that its field can't hold is told of in the user's language, by the caption of the box that it was typed in
// and what that box's field takes, with the engine's own words after them; the user finds the box to change it.
TEST_F(TransDialog, TellsOfANumberThatItsFieldCantHoldByTheBoxAndWhatToChange) {
  struct Case {
    const char* language;
    const char* caption;
    int precision;
    const char* typed;
    const char* title;
    const char* change;
    const char* engine;
  };
  const Case cases[] = {
      {"English", "Price:", 6, "94.12345", "The transaction was not sent: change Price",
       "Price takes at most 4 decimals",
       "The value 94.12345 of ORDER.PRICE has more decimals than the 4 that the field holds"},
      {"Russian", "Цена:", 6, "94.12345", "Транзакция не отправлена: измените поле «Цена»",
       "Цена: знаков после запятой — не более 4",
       "The value 94.12345 of ORDER.PRICE has more decimals than the 4 that the field holds"},
      {"English", "Price:", 4, "123456.5", "The transaction was not sent: change Price",
       "Price takes at most 5 digits before the decimal point", "Too long value for ORDER.PRICE(9) parameter: 10"},
      {"Russian", "Цена:", 4, "123456.5", "Транзакция не отправлена: измените поле «Цена»",
       "Цена: знаков до запятой — не более 5", "Too long value for ORDER.PRICE(9) parameter: 10"},
  };
  for (const Case& refusal : cases) {
    SCOPED_TRACE(std::string(refusal.language) + " " + refusal.typed);
    const ScopedLanguage chosen(refusal.language);
    const auto dialog = OpenOrder(Order);
    Child<QLabel>(dialog, "Label")->setText(QString::fromUtf8(refusal.caption));
    Frame->Price->SetPrecision(refusal.precision);
    Fill(dialog, "edPrice", refusal.typed);
    Modals.Drive([&](TForm& message) {
      Picture(&message, QString("refused-value-%1-%2").arg(refusal.language, refusal.typed));
      ClickButtonWithResult(message, mrClose);
    });
    Send(dialog);
    ASSERT_TRUE(WaitFor([&] { return Modals.Shown().size() == 1; }));
    Settle();
    const QStringList lines = Modals.LastText().split('\n');
    EXPECT_EQ(Modals.Shown().front().text.section('\n', 0, 0).toStdString(), refusal.title);
    EXPECT_TRUE(lines.contains(QString::fromUtf8(refusal.change))) << Modals.LastText().toStdString();
    // The engine's words stay as they are, in the report too.
    EXPECT_THAT(Modals.LastText().toStdString(), testing::HasSubstr(std::string(":\t") + refusal.engine));
    EXPECT_THAT(Sent(), IsEmpty());
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_TRUE(Frame->Price->hasFocus());
    dialog->close();
    Settle();
    Modals.Clear();
  }
}

TEST_F(TransDialog, IgnoresTheSecondClickOfADoubleOne) {
  const auto dialog = OpenOrder(Order);
  dialog->CloseOnSuccess = false;
  Send(dialog);
  Settle();
  QTest::mouseDClick(Child(dialog, "Ok"), Qt::LeftButton);
  QTest::mouseRelease(Child(dialog, "Ok"), Qt::LeftButton);

  EXPECT_FALSE(dialog->Executing());
  EXPECT_THAT(Sent(), SizeIs(1));
}

TEST_F(TransDialog, SendsNothingOnceItWasClosedUnderItsQuestion) {
  Profile.ConfirmTransactions = true;
  const auto dialog = OpenOrder(Order);
  Modals.Drive([&](TForm& form) {
    dialog->Close();
    Settle();
    Click(&form, "Ok");
  });
  Send(dialog);

  ASSERT_TRUE(WaitFor([&] { return !dialog; }));
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(TransDialog, AsksItsFramesInTheOrderOfItsLayoutUpToTheFirstRefusal) {
  OrderFrame* upper = nullptr;
  auto* dialog = OpenHost(
      [&](auto& host) {
        Frame = host.template Add<OrderFrame>("Lower");
        upper = host.template Add<OrderFrame>("Upper");
        host.SetContent(Column{upper, Frame});
      },
      Order);
  upper->HideAndAdjustRest();
  upper->Valid = false;
  Send(dialog);

  EXPECT_EQ(dialog->FindFrame<OrderFrame>(), upper);
  EXPECT_EQ(std::pair(upper->Validations, Frame->Validations), std::pair(1, 0));
  EXPECT_THAT(Sent(), IsEmpty());

  Frame->SetEnabled(false);
  EXPECT_TRUE(!OwnEnabled(Frame->Price) && OwnEnabled(Frame->Info));
}

TEST_F(TransDialog, SwitchesItsDirectionOnlyWhileEntering) {
  Profile.SpaceTogglesBuySell = true;
  Profile.GrayPlusAddsPrice = true;
  auto dialog = OpenOrder(Order);
  Press(dialog, "Ctrl+Tab, Space, Space");
  // The grey plus and minus of the keypad step the price.
  Press(Frame->Price, "Num++, Num++, Num+-");
  EXPECT_EQ(Frame->Directions, "SBSB");
  EXPECT_EQ(Gathered(dialog).Get("BUYSELL"), Variant("B"));
  EXPECT_EQ(Frame->Price->AsFixed(), TFixed(950025, 4));
  EXPECT_EQ(dialog->WindowMenuCaption(), "Enter Order - Buy");

  Order.Put("ORDERNO", 7);
  dialog = OpenOrder(Order, dmAccept);
  Press(dialog, "Ctrl+Tab, Ctrl+Shift+Tab, Space");
  EXPECT_EQ(dialog->Caption(), "Accept Order # 7");
  EXPECT_EQ(Child<QTabBar>(dialog, "BuySell")->count(), 1);
  EXPECT_EQ(Frame->Directions, "S");
}

TEST_F(TransDialog, RepeatsWhatItSentLast) {
  auto dialog = OpenOrder(Order);
  EXPECT_FALSE(Child(dialog, "RepeatLink")->isEnabled());
  Send(dialog);

  dialog = OpenOrder({});
  EXPECT_FALSE(Child(dialog, "Ok")->isEnabled());
  Press(dialog, "Ctrl+R");
  EXPECT_EQ(dialog->GetDirection(), u'S');
  EXPECT_EQ(Frame->Price->AsDouble(), 95);
}

TEST_F(TransDialog, RestoresTheWithdrawnOrderOnEscapeWithoutChecks) {
  Profile.ConfirmTransactions = true;
  const auto dialog = OpenOrder(Order, dmEdit);
  EXPECT_EQ(dialog->Caption(), "Change Order");
  Frame->Valid = false;
  Fill(dialog, "edPrice", "96");
  Press(dialog, "Escape");

  ASSERT_TRUE(WaitFor([&] { return !dialog; }));
  ASSERT_THAT(Sent(), SizeIs(1));
  EXPECT_EQ(Sent()[0].params.at("PRICE"), "95");
}

TEST_F(TransDialog, TellsThatTheOrderIsWithdrawnAndRestoresItOnlyUntilItIsInAgain) {
  const Variant account = Order.Get("ACCOUNT");
  Order.Put("ACCOUNT", "NOBODY");
  const auto dialog = OpenOrder(Order, dmEdit);
  dialog->CloseOnSuccess = false;
  const QWidget* hint = Child(dialog, "ModeHint");
  EXPECT_EQ(TextOf(dialog, "ModeHint"), "Your order is withdrawn. Click \"Restore\" to restore it");

  // The changed order is refused, and the old one stays withdrawn.
  Modals.Answer(mrClose);
  Send(dialog);
  Settle();
  EXPECT_TRUE(hint->isVisible());
  EXPECT_TRUE(Child(dialog, "Again")->isEnabled());

  // Once it is in, the hint goes, and the buttons stay where they were.
  const QWidget* ok = Child(dialog, "Ok");
  const QPoint place = ok->mapTo(dialog, QPoint());
  Frame->Rest.Put("ACCOUNT", account);
  Send(dialog);
  Settle();
  ASSERT_THAT(Sent(), SizeIs(2));
  EXPECT_FALSE(hint->isVisible());
  EXPECT_FALSE(Child(dialog, "Again")->isEnabled());
  EXPECT_EQ(ok->mapTo(dialog, QPoint()), place);
  Press(dialog, "Escape");
  ASSERT_TRUE(WaitFor([&] { return !dialog; }));
  EXPECT_THAT(Sent(), SizeIs(2));
}

TEST_F(TransDialog, KeepsAPacketRowInsteadOfSendingIt) {
  auto* dialog = CreateHost([](auto& host) { host.template Add<OrderFrame>("frmOrder"); }, dmPacket);
  dialog->RestoreParams(Order);
  EXPECT_EQ(TextOf(dialog, "Ok"), "To packet");
  Modals.Drive([](TForm& form) { Click(&form, "Ok"); });

  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(dialog->OriginalParams()->Get("QUANTITY"), Variant(3));
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(TransDialog, IsReusedOrNumberedAsTheProfileSays) {
  const auto open = [&] {
    auto* dialog = salvent::OpenDialog<TdlgBaseTEBuySell>(DialogArgs());
    if (dialog->Caption().isEmpty()) dialog->SetCaption("Quote #12");
    EXPECT_EQ(dialog->ShowModal(), mrNonModal);
    return dialog;
  };
  std::vector copies{open()};
  EXPECT_EQ(open(), copies[0]);

  Profile.MultipleOrderDialog = true;
  while (copies.size() < 5) copies.push_back(open());
  EXPECT_EQ(open(), copies[0]);
  EXPECT_EQ(copies[0]->Caption(), "Quote #12: 1");

  for (int i = 0; i < 3; ++i) copies[i]->Close();
  EXPECT_EQ(copies[4]->Caption(), "Quote #12: 2");
  copies[3]->Close();
  EXPECT_EQ(copies[4]->Caption(), "Quote #12");
}

TEST_F(TransDialog, WithdrawsTheCounterpartysDealOnlyOnce) {
  struct Host : TdlgBaseTEBuySell {
    using TdlgBaseTEBuySell::TdlgBaseTEBuySell;
    QString PrepareCpEdit(TVynParams& params) override {
      params.Put("LANGUAGEID", "E");
      return "CHANGE_LANGUAGE";
    }
  };
  Order.Put("ACCOUNT", "NOBODY");
  auto args = DialogArgs(dmCpEdit);
  args.dialogClass = &ClassOf<TdlgBaseTEBuySell>();
  const auto dialog = CreateOwned<FrameHost<Host>>(args, [](auto& host) { host.template Add<OrderFrame>("frmOrder"); });
  dialog->RestoreParams(Order);
  ShowActive(dialog.Get());
  const auto before = Sent("").size();

  for (int attempt = 0; attempt < 2; ++attempt) {
    Settle();
    Modals.Answer(mrClose);
    Send(dialog.Get());
  }

  std::vector<std::string> names;
  for (const auto& transaction : Sent("")) names.push_back(transaction.name);
  names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(before));
  EXPECT_THAT(names, ElementsAre("CHANGE_LANGUAGE", "ORDER", "ORDER"));
  EXPECT_EQ(TextOf(dialog.Get(), "ModeHint"), "Counterparty order is withdrawn");
}

TEST_F(TransDialog, RestrictsALookupToTheValueSetOfTheBoard) {
  Profile.UseValueSets = true;
  TValueSet set({.id = vstSecs, .table = "SECURITIES", .idFields = {"SECCODE"}});
  set.Values().Ensure("DVNQ").Include("EURRUB_TOM");
  const auto dialog = OpenOrder(Order);
  Frame->ValueSet = &set;
  Frame->ValueSetColumn = Session.Security()->Table()->Columns().GetName("SECCODE");

  ChooseSecurity(dialog);
  EXPECT_FALSE(Frame->ValueSetFilter(Session.Security()));
  EXPECT_TRUE(Frame->ValueSetFilter(Session.Security("EURRUB_TOM")));
  dialog->ValueSetsChanged(false, vstSecs);
  EXPECT_TRUE(Frame->ValueSetFilter(Session.Security()));
}

TEST_F(TransDialog, HoldsPricesToTheirStep) {
  const auto dialog = OpenOrder(Order);
  TKelmaNumberEdit* edit = Frame->Price;
  edit->SetOptions(neoNegativeAllowed);
  for (const auto& [value, up, expected] :
       {std::tuple{10.001, false, 10.0}, {10.001, true, 10.0025}, {-10.001, true, -10.0025}, {10.005, true, 10.005}}) {
    edit->SetAsDouble(value);
    NormalizePrice(edit, true, up);
    EXPECT_DOUBLE_EQ(edit->AsDouble(), expected);
  }

  EXPECT_TRUE(IsPriceMinStepMultiple(dialog, edit, Session.Security(), true));
  edit->SetAsDouble(10.001);
  Modals.Answer(mrNo);
  EXPECT_FALSE(IsPriceMinStepMultiple(dialog, edit, Session.Security(), true));
  EXPECT_TRUE(Modals.LastText().contains("step: 0.0025"));

  TVynRecord* security = Session.Security();
  security->Modify([&] { security->SetNullN("MINSTEP"); });
  EXPECT_TRUE(IsPriceMinStepMultiple(dialog, edit, security, true));
  EXPECT_EQ(Frame->FormatPrices(security, std::array{12.5, -5.0}), "0.0000 - 12.5000");
}

TEST(InitNumberEdit, ShowsANumberThatCouldntHaveBeenTypedAsTheNearestThatTheEditTakes) {
  TKelmaNumberEdit edit;
  edit.SetMaxLength(5);
  const std::pair<Variant, const char*> cases[] = {
      {42, "42"}, {-1, "0"}, {std::int64_t{10'000'000}, "99999"}, {"-7", "0"}, {"123456", "99999"}, {"1.5", "2"},
  };
  for (const auto& [value, shown] : cases) {
    InitNumberEdit(&edit, value);
    EXPECT_EQ(edit.Text(), shown) << VarToStr(value).toStdString();
  }
  edit.SetFormat(nefFixed);
  edit.SetPrecision(2);
  InitNumberEdit(&edit, 5);
  EXPECT_EQ(edit.Text(), "5");
}

TEST_F(TransDialog, TakesItsDirectionFromABuySellFrame) {
  Profile.SpaceTogglesBuySell = true;
  const auto build = [](auto& host) { host.template Add<TfrmTransElemBuySell>("frmBuySell"); };
  for (const auto& [mode, shown, gathered] : {std::tuple{dmEnter, "S", "B"}, {dmEnter, "X", "S"}, {dmEdit, "S", "S"}}) {
    auto* dialog = OpenHost(build, {{"BUYSELL", shown}}, mode);
    Press(dialog, "Space");
    EXPECT_EQ(Gathered(dialog).Get("BUYSELL"), Variant(gathered));
  }
}

TEST_F(TransDialog, ConfirmationFollowsItsFlags) {
  for (const auto& [profile, flags, asks] : {std::tuple{false, TConfirmFlags{cfAlways, cfBreak}, true},
                                             {true, cfNever, false},
                                             {false, {cfNever, cfForce}, true},
                                             {false, cfConfirm, false}}) {
    Profile.ConfirmTransactions = profile;
    if (asks) Modals.Answer(mrNo);
    EXPECT_EQ(ConfirmTransaction(nullptr, "go", "ORDER", {}, flags), !asks);
  }

  Modals.Drive([](TForm& form) {
    EXPECT_THAT(Rows(form), ElementsAre("Current password=****", "New password=****"));
    EXPECT_FALSE(Child(&form, "Ok")->isEnabled());
    Click(&form, "DoubleCheck");
    Click(&form, "Ok");
  });
  EXPECT_TRUE(ConfirmTransaction(nullptr, "go", "CHANGE_PASSWORD", {{"CURRENTPW", "a"}, {"NEWPW", "b"}, {"X", 1}},
                                 {cfForce, cfConfirm}));
}

TEST_F(TransDialog, ConfirmationAnswersToTheLettersOfYesAndNo) {
  for (const auto& [keys, answer] : {std::pair{"Y", true}, {"N", false}, {"Alt+Y", true}, {"Shift+N", false}}) {
    Modals.Drive([keys](TForm& form) { Press(&form, keys); });
    EXPECT_EQ(ConfirmTransaction(nullptr, "go", "ORDER", {}, cfAlways), answer) << keys;
  }
  // Until the box is ticked, Yes can't be given by its letter either.
  Modals.Drive([](TForm& form) {
    Press(&form, "Y");
    EXPECT_EQ(form.ModalResult(), mrNone);
    Click(&form, "DoubleCheck");
    Press(&form, "Y");
  });
  EXPECT_TRUE(ConfirmTransaction(nullptr, "go", "ORDER", {}, {cfForce, cfConfirm}));
}

TEST_F(TransDialog, ShowsOrderAndTradeNumbersWithoutDigitGroupingAndQuantitiesWithIt) {
  Modals.Drive([](TForm& form) {
    EXPECT_THAT(Rows(form), testing::IsSupersetOf({"Order no.=120365", "Lots=1,500"}));
    Click(&form, "Ok");
  });
  EXPECT_TRUE(ConfirmTransaction(nullptr, "go", "AMEND_ORDER", {{"ORDERNO", 120365}, {"QUANTITY", 1500}}, cfAlways));
  // A number that names a trade is one word wherever it is shown, though nothing else sets its form.
  Modals.Drive([](TForm& form) {
    EXPECT_THAT(Rows(form), testing::Contains("Trade no.=506955"));
    Click(&form, "Ok");
  });
  EXPECT_TRUE(ConfirmTransaction(nullptr, "go", "OPR_CANCEL_TRADE", {{"TRADENO", 506955}}, cfAlways));
  // Bits whose names the interface gives are named.
  Modals.Drive([](TForm& form) {
    EXPECT_THAT(Rows(form), testing::Contains("Permissions=Prices, Order book, Trading, Firm's data, Reports"));
    Click(&form, "Ok");
  });
  EXPECT_TRUE(ConfirmTransaction(nullptr, "go", "OPR_FIRM_PERMS", {{"PERMISSION", "00000000001001111"}}, cfAlways));

  for (const auto& [table, field] : {std::pair{"ORDERS", "ORDERNO"}, {"TRADES", "TRADENO"}, {"TRADES", "ORDERNO"}}) {
    const TVynColumn* column = Session.Store.Tables().Find(table)->Columns().Find(field);
    ASSERT_NE(column, nullptr) << table << "." << field;
    EXPECT_EQ(column->FormatValue(120365), "120365") << table << "." << field;
  }
  EXPECT_EQ(Session.Store.Tables().Find("ORDERS")->Columns().Find("QUANTITY")->FormatValue(1500), "1,500");
}

TEST_F(TransDialog, SummarySaysWhenItLeavesParametersOut) {
  TVynParams params{{"ORDERNO", 7},       {"BUYSELL", "B"},          {"QUANTITY", 3},
                    {"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}, {"PRICE", 92.5}};
  const QString summary = MainTransactionParams("AMEND_ORDER", params);
  EXPECT_THAT(summary.toStdString(), testing::MatchesRegex("№\u00A07 Buy 3 .+:USDRUB_TOM x 92.5000 "));

  params.Put("BROKERREF", "a");
  EXPECT_EQ(MainTransactionParams("AMEND_ORDER", params), summary + "...");
  EXPECT_EQ(MainTransactionParams("UNKNOWN", params), "...");
}

}  // namespace
}  // namespace test
