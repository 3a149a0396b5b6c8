#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "platform/Variant.h"
#include "plugins/rfs/RfsMakerFrame.h"
#include "plugins/rfs/RfsModule.h"
#include "settings/Settings.h"
#include "settings/storage/ParamsStorage.h"
#include "store/tables/VynRecord.h"
#include "store/views/VynView.h"
#include "tests/plugins/support/RfsShellTest.h"
#include "tests/ui/toolkit/support/Input.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using simulator::Fault;
using simulator::Request;
using test::Child;
using test::WaitFor;

/// The practice liquidity provider quotes in the maker's window, in a main window where no other module loads the
/// trading session's accounts.
class RfsMakerWindow : public test::RfsShellTest {
protected:
  void LogOnAsProvider() {
    LogOn(simulator::kRival);
    ASSERT_TRUE(WaitFor([&] { return RfsConnected() && Module->LQProvider() == TmdlRFS::lqYes; }, 20000));
  }

  /// Larchfield's trader asks for a two-way price of 2000 dollars, and the provider opens the maker's window on it.
  TfrRfsMaker* OpenMakerOnARequest() {
    const std::string reply = StartTrusteesAuction();
    const QString id = QString::fromStdString(reply.substr(reply.find('#') + 1, 10));
    auto* incoming = dynamic_cast<TfrBaseBrowse*>(OpenTable("RfsIncomingAuctions"));
    if (!incoming) return nullptr;
    const bool listed = WaitFor([&] {
      const TVynView* view = incoming->GetGridView();
      for (int row = 0; view && row < view->Records().Count(); ++row) {
        if (view->Records()[row]->AsString("AUCTIONID") != id) continue;
        incoming->SetFocused({0, row});
        Main->UpdateActions();
        return true;
      }
      return false;
    });
    if (!listed) return nullptr;
    Module->RfsMakerFrame->trigger();
    TfrRfsMaker* maker = nullptr;
    const bool opened = WaitFor([&] {
      maker = Main->findChild<TfrRfsMaker*>();
      return maker && maker->AuctionID() != 0;
    });
    return opened ? maker : nullptr;
  }
};

TEST_F(RfsMakerWindow, TakesTheFirmsAccountWhenTheTradingSessionsAccountsComeAfterThoseOfTheRequestForStream) {
  LogOnAsProvider();
  // The trading session's next refresh is held at the exchange, and its loads wait behind it.
  const int refreshes = Simulator.Trading().Count(Request::Refresh);
  Simulator.Trading().Inject(Fault::Stall().On(Request::Refresh));
  ASSERT_TRUE(WaitFor([&] { return Simulator.Trading().Count(Request::Refresh) > refreshes; }));
  TfrRfsMaker* maker = OpenMakerOnARequest();
  ASSERT_TRUE(maker);
  auto* account = Child<TVynLookupCombo>(maker, "TrdAcc");
  ASSERT_TRUE(WaitFor([&] { return Module->Store()->Tables().Find("TRDACC")->Records().Count() > 0; }));
  EXPECT_FALSE(account->CurrentRow());

  Simulator.Trading().Resume();
  EXPECT_TRUE(WaitFor([&] { return account->CurrentRow() != nullptr; }));
  EXPECT_EQ(VarToStr(account->KeyValue()), simulator::kRival.account);
}

TEST_F(RfsMakerWindow, KeepsTheClientAndCommentThatTheMakerTypedBeforeTheTradingSessionsClientsCame) {
  LogOnAsProvider();
  // Those of the last quote, which the window shows where the maker has typed none.
  Settings().Storage().Find("TfrRfsMaker").Params = TVynParams{{"CLIENTCODE", "C01"}, {"BROKERREF", "Desk 1"}};
  const int refreshes = Simulator.Trading().Count(Request::Refresh);
  Simulator.Trading().Inject(Fault::Stall().On(Request::Refresh));
  ASSERT_TRUE(WaitFor([&] { return Simulator.Trading().Count(Request::Refresh) > refreshes; }));
  TfrRfsMaker* maker = OpenMakerOnARequest();
  ASSERT_TRUE(maker);
  test::Type(Child<QWidget>(maker, "ClientCode"), "C42");
  test::Type(Child<QWidget>(maker, "BrokerRef"), "Hedge desk");

  // A load asked for after the window's ends after it.
  bool loaded = false;
  Main->UlmarManager().LoadTable("CLIENTCODES", {}, false, {maker, [&](TKelmaJob&) { loaded = true; }});
  Simulator.Trading().Resume();
  ASSERT_TRUE(WaitFor([&] { return loaded && Child<TVynLookupCombo>(maker, "TrdAcc")->CurrentRow(); }));
  EXPECT_EQ(VarToStr(Child<TVynLookupCombo>(maker, "ClientCode")->Value()), "C42");
  EXPECT_EQ(test::TextOf(maker, "BrokerRef"), "Hedge desk");
}

}  // namespace
}  // namespace salvent
