#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QElapsedTimer>

#include "bench/order/Figures.h"
#include "bench/practice/Practice.h"
#include "bench/support/RoundTrips.h"
#include "bench/support/Waiting.h"
#include "edition/MainForm.h"
#include "edition/books/OrderbookCX.h"
#include "engine/UlmarManager.h"
#include "market/settings/CXSettings.h"
#include "simulator/exchange/Simulator.h"
#include "store/model/VynStore.h"
#include "ui/toolkit/forms/Application.h"

// A trader with the shipped desktop live on a moving market clicks the turbo panel's buttons, buying and selling a lot
// in turn; each trip runs from the click until the order reaches the simulator's gateway.
namespace bench {
namespace {

using namespace salvent;

constexpr int kBlocks = 60;
constexpr int kClicksPerBlock = 10;
constexpr qint64 kStartLimitMs = 60'000;
constexpr qint64 kArrivalLimitMs = 10'000;
/// About the size of an order transaction and its reply on the wire.
constexpr std::size_t kRequestBytes = 300;
constexpr std::size_t kReplyBytes = 100;

[[noreturn]] void Fail(const char* message) {
  std::fprintf(stderr, "bench_order: %s\n", message);
  std::exit(EXIT_FAILURE);
}

bool WaitFor(const std::function<bool()>& condition, qint64 limitMs) {
  return bench::WaitFor(condition, limitMs, 5);
}

/// The rival's firm has one settlement account, which gives the default trading account.
void PrepareSettings(simulator::Simulator& exchange) {
  SavePracticeSettings({.trading = QString::fromStdString(exchange.Trading().Host()),
                        .clearing = QString::fromStdString(exchange.Clearing().Host()),
                        .user = "RIVAL",
                        .boards = {"DVNQ", "SDBP", "CNGD"},
                        .profile = [] {
                          // One who trades with a click reads the results in the orders, not in a box after each.
                          Settings().Profile().AsyncTransactions = true;
                          auto& turbo = dynamic_cast<TCXProfile&>(Settings().Profile());
                          turbo.TurboModeWarningFired = true;
                          turbo.TurboModeLockTimeout = 0;
                          turbo.TurboModeOffTimeout = 0;
                        }});
}

bool DesktopLive(TfmMain& main) {
  if (!main.AllowedToOpenTables()) return false;
  for (const char* name : {"SECURITIES", "EXT_ORDERBOOK", "BANKACC", "TRDACC"}) {
    const TVynTable* table = main.MainStore().Tables().Find(name);
    if (!table || table->Records().Count() == 0) return false;
  }
  return true;
}

TfrBrowseOrderbookCX* FindBook(TfmMain& main) {
  for (const auto& child : main.MDIManager().Children()) {
    if (auto* book = qobject_cast<TfrBrowseOrderbookCX*>(child.data())) return book;
  }
  return nullptr;
}

}  // namespace

void ClickToWire() {
  int argc = 1;
  char name[] = "bench_order";
  char* argv[] = {name, nullptr};
  const TApplication application(argc, argv);

  std::atomic<int> arrivals = 0;
  // When the last order reached the gateway. A trip ends there, rather than when the window's thread, painting what
  // the click changed, next looks.
  std::atomic<std::chrono::steady_clock::rep> arrivedAt = 0;
  simulator::Simulator exchange({.rate = 50, .recordTransactions = false, .onArrival = [&](const std::string& call) {
                                   if (call != "ORDER") return;
                                   arrivedAt = std::chrono::steady_clock::now().time_since_epoch().count();
                                   ++arrivals;
                                 }});
  PrepareSettings(exchange);
  auto main = StartTerminal("RIVAL", "rival");
  if (!main) Fail("the terminal refused to start");
  if (!WaitFor([&] { return main->Session.Good && FindBook(*main); }, kStartLimitMs)) Fail("no session or no book");
  for (const char* table : {"BANKACC", "TRDACC"}) main->UlmarManager().LoadTable(table);
  TfrBrowseOrderbookCX* book = FindBook(*main);
  TfrTurboOrder* panel = book->frmTurboOrder;
  panel->show();
  if (!WaitFor([&] { return DesktopLive(*main) && !book->Indices().empty(); }, kStartLimitMs)) {
    Fail("the desktop didn't come alive");
  }
  // Buttons under other windows paint nothing, and their clicks would cost less than a trader's.
  if (panel->BuyButton->visibleRegion().isEmpty()) Fail("the turbo panel lies under other windows");
  // A click every second on the panel's clock, so that none is taken for a bounce.
  panel->TickCount = [tick = 0u]() mutable { return tick += 1000; };
  panel->neOrderValue->SetText("1");
  panel->cbTurboMode->click();
  if (!panel->TurboMode()) Fail("turbo mode didn't come on");

  bool buy = true;
  CompareTimedWithLoopback(
      "order.click_to_wire", kRequestBytes, kReplyBytes,
      [&] {
        const int before = arrivals;
        QPushButton* button = buy ? panel->BuyButton : panel->SellButton;
        buy = !buy;
        if (!WaitFor([&] { return button->isEnabled(); }, kArrivalLimitMs)) Fail("a side of the book stayed empty");
        const std::chrono::steady_clock::time_point clicked = std::chrono::steady_clock::now();
        ClickOn(button);
        if (!WaitFor([&] { return arrivals > before; }, kArrivalLimitMs)) Fail("an order didn't arrive");
        const std::chrono::steady_clock::time_point arrived{std::chrono::steady_clock::duration(arrivedAt)};
        return std::chrono::duration<double, std::micro>(arrived - clicked).count();
      },
      kBlocks, kClicksPerBlock);
  main = TOwned<TfmMain>();
  SetMainForm(nullptr);
}

}  // namespace bench
