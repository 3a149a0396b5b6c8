#pragma once

#include <string>
#include <vector>

#include <QPushButton>

#include <gtest/gtest.h>

#include "platform/Variant.h"
#include "plugins/rfs/RfsDisplayFrame.h"
#include "plugins/rfs/RfsTakerFrame.h"
#include "simulator/exchange/model/PlainText.h"
#include "tests/plugins/support/RfsShellTest.h"
#include "ui/controls/actions/VynContext.h"
#include "ui/controls/lookup/LookupCombo.h"

namespace test {

/// A trader asks for prices in the taker's window by keys and clicks, as the practice makers stream them.
class RfsTakerTest : public RfsShellTest {
protected:
  explicit RfsTakerTest(const QString& language = {}) : RfsShellTest(language) {}

  /// Opens the window from the request-for-stream menu and waits until it shows a security, and with `ready` until it
  /// can start an auction; without `shown`, only until it is open.
  salvent::TfrRfsTaker* OpenTaker(bool ready = true, bool shown = true) {
    EXPECT_TRUE(WaitFor([&] { return Action("RfsTakerFrame").isEnabled(); }))
        << "visible " << Action("RfsTakerFrame").isVisible();
    Action("RfsTakerFrame").trigger();
    salvent::TfrRfsTaker* taker = nullptr;
    salvent::TfrRfsDisplay* window = nullptr;
    EXPECT_TRUE(WaitFor([&] {
      for (salvent::TfrBaseChild* child : Main->MDIManager().Children()) {
        if (auto* display = qobject_cast<salvent::TfrRfsDisplay*>(child)) window = display;
      }
      taker = window ? qobject_cast<salvent::TfrRfsTaker*>(window->ActionFrame()) : nullptr;
      return taker && (!shown || (Child<salvent::TVynLookupCombo>(taker, "SecCode")->CurrentRow() &&
                                  (!ready || Child<QPushButton>(taker, "StartStop")->isEnabled())));
    })) << (window && !dynamic_cast<salvent::IVynBrowseContext*>(window->GetContext().get())->GetTable() ? "unbound "
            : !window                                                                                    ? "no window"
            : !taker                                                                                     ? "no taker"
                     : Child<salvent::TVynLookupCombo>(taker, "SecCode")->Text().toStdString() + " / " +
                           Child<salvent::TVynLookupCombo>(taker, "TrdAcc")->Text().toStdString() + " / " +
                           TextOf(taker, "cbAmount").toStdString() + " accounts " +
                           std::to_string(Module->Store()->Tables().Find("TRDACC")->Records().Count()) + " main " +
                           std::to_string(Main->MainStore().Tables().Find("TRDACC")->Records().Count()) + " list " +
                           std::to_string(
                               Child<salvent::TVynLookupCombo>(taker, "TrdAcc")->ListSource()
                                   ? Child<salvent::TVynLookupCombo>(taker, "TrdAcc")->ListSource()->Records().Count()
                                   : -1) +
                           " shown " + Modals.Texts().join(" | ").toStdString());
    return taker;
  }
  /// Logs on, with the request-for-stream session, and opens the window ready to start an auction.
  salvent::TfrRfsTaker* LogOnAndOpenTaker() {
    LogOnBoth();
    return OpenTaker();
  }
  /// Turns the window to swaps with its button and waits until their list has come: false when it hasn't.
  [[nodiscard]] bool ChoseSwaps(salvent::TfrRfsTaker* taker) {
    Click(taker, "SecTypeButton");
    EXPECT_EQ(TextOf(taker, "SecTypeButton"), "SWAP");
    auto* security = Child<salvent::TVynLookupCombo>(taker, "SecCode");
    return WaitFor([&] { return security->ListSource() && security->ListSource()->Records().Count() > 0; });
  }
  /// Chooses the security, types the amount and the duration and asks for prices.
  void Start(salvent::TfrRfsTaker* taker, const QString& duration = "30", const QString& code = "USDRUB_TOM") {
    auto* security = Child<salvent::TVynLookupCombo>(taker, "SecCode");
    security->SelectValue(code);
    ASSERT_EQ(security->KeyValue(), salvent::Variant(code));
    Fill(taker, "cbAmount", "3m");
    Press(taker, "Tab");
    EXPECT_EQ(TextOf(taker, "cbAmount"), "3M");
    Fill(taker, "cbDuration", duration);
    ASSERT_TRUE(Started(taker));
  }
  /// Presses Start and waits until the window has the auction's number: false when no auction started.
  [[nodiscard]] bool Started(salvent::TfrRfsTaker* taker) {
    Click(taker, "StartStop");
    return WaitFor([&] { return taker->AuctionID() != 0; });
  }
  /// The field `name` of the auction that Start sends, or "no auction" when none started.
  std::string StartedWith(salvent::TfrRfsTaker* taker, const std::string& name) {
    return Started(taker) ? Auctions().back().at(name) : "no auction";
  }
  /// Lets the makers quote until the window shows both sides.
  bool Quoted(salvent::TfrRfsTaker* taker) {
    return WaitFor([&] {
      Simulator.Step(0);
      return !taker->BuyPrice().isEmpty() && !taker->SellPrice().isEmpty();
    });
  }
  static QString StatusText(salvent::TfrRfsTaker* taker) {
    auto* status = Child<QPushButton>(taker, "RfsStatus");
    return status->isVisible() ? status->text() : QString();
  }
  /// The trader's auctions, the latest last: the practice takers start theirs every now and then.
  std::vector<simulator::TextRecord> Auctions() {
    return Simulator.Select("RFS_AUCTIONS", {{"FIRMID", "NRTH00100000"}});
  }
  std::string AuctionStatus() { return Auctions().back().at("STATUS"); }
};

}  // namespace test
