#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include "tests/edition/support/OrderEntry.h"

namespace salvent {
namespace {

TEST_F(OrderEntry, SendsTheOrderOfTheInstrumentAfterTheConfirmation) {
  QString security, firm;
  bool firmChoosable = true;
  EnterOrder("92", "3", [&](TdlgTransOrder& dialog) {
    security = dialog.CurrentSec();
    const auto* firms = Child<TVynLookupCombo>(&dialog, "frmTrdAccFirm.lcFirm");
    firm = VarToStr(firms->KeyValue());
    firmChoosable = firms->isEnabled();
    Picture(&dialog, "order");
  });

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER").size() == 1; }));
  EXPECT_EQ(security, "USDRUB_TOM");
  const auto sent = Simulator.Transactions("ORDER")[0].params;
  EXPECT_EQ(sent.at("SECBOARD"), "DVNQ");
  EXPECT_EQ(sent.at("SECCODE"), "USDRUB_TOM");
  EXPECT_EQ(sent.at("BUYSELL"), "B");
  EXPECT_EQ(sent.at("PRICE"), "92");
  EXPECT_EQ(sent.at("QUANTITY"), "3");
  EXPECT_EQ(sent.at("HIDDEN"), "0");
  EXPECT_EQ(sent.at("MKTLIMIT"), "L");
  EXPECT_EQ(sent.at("PRICEYIELDENTERTYPE"), "P");
  EXPECT_EQ(sent.at("ACCOUNT"), simulator::kTrader.account);
  // The trader's firm clears for no other, so its own accounts are the only ones to choose from.
  EXPECT_EQ(firm, simulator::kTrader.firm);
  EXPECT_FALSE(firmChoosable);
  EXPECT_EQ(sent.at("TRDACCFIRMID"), simulator::kTrader.firm);
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("enter order"));
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), Not(HasSubstr(simulator::kTrader.firm)));
  EXPECT_THAT(ActiveOrders(), SizeIs(1));
}

TEST_F(OrderEntry, ConfirmsTheOrdersOfAnInstrumentAsTheProfileSaysForIt) {
  const TVynParams dollar{{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}};
  /// Enters an order on the side's button, OK for none, and answers a confirmation if there is one to answer.
  const auto enter = [&](const char* side, bool confirmed) {
    Modals.Drive([=](TForm& form) {
      Child<TVynLookupCombo>(&form, QString("frmTrdAcc%1.lcTrdAcc").arg(side))->SetKeyValue(simulator::kTrader.account);
      Fill(&form, QString("frmPrice%1.edPrice").arg(side), "92");
      Fill(&form, QString("frmQty%1.edQty").arg(side), "1");
      Click(&form, *side ? side : "Ok");
    });
    if (confirmed) Modals.Answer(mrYes);
    Press(Main->focusWidget(), "F2");
  };
  CXProfile().OverrideConfirmation(dollar, coNever);
  enter("", false);
  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER").size() == 1; }));
  const QStringList unconfirmed = Modals.Texts();

  // Asked for although the user has switched confirmations off, in a two-sided dialog too.
  Settings().Profile().ConfirmTransactions = false;
  CXProfile().DualOrderDialogs = true;
  CXProfile().OverrideConfirmation(dollar, coAlways);
  enter("Buy", true);
  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER").size() == 2; }));

  EXPECT_THAT(unconfirmed.join('\n').toStdString(), Not(HasSubstr("Do you really")));
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("Do you really want to enter order"));
}

TEST_F(OrderEntry, WithdrawsAnOrderFromItsRow) {
  const std::string number = PlaceOrder("92", "2");
  ASSERT_FALSE(number.empty());
  ASSERT_TRUE(WaitFor([this] { return Action("WdOrders").isEnabled(); }));

  Modals.Answer(mrYes);
  Press(Main->focusWidget(), "Ctrl+Del");

  ASSERT_TRUE(WaitFor([this] { return ActiveOrders().empty(); }));
  EXPECT_EQ(Simulator.Select("ORDERS", {{"ORDERNO", number}}).at(0).at("STATUS"), "W");
  // The question names the order as its row shows it, the side in words.
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("withdraw order #" + number + " USDRUB_TOM Buy 2"));
  EXPECT_TRUE(WaitFor([this] { return !Action("WdOrders").isEnabled(); }));
}

TEST_F(OrderEntry, WithdrawsTheMarkedOrdersOneByOneInOneRun) {
  const std::string kept = PlaceOrder("92", "2");
  ASSERT_FALSE(kept.empty());
  for (const double price : {90.0, 91.0}) {
    Main->ExecuteNoUI("ORDER",
                      {{"SECBOARD", "DVNQ"},
                       {"SECCODE", "USDRUB_TOM"},
                       {"BUYSELL", "B"},
                       {"PRICE", price},
                       {"QUANTITY", 1},
                       {"ACCOUNT", simulator::kTrader.account}},
                      {Main.Get(), [](TKelmaJob&) {}});
  }
  IVynBrowser* orders = Main->GetActiveBrowser();
  ASSERT_TRUE(WaitFor([&] { return orders->GetGridView()->Records().Count() == 3; }));
  EXPECT_FALSE(Action("WdOrdersPkt").isEnabled());
  // The two orders other than the one just placed are marked, and one of them is focused.
  const TVynViewRecords& rows = orders->GetGridView()->Records();
  std::vector<TVynRecord*> marked;
  for (int row = 0; row < rows.Count(); ++row) {
    if (rows[row]->AsString("ORDERNO") == QString::fromStdString(kept)) continue;
    orders->SetFocused({0, row});
    marked.push_back(rows[row]);
  }
  for (TVynRecord* row : marked) orders->GetSelection()->Append(row);
  ASSERT_TRUE(WaitFor([this] { return Action("WdOrdersPkt").isEnabled(); }));

  Modals.Answer(mrYes);
  Modals.Drive([](TForm&) {});
  Modals.Answer(mrClose);
  Action("WdOrdersPkt").Execute();

  ASSERT_TRUE(WaitFor([this] { return ActiveOrders().size() == 1; }));
  EXPECT_EQ(ActiveOrders()[0].at("ORDERNO"), kept);
  EXPECT_THAT(Simulator.Transactions("WD_ORDER"), SizeIs(2));
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("withdraw multiple orders (2)"));
}

