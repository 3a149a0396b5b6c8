#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include <QElapsedTimer>

#include "bench/practice/Practice.h"
#include "bench/support/RoundTrips.h"
#include "bench/support/Waiting.h"
#include "edition/MainForm.h"
#include "platform/Fixed.h"
#include "plugins/rfs/RfsDisplayFrame.h"
#include "plugins/rfs/RfsModule.h"
#include "plugins/rfs/RfsTakerFrame.h"
#include "simulator/exchange/Simulator.h"
#include "ui/toolkit/forms/Application.h"

// A trader runs an auction in the taker's window while the practice liquidity provider quotes it anew, a better offer
// each time. Each trip runs from the moment the auction's row with that offer leaves the exchange, in the reply to the
// terminal's refresh, to the moment the buy button is painted with it; the time until the refresh is the session's
// refresh interval, and is not counted.
namespace bench {
namespace {

using namespace salvent;
using Clock = std::chrono::steady_clock;

constexpr int kBlocks = 10;
constexpr int kQuotesPerBlock = 10;
constexpr qint64 kStartLimitMs = 60'000;
constexpr qint64 kQuoteLimitMs = 10'000;
/// About the size of a refresh request and of a reply with an auction's row.
constexpr std::size_t kRequestBytes = 100;
constexpr std::size_t kReplyBytes = 400;

[[noreturn]] void Fail(const char* message) {
  std::fprintf(stderr, "bench_rfs: %s\n", message);
  std::exit(EXIT_FAILURE);
}

bool WaitFor(const std::function<bool()>& condition, qint64 limitMs) {
  return bench::WaitFor(condition, limitMs, 1);
}

void PrepareSettings(simulator::Simulator& exchange) {
  SavePracticeSettings({.trading = QString::fromStdString(exchange.Trading().Host()),
                        .clearing = QString::fromStdString(exchange.Clearing().Host()),
                        .sessions = {{"RFS", QString::fromStdString(exchange.Rfs().Host())}},
                        .user = "TRADER",
                        .boards = {"DVNQ", "SDBP", "CNGD"}});
}

TfrRfsTaker* FindTaker(TfmMain& main) {
  for (const auto& child : main.MDIManager().Children()) {
    auto* display = qobject_cast<TfrRfsDisplay*>(child.data());
    auto* taker = display ? qobject_cast<TfrRfsTaker*>(display->ActionFrame()) : nullptr;
    // One that is in sight, which paints.
    if (taker && !taker->visibleRegion().isEmpty()) return taker;
  }
  return nullptr;
}

}  // namespace

void QuoteToScreen() {
  int argc = 1;
  char name[] = "bench_rfs";
  char* argv[] = {name, nullptr};
  const TApplication application(argc, argv);

  // When the auctions left the exchange, on the gateway's thread. The reply that brought an offer is the last to have
  // left before the offer was painted: the terminal reads the auctions five times a second.
  std::mutex readsLock;
  std::vector<Clock::time_point> reads;
  simulator::Simulator exchange({.rate = 10, .recordTransactions = false, .onRead = [&](const std::string& table) {
                                   if (table != "AUCTIONS") return;
                                   const std::scoped_lock lock(readsLock);
                                   reads.push_back(Clock::now());
                                 }});
  PrepareSettings(exchange);
  auto main = StartTerminal("TRADER", "trader");
  if (!main) Fail("the terminal refused to start");
  // A screen on which the sheet's taker windows are in sight.
  main->resize(1920, 1080);
  const auto rfsReady = [] {
    const TmdlRFS* module = TmdlRFS::Instance();
    return module && module->Client() && module->Client()->State() == kcsConnected && module->Storage() &&
           module->RfsTakerFrame->isEnabled();
  };
  if (!WaitFor([&] { return main->Session.Good && rfsReady(); }, kStartLimitMs)) Fail("no request-for-stream session");
  TmdlRFS::Instance()->RfsTakerFrame->trigger();
  TfrRfsTaker* taker = nullptr;
  const auto startable = [&] {
    taker = FindTaker(*main);
    auto* start = taker ? taker->findChild<QPushButton*>("StartStop") : nullptr;
    return start && start->isEnabled();
  };
  if (!WaitFor(startable, kStartLimitMs)) Fail("the taker's window can't start an auction");
  auto* security = taker->findChild<TVynLookupCombo*>("SecCode");
  security->SelectValue("USDRUB_TOM");
  taker->findChild<QComboBox*>("cbDuration")->setEditText("300");
  ClickOn(taker->findChild<QPushButton*>("StartStop"));
  if (!WaitFor([&] { return taker->AuctionID() != 0; }, kQuoteLimitMs)) Fail("the auction didn't start");
  const std::string auction = std::to_string(taker->AuctionID());
  // The figure is the taker window's own: the table windows of the sheet, which a refresh repaints too, are minimized.
  // The grids' painting has a benchmark of its own.
  for (const auto& child : main->MDIManager().Children()) {
    if (child && child->Frame() && !child->isAncestorOf(taker)) child->Frame()->Minimize();
  }

  // The buy button tells when it has been painted with the awaited offer.
  auto* buy = taker->findChild<TRfsPaintedButton*>("TakeBuy");
  TFixed awaited;
  std::optional<Clock::time_point> painted;
  buy->OnPaint = [&, paint = buy->OnPaint](QPainter& painter) {
    paint(painter);
    if (!painted && StrToFixedDef(taker->BuyPrice(), {}) == awaited) painted = Clock::now();
  };

  // Well below the robots' offers, and a step lower each time, so that each quote is the best.
  int step = 0;
  CompareTimedWithLoopback(
      "rfs.quote_to_screen", kRequestBytes, kReplyBytes,
      [&] {
        const TFixed offer = StrToFixed(QString::number(90.0 - 0.0025 * ++step, 'f', 4), TFormatSettings::Invariant());
        awaited = offer;
        painted.reset();
        {
          const std::scoped_lock lock(readsLock);
          reads.clear();
        }
        exchange.Execute("RIVAL", "RFS_QUOTE_PLACE",
                         {{"AUCTIONID", auction},
                          {"BUYSELL", " "},
                          {"BUYPRICE", "80"},
                          {"SELLPRICE", FixedToStr(offer, TFormatSettings::Invariant()).toStdString()}});
        if (!WaitFor([&] { return painted.has_value(); }, kQuoteLimitMs)) {
          std::fprintf(stderr, "bench_rfs: awaited %s, shown %s\n", qPrintable(FixedToStr(awaited)),
                       qPrintable(taker->BuyPrice()));
          Fail("a quote wasn't painted");
        }
        const std::scoped_lock lock(readsLock);
        const auto brought =
            std::ranges::find_if(reads.rbegin(), reads.rend(), [&](auto read) { return read <= *painted; });
        if (brought == reads.rend()) Fail("an offer was painted before the exchange sent it");
        return std::chrono::duration<double, std::micro>(*painted - *brought).count();
      },
      kBlocks, kQuotesPerBlock, Placement::Free);
  main = TOwned<TfmMain>();
  SetMainForm(nullptr);
}

}  // namespace bench

int main() {
  bench::QuoteToScreen();
}
