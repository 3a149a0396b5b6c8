#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>

#include "tests/edition/support/OrderEntry.h"

namespace salvent {
namespace {

struct OrderEntryInRussian : OrderEntry {
  void SetUp() override {
    Settings().Globals().Language = "Russian";
    OrderEntry::SetUp();
  }

  void ConfirmKeepingPriceAndLots(QStringList& shown) { OrderEntry::ConfirmKeepingPriceAndLots(shown, "Цена", "Лоты"); }
};

TEST_F(OrderEntryInRussian, SavesOwnOrdersToAPacketInADialogOfItsLanguage) {
  ASSERT_FALSE(PlaceOrder("92", "2").empty());
  IVynBrowser* orders = Main->GetActiveBrowser();
  orders->GetSelection()->Append(orders->GetGridView()->Records()[0]);
  ASSERT_TRUE(WaitFor([this] { return Action("SaveToPacket").isEnabled(); }));
  Modals.Drive([&](TForm& form) {
    Settle();
    Picture(&form, "save-to-packet-russian");
    EXPECT_EQ(EnglishTexts(form).join('\n').toStdString(), "");
    EXPECT_THAT(ClippedTexts(form), IsEmpty());
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "Ctrl+Shift+F2");
}

TEST_F(OrderEntryInRussian, AsksWhetherToGoOnLoadingAPacketAndShowsTheStatusOfARefusedRowWhole) {
  Settings().Profile().OrderPacketSettings.AskConfirmation = false;
  const QString path = TestSettings.Folder + "refused.txt";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "SECBOARD\tSECCODE\tBUYSELL\tPRICE\tQUANTITY\tMKTLIMIT\tSPLITFLAG\tPRICEYIELDENTERTYPE\tACCOUNT\n"
      "DVNQ\tUSDRUB_TOM\tB\tabc\t1\tL\tS\tP\tNRTH001CURR0\n"
      "DVNQ\tUSDRUB_TOM\tB\t92\t1\tL\tS\tP\tNOBODY\n");
  file.close();
  ScriptedPrompts prompts;
  prompts.Answers = {mrYes};
  QStringList cut;
  Modals.Drive([&](TForm& editor) {
    const auto pages = editor.findChildren<TfrmOrderPacket*>();
    const auto page = std::ranges::find(pages, "ORDER", &TfrmOrderPacket::TransName);
    ASSERT_NE(page, pages.end());
    Child<QTabWidget>(&editor, "Packets")->setCurrentWidget(*page);
    Modals.ChooseFile(path, 2);
    Click(Child<QPushButton>(*page, "Load"));
    Modals.Drive([](TForm& run) {
      Click(&run, "StartStop");
      ASSERT_TRUE(WaitFor([&] { return TextOf(&run, "ErrorsNum") == "1"; }));
      Click(&run, "Close");
    });
    Click(&editor, "ExecuteAll");
    Settle();
    EXPECT_TRUE(WaitFor([&] { return (cut = CutCells(editor)).isEmpty(); })) << cut.join('\n').toStdString();
    Click(&editor, "Cancel");
  });
  Action("OrderPacket").Execute();

  ASSERT_FALSE(prompts.Shown.empty());
  EXPECT_EQ(prompts.Shown[0].message, "Продолжить загрузку пакета?");
}

TEST_F(OrderEntryInRussian, ShowsTheLargestQuantityAndValueWhole) {
  const QStringList cut = CutFiguresOfTheLargestOrder("ru");
  EXPECT_THAT(cut, IsEmpty()) << cut.join('\n').toStdString();
}

TEST_F(OrderEntryInRussian, ShowsTheLargestQuantityUnderTheQuickQuantitiesWithItsCaptionWhole) {
  QString caption, largest;
  QStringList clipped;
  Modals.Drive([&](TForm& form) {
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92");
    ASSERT_TRUE(WaitFor([] { return OrderRisk() && OrderRisk()->Ready(); }, 30'000));
    Click(&form, "frmQty.CalcMaxQty");
    auto* shown = Child<QLabel>(&form, "frmQty.MaxQty");
    EXPECT_TRUE(WaitFor([&] { return shown->isVisible() && shown->text().front().isDigit(); }));
    Settle();
    caption = TextOf(&form, "frmQty.Max");
    largest = shown->text();
    clipped = ClippedTexts(form);
    EXPECT_EQ(LargestOffTheValuesLine(form).toStdString(), "");
    Picture(&form, "largest-quantity-shown-ru");
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");

  EXPECT_EQ(caption, "Макс.:");
  EXPECT_THAT(largest.toStdString(), MatchesRegex("[0-9 \xC2\xA0]+"));
  EXPECT_THAT(clipped, IsEmpty()) << clipped.join('\n').toStdString();
}

TEST_F(OrderEntryInRussian, ShowsTheCommissionOfTheOrderAndOfItsTradeThatTheDialogWorkedOutBeforeSending) {
  EXPECT_THAT(CommissionsOfAFilledBid(), ElementsAre("9,24", "9,24", "9,24"));
}

TEST_F(OrderEntryInRussian, NamesTheOrderToWithdrawByItsNumberOnceAndItsSideInWords) {
  const std::string number = PlaceOrder("92", "2");
  ASSERT_FALSE(number.empty());
  ASSERT_TRUE(WaitFor([this] { return Action("WdOrders").isEnabled(); }));
  const PromptsInDialogs prompts;
  // The question, answered yes, and then the exchange's reply, each as the trader reads it.
  QStringList read;
  for (const auto& [picture, answer] :
       {std::pair{"withdrawal-question-russian", mrYes}, {"withdrawal-russian", mrClose}}) {
    Modals.Drive([&read, picture, answer](TForm& form) {
      Settle();
      Picture(&form, picture);
      read << VisibleTexts(&form).join('\n');
      ClickButtonWithResult(form, answer);
    });
  }
  Press(Main->focusWidget(), "Ctrl+Del");
  ASSERT_TRUE(WaitFor([&] { return read.size() == 2; }));
  // The number stands apart from its sign, on the same line: the question and the exchange write it alike.
  EXPECT_THAT(read[0].toStdString(), HasSubstr("снять заявку №\u00A0" + number + " USDRUB_TOM Покупка 2"));
  EXPECT_THAT(read[1].toStdString(), HasSubstr("Заявка №\u00A0" + number + " снята"));
  EXPECT_TRUE(WaitFor([this] { return ActiveOrders().empty(); }));
}

// The order whose answer was lost is named as the confirmation showed it: its lots grouped and its price with the
// decimal comma; and the terminal tells in words that read as Russian whether the exchange has it. Neither message
// speaks of the order as filled: the exchange may only have taken it.
TEST_F(OrderEntryInRussian, TellsWhatBecameOfAnOrderWhoseAnswerWasLostInItsNumbersAsTheyWereShown) {
  const PromptsInDialogs prompts;
  Simulator.Trading().Inject(simulator::Fault::DropAfter().On(simulator::Request::Transaction).AsAnotherServer());
  EnterOrder("92", "1000");

  ASSERT_TRUE(WaitFor([this] { return Modals.Texts().join('\n').contains("Что стало с заявкой"); }));
  // The message keeps the words in the guillemets on one line with no-break spaces, as it does the number and its sign.
  const QString told = Modals.Texts().join('\n').replace(QChar(0x00A0), u' ');
  EXPECT_THAT(told.toStdString(),
              HasSubstr("Заявка «Купить 1 000 USDRUB_TOM по 92,0000» принята биржей: это заявка № " +
                        ActiveOrders()[0].at("ORDERNO") + "."));
  EXPECT_THAT(told.toStdString(), HasSubstr("поэтому биржа могла её принять"));
  EXPECT_THAT(told.toStdString(), Not(HasSubstr("исполнен")));
}

// A client's type in Russian is far longer than its one-letter code.
TEST_F(OrderEntryInRussian, ShowsTheRowsOfEveryDropDownOfItsOrderDialogsWhole) {
  const struct {
    const char* security;
    bool dual;
  } cases[] = {{"USDRUB_TOM", false}, {"USDRUB_TOM", true}, {"USD_TODTOM", false}, {"USD_TODTOM", true}};
  QStringList cut;
  for (const auto& [security, dual] : cases) {
    // The dropped lists took the activation from the main window.
    ShowActive(Main.Get());
    ASSERT_TRUE(WaitFor([&] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", security}}); }));
    CXProfile().DualOrderDialogs = dual;
    Modals.Drive([&](TForm& form) {
      Settle();
      for (const QString& list : CutDropDowns(form)) cut << QString("%1 %2: %3").arg(security).arg(dual).arg(list);
      Press(&form, "Escape");
    });
    Press(Main->focusWidget(), "F2");
    ASSERT_TRUE(WaitFor([&] { return !QApplication::activeModalWidget(); }));
  }
  EXPECT_THAT(cut, IsEmpty()) << cut.join('\n').toStdString();
}

// The near leg of a swap sells what the far leg buys back, and the tabs of the swap's dialogs say so in either form.
TEST_F(OrderEntryInRussian, ShowsTheSwapOrderDialogsInRussianWithBothLegsOnTheirTabs) {
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USD_TODTOM"}}); }));
  QStringList english;
  QStringList sides;
  for (const bool dual : {false, true}) {
    CXProfile().DualOrderDialogs = dual;
    Modals.Drive([&, dual](TForm& form) {
      Settle();
      Picture(&form, dual ? "swap-dual-russian" : "swap-russian");
      english << EnglishTexts(form);
      if (dual) {
        for (const char* box : {"BuyBox", "SellBox"}) sides << Child<QGroupBox>(&form, box)->title().trimmed();
        for (const char* button : {"Buy", "Sell"}) sides << Child<QAbstractButton>(&form, button)->text();
      } else {
        const auto* tabs = Child<QTabBar>(&form, "BuySell");
        for (int tab = 0; tab < tabs->count(); ++tab) sides << tabs->tabText(tab);
      }
      Click(&form, "Cancel");
    });
    Press(Main->focusWidget(), "F2");
  }

  EXPECT_EQ(english.join('\n').toStdString(), "");
  EXPECT_THAT(sides, ElementsAre("Продажа/Покупка", "Покупка/Продажа", "Продажа/Покупка", "Покупка/Продажа",
                                 "Продать/Купить", "Купить/Продать"));
}

TEST_F(OrderEntryInRussian, SaysWhyTheExchangeRefusesAPurchaseBeyondWhatTheAccountHasFunded) {
  Simulator.Execute(simulator::kManager.id, "SET_BANKACC_FULLCOVERED",
                    {{"BANKACCID", "NRTH00100001"}, {"FULLCOVEREDBUY", "Y"}});
  QStringList clipped;
  // 5406 lots at 92.5 cost 500,055,000 roubles, of which the account holds 500 million.
  const QString refusal = RefusalOf(simulator::kTrader.account, "92.5", "5406", "prefunding-refusal-russian", clipped);

  EXPECT_THAT(refusal.toStdString(),
              AllOf(HasSubstr("Расчётному коду «NRTH00100001» запрещена торговля без полного предварительного "
                              "депонирования: его плановая позиция в RUB упала бы до"),
                    HasSubstr("ниже 0,00; уменьшите сделку или пополните расчётный код не менее чем на "
                              "55\u00a0000,00 RUB")));
  EXPECT_THAT(clipped, IsEmpty());
  EXPECT_THAT(ActiveOrders(), IsEmpty());
}

TEST_F(OrderEntryInRussian, SendsThePriceAndLotsAsTypedWithTheRussianKeysAndShowsThemSoInTheConfirmation) {
  struct Case {
    const char* price;
    const char* lots;
    bool pasted;
    const char* confirmedPrice;
    const char* confirmedLots;
    const char* sentPrice;
    const char* sentLots;
  };
  const QString group(QChar(0xA0));
  const Case cases[] = {
      {"92,5", "1 000", false, "92,5000", "1 000", "92.5", "1000"},
      {"92ю25", "003", false, "92,2500", "3", "92.25", "3"},
      {"092б4475", " 7 ", false, "92,4475", "7", "92.4475", "7"},
      // As another program or the English terminal shows them.
      {"92.45", "1 000", true, "92,4500", "1 000", "92.45", "1000"},
  };
  std::size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    QStringList confirmed;
    Modals.Drive([&](TForm& form) {
      auto& dialog = dynamic_cast<TdlgTransOrder&>(form);
      TKelmaNumberEdit* price = dialog.FindFrame<TfrmTransElemPricePML>()->PriceEdit();
      TKelmaNumberEdit* lots = dialog.FindFrame<TfrmTransElemQtyA>()->QtyEdit();
      for (const auto& [edit, text] : {std::pair{price, c.price}, {lots, c.lots}}) {
        if (c.pasted) {
          QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
          Press(edit, "Ctrl+A, Ctrl+V");
        } else {
          Fill(edit, QString::fromUtf8(text));
        }
      }
      Child<TVynLookupCombo>(&dialog, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
      Click(&dialog, "Ok");
    });
    ConfirmKeepingPriceAndLots(confirmed);
    Press(Main->focusWidget(), "F2");

    ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("ORDER").size() == sent + 1; }));
    const auto params = Simulator.Transactions("ORDER").at(sent++).params;
    EXPECT_EQ(confirmed, QStringList({c.confirmedPrice, QString(c.confirmedLots).replace(u' ', group)}));
    EXPECT_EQ(params.at("PRICE"), c.sentPrice);
    EXPECT_EQ(params.at("QUANTITY"), c.sentLots);
  }
}

TEST_F(OrderEntryInRussian, NamesOnEnterTheEmptyBoxThatKeepsOkGrey) {
  Modals.Drive([&](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransOrder&>(form);
    TKelmaNumberEdit* price = dialog.FindFrame<TfrmTransElemPricePML>()->PriceEdit();
    TKelmaNumberEdit* lots = dialog.FindFrame<TfrmTransElemQtyA>()->QtyEdit();
    Child<TVynLookupCombo>(&dialog, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Press(price, "Ctrl+A, Delete");
    Fill(lots, "2");
    EXPECT_EQ(ShownNote(price), "");
    Press(lots, "Return");
    EXPECT_TRUE(WaitForNote(price));
    EXPECT_EQ(ShownNote(price).toStdString(), "Цена: обязательное поле");
    EXPECT_TRUE(price->hasFocus());
    Click(&dialog, "Cancel");
  });
  Press(Main->focusWidget(), "F2");
  EXPECT_THAT(Simulator.Transactions("ORDER"), IsEmpty());
}

TEST_F(OrderEntryInRussian, ChangesAnOrderToThePriceAndLotsTypedWithTheRussianKeys) {
  ASSERT_FALSE(PlaceOrder("92", "2").empty());
  QStringList confirmed;
  Modals.Drive([&](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransOrder&>(form);
    Picture(&dialog, "order-change-russian");
    Fill(dialog.FindFrame<TfrmTransElemPricePML>()->PriceEdit(), "092,5");
    Fill(dialog.FindFrame<TfrmTransElemQtyA>()->QtyEdit(), " 1 000 ");
    Click(&dialog, "Ok");
  });
  ConfirmKeepingPriceAndLots(confirmed);
  ASSERT_TRUE(WaitFor([this] { return Action("EditOrder").isEnabled(); }));
  Action("EditOrder").Execute();

  ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("ORDER").size() == 2; }));
  const auto params = Simulator.Transactions("ORDER").at(1).params;
  EXPECT_EQ(confirmed, QStringList({"92,5000", QString("1 000").replace(u' ', QChar(0xA0))}));
  EXPECT_EQ(params.at("PRICE"), "92.5");
  EXPECT_EQ(params.at("QUANTITY"), "1000");
}

TEST_F(OrderEntryInRussian, KeepsEveryControlOfTheChangeOfAnOrderWithItsRestoreInSightOnALaptop) {
  EXPECT_THAT(ChangeOfAnOrderOutOfSight(ZoomedLaptopScreen(), "order-change-laptop-russian"), IsEmpty());
}

/// A sponsored client, in either language.
struct SponsoredOrderEntry : OrderEntry, WithParamInterface<const char*> {
  void SetUp() override {
    Settings().Globals().Language = GetParam();
    LogOn(simulator::kClient1);
    ChooseTheDollar();
  }
};

TEST_P(SponsoredOrderEntry, SaysWhyTheExchangeRefusesAnOrderFromAnAccountThatHisRestrictionsKeepToAnotherBoard) {
  const bool russian = QString(GetParam()) == "Russian";
  // His account is kept to the negotiated deals board in place of the order book.
  for (const auto& [board, status] : {std::pair{"DVNQ", "D"}, std::pair{"CNGD", "A"}}) {
    Simulator.Execute(simulator::kFirmAdmin.id, "SET_U_TRDACC_BOARD_RESTR",
                      {{"FIRMID", simulator::kClient1.firm},
                       {"SMALIMITSOWNERTYPE", "U"},
                       {"USERID", simulator::kClient1.id},
                       {"TRDACCID", simulator::kClient1.account},
                       {"BOARDID", board},
                       {"USERLIMITSTATUS", status}});
  }
  QStringList clipped;
  const QString refusal =
      RefusalOf(simulator::kClient1.account, "92.5", "1", QString("account-board-refusal-") + GetParam(), clipped);

  EXPECT_THAT(
      refusal.toStdString(),
      HasSubstr(russian ? "Пользователю CLIENT1 запрещено торговать в режиме DVNQ по торговому счёту «NRTH001CURR0»"
                        : "CLIENT1 may not trade on board DVNQ for trading account 'NRTH001CURR0'"));
  EXPECT_THAT(clipped, IsEmpty());
  EXPECT_THAT(Simulator.Select("ORDERS", {{"USERID", simulator::kClient1.id}}), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, SponsoredOrderEntry, Values("English", "Russian"),
                         [](const auto& language) { return std::string(language.param); });

}  // namespace
}  // namespace salvent