TEST_F(OrderEntry, ChangesAnOrderByWithdrawingItAndEnteringTheChangedOne) {
  const std::string number = PlaceOrder("92", "2");
  ASSERT_TRUE(WaitFor([this] { return Action("EditOrder").isEnabled(); }));

  QString caption;
  Modals.Drive([&](TForm& form) {
    caption = form.windowTitle();
    EXPECT_EQ(TextOf(&form, "frmQty.edQty"), "2");
    // The price, rather than the hidden quantity that the order left empty.
    TKelmaNumberEdit* price = form.findChild<TfrmTransElemPricePML*>()->PriceEdit();
    EXPECT_EQ(form.focusWidget(), price);
    Picture(&form, "order-change");
    Fill(price, "91.5");
    Click(&form, "Ok");
  });
  Modals.Answer(mrYes);
  Action("EditOrder").Execute();

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER").size() == 2; }));
  EXPECT_THAT(caption.toStdString(), HasSubstr(number));
  EXPECT_EQ(Simulator.Select("ORDERS", {{"ORDERNO", number}}).at(0).at("STATUS"), "W");
  ASSERT_THAT(ActiveOrders(), SizeIs(1));
  EXPECT_EQ(ActiveOrders()[0].at("PRICE"), "91.5");
  EXPECT_EQ(ActiveOrders()[0].at("QUANTITY"), "2");
}

TEST_F(OrderEntry, KeepsEveryControlOfTheChangeOfAnOrderWithItsRestoreInSightOnALaptop) {
  EXPECT_THAT(ChangeOfAnOrderOutOfSight(ZoomedLaptopScreen(), "order-change-laptop"), IsEmpty());
}

// As another program or the Russian terminal shows them: amid blanks, with a line's end, grouped by blanks.
TEST_F(OrderEntry, ChangesAnOrderToThePriceAndLotsPastedAndSendsThemAsItsConfirmationShowsThem) {
  ASSERT_FALSE(PlaceOrder("92", "2").empty());
  ASSERT_TRUE(WaitFor([this] { return Action("EditOrder").isEnabled(); }));
  QStringList confirmed;
  Modals.Drive([&](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransOrder&>(form);
    for (const auto& [edit, text] : {std::pair{dialog.FindFrame<TfrmTransElemPricePML>()->PriceEdit(), " 92.4300\n"},
                                     {dialog.FindFrame<TfrmTransElemQtyA>()->QtyEdit(), "1\u00A0000"}}) {
      QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
      Press(edit, "Ctrl+A, Ctrl+V");
    }
    Click(&dialog, "Ok");
  });
  ConfirmKeepingPriceAndLots(confirmed);
  Action("EditOrder").Execute();

  ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("ORDER").size() == 2; }));
  const auto params = Simulator.Transactions("ORDER").at(1).params;
  EXPECT_EQ(confirmed, QStringList({"92.4300", "1,000"}));
  EXPECT_EQ(params.at("PRICE"), "92.43");
  EXPECT_EQ(params.at("QUANTITY"), "1000");
}

TEST_F(OrderEntry, CopiesAnOrderIntoANewOne) {
  const std::string number = PlaceOrder("92", "2");
  ASSERT_TRUE(WaitFor([this] { return Action("CopyOrder").isEnabled(); }));

  Modals.Drive([](TForm& form) {
    Picture(&form, "order-copy");
    Click(&form, "Ok");
  });
  Modals.Answer(mrYes);
  Action("CopyOrder").Execute();

  ASSERT_TRUE(WaitFor([this] { return ActiveOrders().size() == 2; }));
  for (const auto& order : ActiveOrders()) {
    EXPECT_EQ(order.at("PRICE"), "92");
    EXPECT_EQ(order.at("QUANTITY"), "2");
    EXPECT_EQ(order.at("ACCOUNT"), simulator::kTrader.account);
  }
}

TEST_F(OrderEntry, ShowsTheOrdersCommissionAndSingleLimitOnRequest) {
  QString before, hint, delta, after, commission, requantified, cleared;
  Modals.Drive([&](TForm& form) {
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92");
    Fill(&form, "frmQty.edQty", "1");
    before = TextOf(&form, "frmCommission.lbLimitAfter");
    hint = Child(&form, "frmCommission.CalcCommission")->toolTip();
    std::tie(commission, after) = CalculatedCommission(form);
    delta = TextOf(&form, "frmCommission.lbLimitDelta");
    Fill(&form, "frmQty.edQty", "2");
    requantified = TextOf(&form, "frmCommission.lbCommission") + TextOf(&form, "frmCommission.lbLimitAfter");
    // Asked again and changed before the answer comes: the answer is for the former order and is not shown.
    const TVynTable* answers = Main->MainStore().Tables().Find("COMMISSION_ORDER");
    ASSERT_TRUE(answers);
    const int answered = answers->Records().Count();
    form.findChild<TfrmTransElemCommission*>()->CalcCommissionClick();
    dynamic_cast<TdlgBaseTE&>(form).UpdateActions();
    Child<QTabBar>(&form, "BuySell")->setCurrentIndex(1);
    EXPECT_TRUE(WaitFor([&] { return answers->Records().Count() > answered; }, 30'000));
    Settle();
    cleared = TextOf(&form, "frmCommission.lbCommission") + " " + TextOf(&form, "frmCommission.lbLimitAfter");
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");

  EXPECT_EQ(before, "-");
  EXPECT_EQ(hint, "Calculate order commission and single limit required");
  EXPECT_NE(delta, "0.00") << delta.toStdString();
  EXPECT_EQ(commission, "9.20");
  EXPECT_EQ(requantified, "--") << "another quantity outdates both figures";
  EXPECT_EQ(cleared, "- -");
}

TEST_F(OrderEntry, SaysThatNoCommissionCameWhenTheSessionDropsBeforeItsRequestRuns) {
  QString shown;
  Modals.Drive([&](TForm& form) {
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92");
    Fill(&form, "frmQty.edQty", "1");
    ASSERT_NO_FATAL_FAILURE(QueueTheSessionsEnd());
    Click(&form, "frmCommission.CalcCommission");
    dynamic_cast<TdlgBaseTE&>(form).UpdateActions();
    EXPECT_TRUE(WaitFor([&] { return Main->UlmarManager().State() == kcsDisconnected; }));
    EXPECT_TRUE(WaitFor([&] { return TextOf(&form, "frmCommission.lbCommission") == "calculation n/a"; }, 15'000));
    shown = TextOf(&form, "frmCommission.lbCommission");
    Click(&form, "Cancel");
  });
  // The notice of the lost session.
  Modals.Answer(mrClose);
  Press(Main->focusWidget(), "F2");

  EXPECT_EQ(shown, "calculation n/a");
}

TEST_F(OrderEntry, AsksTheCommissionOfAnOrderWithItsHiddenLots) {
  QString commission;
  Modals.Drive([&](TForm& form) {
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92");
    Fill(&form, "frmQty.edQty", "1");
    Fill(&form, "frmHidden.edHidden", "2");
    commission = CalculatedCommission(form).first;
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");

  EXPECT_EQ(commission, "27.60");
}

TEST_F(OrderEntry, ShowsNoValueForAnOrderWorthMoreThanItsBoxHolds) {
  QStringList values;
  Modals.Drive([&](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransOrder&>(form);
    Fill(dialog.FindFrame<TfrmTransElemPricePML>()->PriceEdit(), "99999.9999");
    // Ten billion lots of a thousand dollars, and then two lots.
    for (const char* lots : {"9999999999", "2"}) {
      Fill(dialog.FindFrame<TfrmTransElemQtyA>()->QtyEdit(), lots);
      Press(dialog.FindFrame<TfrmTransElemQtyA>()->QtyEdit(), "Tab");
      values << Child<TKelmaNumberEdit>(&form, "frmValue.edValue")->Text();
    }
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");
  EXPECT_THAT(values, ElementsAre("", "199999999.80"));
}

TEST_F(OrderEntry, ShowsTheLargestQuantityAndValueWhole) {
  const QStringList cut = CutFiguresOfTheLargestOrder("en");
  EXPECT_THAT(cut, IsEmpty()) << cut.join('\n').toStdString();
}

TEST_F(OrderEntry, ShowsTheCommissionOfTheOrderAndOfItsTradeThatTheDialogWorkedOutBeforeSending) {
  EXPECT_THAT(CommissionsOfAFilledBid(), ElementsAre("9.24", "9.24", "9.24"));
}

TEST_F(OrderEntry, ShowsTheLargestQuantityUnderTheQuickQuantitiesWithoutMovingTheRowsBelowAndFillsItInOnAClick) {
  QString largest, filled;
  int moved = -1;
  Modals.Drive([&](TForm& form) {
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92");
    ASSERT_TRUE(WaitFor([] { return OrderRisk() && OrderRisk()->Ready(); }, 30'000));
    Settle();
    const QWidget* below = Child(&form, "frmHidden.edHidden");
    const int before = below->mapTo(&form, QPoint()).y();
    Click(&form, "frmQty.CalcMaxQty");
    auto* shown = Child<QLabel>(&form, "frmQty.MaxQty");
    EXPECT_TRUE(WaitFor([&] { return shown->isVisible() && shown->text().front().isDigit(); }));
    Settle();
    moved = below->mapTo(&form, QPoint()).y() - before;
    largest = shown->text();
    Picture(&form, "order-largest-quantity");
    Click(shown);
    filled = TextOf(&form, "frmQty.edQty");
    Settle();
    Picture(&form, "order-largest-quantity-filled");
    EXPECT_EQ(LargestOffTheValuesLine(form).toStdString(), "");
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");

  EXPECT_EQ(moved, 0);
  EXPECT_FALSE(largest.isEmpty());
  EXPECT_EQ(filled, largest);
}

TEST_F(OrderEntry, SaysSoWhereTheRiskDataIsMissingAndNeverShowsNoLimit) {
  ScriptedPrompts prompts;
  QString figures;
  bool maxQtyShown = true;
  Modals.Drive([&](TForm& form) {
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92");
    Fill(&form, "frmQty.edQty", "1");
    ASSERT_TRUE(WaitFor([] { return OrderRisk() && OrderRisk()->Ready(); }, 30'000));
    // The firm's single limit drops out of the store.
    TVynTable& positions = *Main->MainStore().Tables().Find("POSITIONS");
    for (int row = positions.Records().Count() - 1; row >= 0; --row) {
      if (positions.Records()[row]->AsString("TAG") == "UTSL") positions.Records()[row]->Delete();
    }
    Click(&form, "frmCommission.CalcCommission");
    EXPECT_TRUE(WaitFor([&] { return prompts.Shown.size() == 1; }));
    figures = TextOf(&form, "frmCommission.lbLimitDelta") + " | " + TextOf(&form, "frmCommission.lbLimitAfter");
    Click(&form, "frmQty.CalcMaxQty");
    EXPECT_TRUE(WaitFor([&] { return prompts.Shown.size() == 2; }));
    maxQtyShown = Child<QLabel>(&form, "frmQty.MaxQty")->isVisible();
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");

  EXPECT_EQ(figures, "calculation n/a | calculation n/a");
  EXPECT_FALSE(maxQtyShown);
  for (const TUserPrompt& shown : prompts.Shown) EXPECT_EQ(shown.message, "Could not perform calculations");
}

TEST_F(OrderEntry, EntersBothSidesOfATwoSidedOrderWithdrawingTheActiveBuyOrdersFirst) {
  const std::string withdrawn = PlaceOrder("91", "1");
  ASSERT_FALSE(withdrawn.empty());
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); }));
  CXProfile().DualOrderDialogs = true;
  bool buyAlone = false, okAlone = true, okBoth = false;
  Modals.Drive([&](TForm& form) {
    ASSERT_NE(dynamic_cast<TdlgDualOrder*>(&form), nullptr);
    const auto fill = [&](const QString& side, const char* price, const char* quantity) {
      Child<TVynLookupCombo>(&form, "frmTrdAcc" + side + ".lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
      Fill(&form, "frmPrice" + side + ".edPrice", price);
      Fill(&form, "frmQty" + side + ".edQty", quantity);
      dynamic_cast<TdlgDualOrder&>(form).UpdateActions();
    };
    fill("Buy", "92", "2");
    buyAlone = Child<QWidget>(&form, "Buy")->isEnabled() && !Child<QWidget>(&form, "Sell")->isEnabled();
    okAlone = Child<QWidget>(&form, "Ok")->isEnabled();
    fill("Sell", "93", "1");
    okBoth = Child<QWidget>(&form, "Ok")->isEnabled();
    Click(&form, "WithdrawBuy");
    Click(&form, "Ok");
  });
  Modals.Answer(mrYes);
  Modals.Answer(mrYes);
  Press(Main->focusWidget(), "F2");

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER").size() == 3; }));
  EXPECT_TRUE(buyAlone);
  EXPECT_FALSE(okAlone);
  EXPECT_TRUE(okBoth);
  std::vector<std::string> sent;
  for (const auto& transaction : Simulator.Transactions()) {
    if (transaction.name == "WD_ORDERS" || transaction.name == "ORDER") {
      sent.push_back(transaction.name + " " + transaction.params.at("BUYSELL"));
    }
  }
  EXPECT_THAT(sent, ElementsAre("ORDER B", "WD_ORDERS B", "ORDER B", "ORDER S"));
  const auto withdrawal = Simulator.Transactions("WD_ORDERS").at(0).params;
  EXPECT_EQ(withdrawal.at("SECCODE"), "USDRUB_TOM");
  EXPECT_EQ(Simulator.Select("ORDERS", {{"ORDERNO", withdrawn}}).at(0).at("STATUS"), "W");
  EXPECT_EQ(Simulator.Transactions("ORDER")[2].params.at("PRICE"), "93");
  EXPECT_EQ(Simulator.Transactions("ORDER")[2].params.at("PRICEYIELDENTERTYPE"), "P");
}

TEST_F(OrderEntry, FillsOnlyTheSideOfACopiedOrderInTheTwoSidedDialog) {
  SellWithoutADialog();
  ASSERT_TRUE(WaitFor([this] { return ActiveOrders().size() == 1; }));
  ShowActive(Main.Get());
  Action("Orders").Execute();
  ASSERT_TRUE(WaitFor([this] { return Focus({{"BUYSELL", "S"}}) && Action("CopyOrder").isEnabled(); }));
  CXProfile().DualOrderDialogs = true;
  QStringList shown;
  Modals.Drive([&](TForm& form) {
    for (const char* field : {"frmPriceBuy.edPrice", "frmQtyBuy.edQty", "frmPriceSell.edPrice", "frmQtySell.edQty"}) {
      shown << TextOf(&form, field);
    }
    Click(&form, "Cancel");
  });
  Action("CopyOrder").Execute();

  EXPECT_THAT(shown, ElementsAre("", "", "93.0000", "3"));
}

TEST_F(OrderEntry, LetsTheUserChooseTwoSidedDialogsInThePreferences) {
  EXPECT_FALSE(CXProfile().DualOrderDialogs);
  Modals.Drive([](TForm& form) {
    Click(&form, "OrderOptions.DualOrderDialogs");
    Click(&form, "Ok");
  });
  Action("Preferences").Execute();

  EXPECT_TRUE(CXProfile().DualOrderDialogs);
  EXPECT_TRUE(CXProfile().CloseOnSuccess);
  Modals.Drive([](TForm& form) {
    EXPECT_TRUE(Child<QCheckBox>(&form, "OrderOptions.DualOrderDialogs")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(&form, "OrderOptions.ShowQuantityFirst")->isEnabled());
    Click(&form, "OrderOptions.DualOrderDialogs");
    Click(&form, "Cancel");
  });
  Action("Preferences").Execute();
  EXPECT_TRUE(CXProfile().DualOrderDialogs) << "Cancel stores nothing";
}

TEST_F(OrderEntry, LetsTheUserSetTheTurboTimeoutsAmongTheAdvancedOptions) {
  QStringList shown;
  Modals.Drive([&](TForm& form) {
    auto* lock = Child<QSpinBox>(&form, "edLockTimeout");
    if (Child<QWidget>(&form, "AdvancedPage")->isAncestorOf(lock))
      shown << lock->text() << TextOf(&form, "edOffTimeout");
    // More than a day stays as typed, and OK waits for it.
    Fill(lock, "90000");
    EXPECT_EQ(lock->text(), "90000");
    EXPECT_FALSE(Child<QWidget>(&form, "Ok")->isEnabled());
    Fill(lock, "0");
    Fill(&form, "edOffTimeout", "120");
    Click(&form, "Ok");
  });
  Action("Preferences").Execute();

  EXPECT_THAT(shown, ElementsAre("60", "300"));
  EXPECT_EQ(CXProfile().TurboModeLockTimeout, 0);
  EXPECT_EQ(CXProfile().TurboModeOffTimeout, 120);
}

TEST_F(OrderEntry, PutsTheQuantityAboveThePriceInBothBoxesWhenTheProfileAsks) {
  CXProfile().DualOrderDialogs = true;
  CXProfile().ShowQuantityFirst = true;
  std::vector<bool> quantityFirst;
  Modals.Drive([&](TForm& form) {
    for (const char* side : {"Buy", "Sell"}) {
      const QWidget* price = Child<QWidget>(&form, QString("frmPrice") + side);
      const QWidget* quantity = Child<QWidget>(&form, QString("frmQty") + side);
      quantityFirst.push_back(quantity->y() < price->y());
    }
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");

  EXPECT_THAT(quantityFirst, ElementsAre(true, true));
}

TEST_F(OrderEntry, KeepsOrdersDealsAndTheirSwapsInPacketsOfTheirOwn) {
  std::vector<std::string> pages;
  Modals.Drive([&](TForm& form) {
    const auto* tabs = Child<QTabWidget>(&form, "Packets");
    for (int index = 0; index < tabs->count(); ++index) {
      const auto* page = qobject_cast<const TfrmOrderPacket*>(tabs->widget(index));
      pages.push_back(page ? page->TransName().toStdString() : "");
    }
    Click(&form, "Cancel");
  });
  Action("OrderPacket").Execute();

  EXPECT_THAT(pages, ElementsAre("ORDER", "ORDER_SWAP", "NEGDEAL", "NEGDEAL_SWAP"));
}

TEST_F(OrderEntry, LoadsIntoADealsPacketOnlyTheDealsOfItsKind) {
  const auto rows = LoadPacket("NEGDEAL_SWAP",
                               "SECBOARD\tSECCODE\tBUYSELL\tPRICE\tQUANTITY\tCPFIRMID\n"
                               "CNGD\tUSD_TODTOM\tB\t0.03\t10\tHRBR00200000\n"
                               "CNGD\tUSDRUB_TOM\tS\t92.5\t10\tHRBR00200000\n");

  // The spot deal is refused.
  ASSERT_THAT(rows, SizeIs(1));
  EXPECT_EQ(rows[0]->AsString("SECCODE"), "USD_TODTOM");
}

TEST_F(OrderEntry, GivesALoadedPacketRowTheUsersFirmAsTheFirmOfItsAccount) {
  const auto rows =
      LoadPacket("ORDER",
                 "SECBOARD\tSECCODE\tBUYSELL\tPRICE\tQUANTITY\tMKTLIMIT\tSPLITFLAG\tPRICEYIELDENTERTYPE\tACCOUNT\n"
                 "DVNQ\tUSDRUB_TOM\tB\t92\t1\tL\tS\tP\tNRTH001CURR0\n");

  ASSERT_THAT(rows, SizeIs(1));
  EXPECT_EQ(rows[0]->AsString("TRDACCFIRMID"), simulator::kTrader.firm);
}

TEST_F(OrderEntry, ShowsThePricesOfAPacketWithTheDecimalsOfTheirInstruments) {
  const auto rows =
      LoadPacket("ORDER",
                 "SECBOARD\tSECCODE\tBUYSELL\tPRICE\tQUANTITY\tMKTLIMIT\tSPLITFLAG\tPRICEYIELDENTERTYPE\tACCOUNT\n"
                 "DVNQ\tUSDRUB_TOM\tB\t92.1\t1\tL\tS\tP\tNRTH001CURR0\n"
                 "DVNQ\tEURUSD_SPT\tS\t1.08\t1\tL\tS\tP\tNRTH001CURR0\n");

  ASSERT_THAT(rows, SizeIs(2));
  EXPECT_EQ(rows[0]->Format("PRICE"), "92.1000");
  EXPECT_EQ(rows[1]->Format("PRICE"), "1.08000");
}

TEST_F(OrderEntry, LoadsSwapPacketRowsWithoutTheModesThatASwapOrderAlwaysHas) {
  // Neither kind of packet needs the account, which may come from the firm.
  const QByteArray modeless = "SECBOARD\tSECCODE\tBUYSELL\tPRICE\tQUANTITY\n";
  std::map<std::string, size_t> loaded;
  for (const auto& [kind, security] : {std::pair{"ORDER_SWAP", "USD_TODTOM"}, std::pair{"ORDER", "USDRUB_TOM"}}) {
    loaded[kind] = LoadPacket(kind, modeless + "DVNQ\t" + security + "\tB\t0.03\t1\n").size();
  }

  EXPECT_THAT(loaded, ElementsAre(Pair("ORDER", 0), Pair("ORDER_SWAP", 1)));
}

TEST_F(OrderEntry, OffersToSaveToAPacketOnlyTheMarkedRowsOfAWindowWhoseRowsAPacketTakes) {
  IVynBrowser* securities = Main->GetActiveBrowser();
  securities->GetSelection()->Append(securities->GetGridView()->Records()[0]);
  Main->UpdateActions();
  EXPECT_FALSE(Action("SaveToPacket").isEnabled());
  EXPECT_FALSE(Action("AcceptPacket").isEnabled());
  Press(Main->focusWidget(), "Ctrl+Shift+F2");
  EXPECT_EQ(Main->findChild<QLabel*>("StatusText")->text().toStdString(),
            "Order packet for selected orders is not supported");

  ASSERT_FALSE(PlaceOrder("92", "2").empty());
  IVynBrowser* orders = Main->GetActiveBrowser();
  orders->GetSelection()->Append(orders->GetGridView()->Records()[0]);
  Main->UpdateActions();
  EXPECT_TRUE(Action("SaveToPacket").isEnabled());
  EXPECT_FALSE(Action("AcceptPacket").isEnabled()) << "an own order is accepted by no packet";
}

TEST_F(OrderEntry, SavesTheMarkedOwnOrdersToTheirPacketAndOpensItsPage) {
  const std::string first = PlaceOrder("92", "2");
  ASSERT_FALSE(first.empty());
  SellWithoutADialog();
  IVynBrowser* orders = Main->GetActiveBrowser();
  ASSERT_TRUE(WaitFor([&] { return orders->GetGridView()->Records().Count() == 2; }));
  for (TVynRecord* row : orders->GetGridView()->Records()) orders->GetSelection()->Append(row);
  ASSERT_TRUE(WaitFor([this] { return Action("SaveToPacket").isEnabled(); }));

  QString dialogClass, page;
  std::vector<std::string> rows;
  Modals.Drive([&](TForm& form) {
    dialogClass = form.metaObject()->className();
    Click(&form, "Ok");
  });
  Modals.Answer(mrClose);
  Modals.Drive([&](TForm& form) {
    const auto* pages = Child<QTabWidget>(&form, "Packets");
    page = pages->tabText(pages->currentIndex());
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "Ctrl+Shift+F2");

  EXPECT_EQ(dialogClass, "salvent::TdlgStoreOrdersToPacket");
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("2 orders added to packet"));
  EXPECT_EQ(page, TranslateConst("PktOrders"));
  const TVynTable& packet = *Main->MainStore().Tables().GetTable("SYS_PKT_ORDER");
  for (const TVynRecord* row : packet.Records()) {
    rows.push_back(
        QStringList{row->AsString("BUYSELL"), row->Format("PRICE"), row->AsString("QUANTITY")}.join(' ').toStdString());
  }
  EXPECT_THAT(rows, UnorderedElementsAre("B 92.0000 2", "S 93.0000 3"));
}

/// The practice trader, with Russian chosen.
TEST_F(OrderEntry, SendsASwapOrderAsALimitOrderAtSplitPrices) {
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USD_TODTOM"}}); }));
  QString caption;
  Modals.Drive([&](TForm& form) {
    caption = form.windowTitle();
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "-0.01");
    Fill(&form, "frmQty.edQty", "2");
    Picture(&form, "swap");
    Click(&form, "Ok");
  });
  Modals.Answer(mrYes);
  Press(Main->focusWidget(), "F2");

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER_SWAP").size() == 1; }));
  EXPECT_EQ(caption, "Enter SWAP Order");
  const auto sent = Simulator.Transactions("ORDER_SWAP")[0].params;
  EXPECT_EQ(sent.at("SECCODE"), "USD_TODTOM");
  EXPECT_EQ(sent.at("PRICE"), "-0.01");
  EXPECT_EQ(sent.at("MKTLIMIT"), "L");
  EXPECT_EQ(sent.at("SPLITFLAG"), "S");
  EXPECT_EQ(sent.at("PRICEYIELDENTERTYPE"), "P");
}

TEST_F(OrderEntry, ShowsASwapsValueOnOneLineAndKeepsTheRowsOfTheTwoBoxesInLine) {
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USD_TODTOM"}}); }));
  QString value;
  std::vector<int> lines;
  QStringList clipped;
  std::vector<int> offsets;
  for (const QString side : {"", "Buy"}) {
    CXProfile().DualOrderDialogs = !side.isEmpty();
    Modals.Drive([&](TForm& form) {
      // The sell side of the two-sided dialog is left empty, so its information is a line shorter.
      Fill(&form, "frmQty" + side + ".edQty", "250");
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      const auto* info = Child<QLabel>(&form, "frmQty" + side + ".LotSize");
      value = info->text().section(u'\n', 1);
      const QFontMetrics metrics(info->font());
      const int flags = int(info->alignment()) | (info->wordWrap() ? Qt::TextWordWrap : 0);
      lines.push_back(metrics.boundingRect(info->contentsRect(), flags, info->text()).height() / metrics.lineSpacing());
      clipped += ClippedTexts(*Child<QWidget>(&form, "frmQty" + side));
      if (!side.isEmpty()) {
        for (const char* row : {"frmHidden%1", "frmPosition%1", "frmTrdAccFirm%1"}) {
          const auto top = [&](const char* box) { return Child<QWidget>(&form, QString(row).arg(box))->y(); };
          offsets.push_back(top("Sell") - top("Buy"));
        }
      }
      Picture(&form, side.isEmpty() ? "swap-value" : "swap-dual");
      Click(&form, "Cancel");
    });
    Press(Main->focusWidget(), "F2");
  }

  EXPECT_EQ(value, "Value: 25,000,000 US dollar");
  EXPECT_THAT(lines, Each(2)) << "the lot size, and the value with its currency";
  EXPECT_THAT(clipped.join("\n").toStdString(), IsEmpty());
  EXPECT_THAT(offsets, Each(0));
}

TEST_F(OrderEntry, SaysThatAnOrderWhoseAnswerWasLostMayHaveRunAndLaterWhetherItDid) {
  using simulator::Fault;
  using simulator::Request;
  // The link is cut as the answer goes out, or before the order reaches the exchange; the client library logs on
  // again and sends the order once more, and then the link fails again, so that the terminal gives the server up.
  const struct {
    const char* name;
    std::vector<Fault> faults;
    TQELResult code;
    bool ran;
  } cases[] = {
      {"the resent order's link is cut too",
       {Fault::DropAfter().On(Request::Transaction), Fault::DropAfter().On(Request::Transaction)},
       QEL_TOOSLOW,
       true},
      {"the logon after the cut is refused",
       {Fault::DropAfter().On(Request::Transaction), Fault::Refuse(simulator::Status::BadRequest).On(Request::Relogon)},
       QEL_CONNREJECTED,
       true},
      {"neither try reaches the exchange",
       {Fault::DropBefore().On(Request::Transaction), Fault::DropBefore().On(Request::Transaction)},
       QEL_TOOSLOW,
       false},
  };
  const PromptsInDialogs prompts;
  for (const auto& [name, faults, code, ran] : cases) {
    SCOPED_TRACE(name);
    const std::size_t runs = Simulator.Select("ORDERS", {{"USERID", simulator::kTrader.id}}).size();
    for (const Fault& fault : faults) Simulator.Trading().Inject(fault);
    Modals.Clear();
    EnterOrder("92", "3");
    ASSERT_TRUE(WaitFor([this] { return Main->Session.OfflineMode; }));
    Settle();

    EXPECT_EQ(Simulator.Select("ORDERS", {{"USERID", simulator::kTrader.id}}).size(), runs + (ran ? 1 : 0));
    EXPECT_FALSE(QApplication::activeModalWidget());
    const QString told = Modals.Texts().join('\n');
    EXPECT_THAT(told.toStdString(), HasSubstr("Outcome unknown"));
    // An order that may be on the exchange is not one that has been filled: no message says it ran.
    EXPECT_THAT(told.toStdString(), HasSubstr("so the exchange may have accepted it. Don't send it again"));
    EXPECT_THAT(told.toStdString(), HasSubstr("tells you whether it was accepted"));
    EXPECT_THAT(told.toStdString(), Not(HasSubstr(" run")));
    EXPECT_THAT(told.toStdString(), HasSubstr(QString("Error Code:\t%1\n").arg(code).toStdString()));
    const TVynTable& log = *Main->MainStore().Tables().GetTable("SYS_TRANSLOG");
    const QString logged = log.Records().Last()->AsString("TRANSACTION");
    EXPECT_EQ(log.Records().Last()->AsString("STATUS"), "");
    EXPECT_THAT(log.Records().Last()->AsString("MESSAGE").toStdString(), StartsWith("Outcome unknown"));
    const int number = log.Records().Last()->AsInteger("TRANSNO");

    // Once the trader is back, the terminal finds the order by what it was sent with.
    Modals.Clear();
    LogOff();
    LogOn();
    // Unless the terminal has told it meanwhile.
    if (!Modals.Texts().join('\n').contains("What became of the order")) {
      Modals.Drive([=](TForm& form) {
        Picture(&form, ran ? "lost-answer-found" : "lost-answer-found-not-run");
        form.SetModalResult(mrClose);
      });
    }
    ASSERT_TRUE(WaitFor([this] { return Modals.Texts().join('\n').contains("What became of the order"); }));
    const std::vector<simulator::TextRecord> orders = Simulator.Select("ORDERS", {{"USERID", simulator::kTrader.id}});
    EXPECT_THAT(Modals.LastText().toStdString(),
                HasSubstr(ran ? "Buy 3 USDRUB_TOM at 92.0000 was accepted by the exchange: it is order " +
                                    orders.back().at("ORDERNO")
                              : "Buy 3 USDRUB_TOM at 92.0000 is not on the exchange: you may send it again."));
    const TVynRecord* row = Main->MainStore().Tables().GetTable("SYS_TRANSLOG")->Records().Find({number});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->AsString("TRANSACTION"), logged);
    EXPECT_EQ(row->AsString("STATUS"), ran ? "Y" : "N");
    EXPECT_EQ(
        row->AsString("MESSAGE").toStdString(),
        ran ? "Accepted by the exchange as order " + orders.back().at("ORDERNO") + "; its answer was lost with the link"
            : "Not on the exchange; its answer was lost with the link");
    ChooseTheDollar();
  }
}

TEST_F(OrderEntry, FindsOutAtOnceWhetherAnOrderRanWhenItsLinkWasMadeAgainToAnotherGateway) {
  const PromptsInDialogs prompts;
  Simulator.Trading().Inject(simulator::Fault::DropAfter().On(simulator::Request::Transaction).AsAnotherServer());
  EnterOrder("92", "3");

  ASSERT_TRUE(WaitFor([this] { return Modals.Texts().join('\n').contains("What became of the order"); }));
  const QString told = Modals.Texts().join('\n');
  EXPECT_THAT(told.toStdString(), HasSubstr("Outcome unknown"));
  EXPECT_THAT(told.toStdString(), HasSubstr("[916]"));
  EXPECT_THAT(told.toStdString(), HasSubstr("Buy 3 USDRUB_TOM at 92.0000 was accepted by the exchange: it is order " +
                                            ActiveOrders()[0].at("ORDERNO")));
  EXPECT_EQ(Main->UlmarManager().State(), kcsConnected);
  EXPECT_EQ(Main->MainStore().Tables().GetTable("SYS_TRANSLOG")->Records().Last()->AsString("STATUS"), "Y");
}

TEST_F(OrderEntry, KeepsEveryControlOfItsDialogsWithinReachOnAShortScreen) {
  const struct {
    QScreen* screen;
    const char* security;
    bool dual;
  } cases[] = {{QGuiApplication::primaryScreen(), "USDRUB_TOM", false},
               {&LaptopScreen(), "USDRUB_TOM", false},
               {&LaptopScreen(), "USD_TODTOM", false},
               {&LaptopScreen(), "USDRUB_TOM", true}};
  QStringList faults;
  for (const auto& [screen, security, dual] : cases) {
    const QRect workArea = screen->availableGeometry();
    Main->SetBounds(workArea);
    ASSERT_TRUE(WaitFor([&] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", security}}); }));
    CXProfile().DualOrderDialogs = dual;
    const bool tall = screen == QGuiApplication::primaryScreen();
    const bool sent = !tall && !dual && security == QString("USDRUB_TOM");
    Modals.Drive([&](TForm& form) {
      const QString name = QString("%1 on %2: ").arg(form.metaObject()->className(), screen->name());
      if (!workArea.contains(form.frameGeometry())) faults << name + "off the screen";
      // A laptop holds the one-sided dialogs whole.
      if ((tall || !dual) && TBodyScroller::Of(form)) faults << name + "scrolls";
      for (const char* button : {"Ok", "Cancel"}) {
        if (!InSight(Child(&form, button))) faults << name + button + " out of sight";
      }
      // The focus goes through every control to the buttons, and each shows as the focus reaches it. The last one
      // brings the figures below it along.
      const TBodyScroller* scroller = TBodyScroller::Of(form);
      bool endShown = true;
      QWidget* cancel = Child(&form, "Cancel");
      for (int tab = 0; tab < 100 && form.focusWidget() != cancel; ++tab) {
        Press(&form, "Tab");
        QWidget* focused = form.focusWidget();
        if (!InSight(focused)) faults << name + focused->objectName() + " out of sight";
        if (scroller && scroller->isAncestorOf(focused)) {
          endShown = scroller->verticalScrollBar()->value() == scroller->verticalScrollBar()->maximum();
        }
      }
      if (!endShown) faults << name + "the end out of sight";
      Picture(&form, QString("fit-%1-%2%3").arg(screen->name(), security, dual ? "-dual" : ""));
      if (!sent) return Press(&form, "Escape");

      Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
      Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92");
      Fill(&form, "frmQty.edQty", "3");
      Press(Child(&form, "frmQty.edQty"), "Return");
    });
    if (sent) Modals.Answer(mrYes);
    Press(Main->focusWidget(), "F2");
    ASSERT_TRUE(WaitFor([&] { return !QApplication::activeModalWidget(); }));
  }

  EXPECT_THAT(faults.join("\n").toStdString(), IsEmpty());
  EXPECT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER").size() == 1; }));
}

}  // namespace
}  // namespace salvent
