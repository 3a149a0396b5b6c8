// The terminal on the simulator, as a trader uses it all day. Each phase runs in a process of its own, so that its
// start is a true one. The start is timed over several launches, each in a new home, on an exchange that is already up
// and with the settings written beforehand.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/practice/Practice.h"
#include "bench/support/OwnProcess.h"
#include "bench/support/Timing.h"
#include "edition/Edition.h"
#include "edition/MainForm.h"
#include "edition/books/NegdealbookCX.h"
#include "engine/UlmarManager.h"
#include "foundation/utils/Utils.h"
#include "market/settings/CXSettings.h"
#include "platform/DateTime.h"
#include "plugins/base/BasePluginModule.h"
#include "settings/profile/TEProfile.h"
#include "store/tables/VynTable.h"
#include "tools/alerts/AlertMonitor.h"
#include "ui/shell/alerts/AlertCommands.h"
#include "ui/toolkit/forms/Application.h"

namespace bench {
namespace {

using namespace salvent;

constexpr int kWindows = 20;
constexpr int kRowChangesPerSecond = 20'000;
constexpr int kTimerMs = 5;
constexpr qint64 kLoadMs = 60'000;
constexpr qint64 kIdleMs = 20'000;
constexpr qint64 kSettleMs = 5'000;
constexpr qint64 kStartLimitMs = 60'000;
constexpr int kStarts = 9;

/// The tables of the shipped desktop, which have rows once it is live.
const QStringList kDesktopTables = {"SECURITIES", "EXT_ORDERBOOK", "ORDERS", "POSITIONS"};
/// Windows that a trader may open beside the desktop, until there are enough.
const QStringList kMoreWindows = {"AllTrades", "Boards",   "Currs",     "Firms",       "Users",
                                  "BankAcc",   "TrdAcc",   "Markets",   "Instruments", "SettleCodes",
                                  "TradeTime", "TransLog", "BCMessages"};
/// Windows of the instrument that the instruments' window points at.
const QStringList kInstrumentWindows = {"SecOrders", "SecTrades"};
/// The alerts that a trader has set, on the columns of the instruments that change most.
constexpr int kAlerts = 50;
const QStringList kAlertFields = {"LAST", "BID", "OFFER", "HIGH", "LOW"};

[[noreturn]] void Fail(const QString& message) {
  std::fprintf(stderr, "bench_terminal: %s\n", qPrintable(message));
  std::exit(EXIT_FAILURE);
}

/// Starts `process`, which then ends with the benchmark however the benchmark ends, and gives its id.
pid_t StartOwn(QProcess& process, const QString& program, const QStringList& arguments) {
  process.setChildProcessModifier([parent = getpid()] { EndWithParent(parent); });
  process.start(program, arguments);
  return static_cast<pid_t>(process.processId());
}

/// Where the practice exchange's systems listen: trading, clearing, request for stream and algorithmic trading.
struct Systems {
  QString trading;
  QString clearing;
  QString rfs;
  QString algo;
};

/// The practice exchange, in a process of its own.
class Exchange {
public:
  // Its clock starts at midday, so that no order's time window crosses midnight whenever the benchmark runs.
  explicit Exchange(const QStringList& arguments)
      : own_(StartOwn(process_, MainExecutablePath() + "salvent-simulator",
                      arguments + QStringList{"--colleague", "MANAGER", "--clock", "12:00:00"})) {
    while (systems_.trading.isEmpty() || systems_.clearing.isEmpty() || systems_.rfs.isEmpty() ||
           systems_.algo.isEmpty()) {
      if (!process_.waitForReadyRead(20'000)) Fail("the simulator didn't start");
      while (process_.canReadLine()) {
        // It prints the port of each of its systems.
        const QStringList words = QString::fromUtf8(process_.readLine()).split(' ');
        const QString address = "127.0.0.1:" + words.value(1).trimmed();
        if (words.value(0) == "trading") systems_.trading = address;
        if (words.value(0) == "clearing") systems_.clearing = address;
        if (words.value(0) == "rfs") systems_.rfs = address;
        if (words.value(0) == "algo") systems_.algo = address;
      }
    }
  }
  ~Exchange() {
    process_.terminate();
    process_.waitForFinished();
  }

  const Systems& Addresses() const { return systems_; }

private:
  QProcess process_;
  const OwnProcess own_;
  Systems systems_;
};

/// The time on a clock that every process of the machine shares, in microseconds.
qint64 SharedMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

/// Runs the event loop, which sleeps while there is nothing to do.
void Wait(qint64 ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool WaitFor(const std::function<bool()>& condition, qint64 limitMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > limitMs) return false;
    Wait(10);
  }
  return true;
}

/// The settings of a trader who has used the terminal before: the gateway, every board, the desktop.
void PrepareSettings(const Systems& exchange) {
  // The sessions of request for stream and of algorithmic orders run beside the trading one.
  SavePracticeSettings({.trading = exchange.trading,
                        .clearing = exchange.clearing,
                        .sessions = {{"RFS", exchange.rfs}, {"ALGO", exchange.algo}},
                        .user = "TRADER",
                        .boards = {"DVNQ", "SDBP", "CNGD", "LOAD"}});
}

TOwned<TfmMain> StartTerminal() {
  TOwned<TfmMain> main = bench::StartTerminal("TRADER", "trader");
  if (!main) Fail("the terminal refused to start");
  return main;
}

bool DesktopLive(TfmMain& main) {
  if (!main.AllowedToOpenTables() || std::ssize(main.MDIManager().Children()) < 5) return false;
  for (const QString& name : kDesktopTables) {
    const TVynTable* table = main.MainStore().Tables().Find(name);
    if (!table || table->Records().Count() == 0) return false;
  }
  return true;
}

TOwned<TfmMain> LogOnToDesktop() {
  TOwned<TfmMain> main = StartTerminal();
  if (!WaitFor([&] { return DesktopLive(*main); }, kStartLimitMs)) Fail("the desktop didn't come alive");
  return main;
}

bool EnoughWindows(TfmMain& main) {
  return std::ssize(main.MDIManager().Children()) >= kWindows;
}

void Open(TfmMain& main, const QString& code) {
  TAction* action = main.FindAction(code);
  // As of the window and row that are current now, not as of the last idle moment.
  if (action) action->Update();
  if (action && action->isVisible() && action->isEnabled()) {
    action->Execute();
    Wait(100);
  }
}

bool PluginSessionsLive() {
  return std::ranges::all_of(TmdlBaseActions::All(), [](const TmdlBaseActions* module) {
    const auto* plugin = dynamic_cast<const TmdlBasePlugin*>(module);
    return !plugin || plugin->Connected();
  });
}

/// Once the sessions of request for stream and of algorithmic orders are up, a TWAP order that sends a market order of
/// a lot each second for the next ten minutes.
void EnterTwapOrder(TfmMain& main) {
  if (!WaitFor(PluginSessionsLive, kStartLimitMs)) Fail("the plug-ins' sessions didn't connect");
  constexpr int kWindowSeconds = 600;
  const TVynParams order = {{"SECBOARD", "DVNQ"},
                            {"SECCODE", "USDRUB_TOM"},
                            {"BUYSELL", "B"},
                            {"QUANTITY", kWindowSeconds},
                            {"ACCOUNT", "NRTH001CURR0"},
                            {"MKTLIMIT", "M"},
                            {"STARTENTRYTYPE", "C"},
                            {"STOPTIME", Variant::Date(TimeOf(main.UlmarManager().SystemDateTime()) +
                                                       static_cast<double>(kWindowSeconds) / SecsPerDay)},
                            {"INTERVALENTRYTYPE", "N"},
                            {"ORDERSCOUNT", kWindowSeconds}};
  bool entered = false;
  main.ExecuteNoUI("ALGO:ALGOORDER_TWAP", order, {&main, [&](TKelmaJob& job) {
                                                    if (!job.Success) Fail("the TWAP order: " + job.ErrorMsg);
                                                    entered = true;
                                                  }});
  if (!WaitFor([&] { return entered; }, kStartLimitMs)) Fail("the TWAP order got no answer");
}

/// Points the instruments' window at the first row of the board.
void FocusBoard(TfmMain& main, const QString& board) {
  main.FindAction("Secs")->Execute();
  auto* securities = dynamic_cast<IVynBrowser*>(main.GetActiveDisplay());
  if (!securities) return;
  const TVynView* view = securities->GetDataSet();
  for (int row = 0; row < view->Records().Count(); ++row) {
    if (view->Records()[row]->AsString("SECBOARD") == board) return securities->SetFocused({0, row});
  }
}

/// The tables that a trader keeps an eye on, the deal book among them.
void OpenMoreWindows(TfmMain& main) {
  for (const QString& code : kInstrumentWindows) {
    main.FindAction("Secs")->Execute();
    if (auto* securities = dynamic_cast<IVynBrowser*>(main.GetActiveDisplay())) securities->SetFocused({0, 0});
    Open(main, code);
  }
  FocusBoard(main, "CNGD");
  Open(main, "Negdealbook");
  if (!dynamic_cast<TfrBrowseNegdealbookCX*>(main.GetActiveDisplay())) Fail("the deal book didn't open");
  for (const QString& code : kMoreWindows) {
    if (!EnoughWindows(main)) Open(main, code);
  }
  std::fprintf(stderr, "bench_terminal: %zd table windows\n", std::ssize(main.MDIManager().Children()));
}

/// Alerts of every relation on the instruments that move, each a little off the price that it watches, so that they
/// fire and stop as the market moves.
void SetAlerts(TfmMain& main) {
  TAlertMonitor& monitor = main.Module<TAlertCommands>().Monitor();
  if (!WaitFor([&] { return monitor.Configured() && monitor.Securities()->Records().Count() > 0; }, kStartLimitMs))
    Fail("the alerts weren't ready");
  TVynTable& alerts = *monitor.Alerts();
  const TVynTableRecordList& securities = monitor.Securities()->Records();
  const std::vector<TVynRelation>& relations = AlertRelations();
  for (int index = 0; index < kAlerts; ++index) {
    const TVynRecord* security = securities[securities.Count() - 1 - index % securities.Count()];
    const QString field = kAlertFields[index % kAlertFields.size()];
    const TFixed price = security->GetIsNullN(field) ? TFixed(100) : security->AsFixed(field);
    std::unique_ptr<TVynRecord> alert = alerts.NewRow();
    alert->SetDataN("NAME", QString("Alert %1").arg(index + 1));
    alert->SetDataN("SECBOARD", security->GetDataN("SECBOARD"));
    alert->SetDataN("SECCODE", security->GetDataN("SECCODE"));
    alert->SetDataN("ENABLED", QString("Y"));
    alert->SetDataN("STARTTIME", Variant::Date(0));
    alert->SetDataN("STOPTIME", Variant::Date(EncodeTime(23, 59, 59)));
    alert->SetDataN("FIREMODE", QString(" "));
    alert->SetDataN("URGENCY", QString(" "));
    alert->SetDataN("ISACTIVE", QString("N"));
    alert->SetDataN("FIELD", field);
    alert->SetDataN("RELATION", Rel2Str(relations[index % relations.size()]));
    alert->SetDataN("VALUE", price);
    alert->SetDataN("LIMIT", price + TFixed(1));
    alerts.Records().Add(std::move(alert));
  }
  std::fprintf(stderr, "bench_terminal: %d alerts set\n", alerts.Records().Count());
}

double ResidentMegabytes() {
  long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%*ld %ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// How late each tick of a 5 ms timer is, in milliseconds, while the terminal works for `ms`. A tick that comes after
/// a long wait counts once, as the timer fires once.
std::vector<double> TimerLateness(qint64 ms, const std::function<void()>& onHalfTime) {
  std::vector<double> late;
  QElapsedTimer total;
  QElapsedTimer sinceTick;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(kTimerMs);
  bool halfTime = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    late.push_back(std::max(0.0, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6 - kTimerMs));
    sinceTick.start();
    if (!halfTime && total.elapsed() > ms / 2) {
      halfTime = true;
      onHalfTime();
    }
  });
  total.start();
  sinceTick.start();
  timer.start();
  Wait(ms);
  return late;
}

/// How late a 5 ms timer is at each of its due times. A tick that comes after a long wait was due at every 5 ms step of
/// that wait, and each of those due times waits for the rest of the stall: so a stall weighs by its length, as it does
/// for a timer armed at any moment, and can't hide among the many quick ticks around it.
std::vector<double> DueTimeLateness(const std::vector<double>& ticks) {
  std::vector<double> due;
  due.reserve(ticks.size());
  for (const double lateness : ticks) {
    due.push_back(lateness);
    for (double rest = lateness - kTimerMs; rest > 0; rest -= kTimerMs) due.push_back(rest);
  }
  return due;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  const auto index = static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1));
  std::ranges::nth_element(values, values.begin() + index);
  return values[index];
}

/// A minute of heavy trading in 20 windows with 50 alerts set, once the desktop is live.
void UnderLoad() {
  const Exchange exchange({"--load", QString::number(kRowChangesPerSecond)});
  PrepareSettings(exchange.Addresses());
  const TOwned<TfmMain> main = LogOnToDesktop();

  EnterTwapOrder(*main);
  OpenMoreWindows(*main);
  SetAlerts(*main);
  double halfTimeRss = 0;
  const std::vector<double> late = TimerLateness(kLoadMs, [&] { halfTimeRss = ResidentMegabytes(); });
  const double rss = ResidentMegabytes();
  std::printf("terminal.lag_p99_ms %.1f\n", Percentile(DueTimeLateness(late), 0.99));
  std::printf("terminal.rss_mb %.0f\n", rss);
  std::fprintf(stderr, "bench_terminal: %zu ticks of %lld expected, longest wait %.1f ms, p99 of the ticks %.1f ms\n",
               late.size(), kLoadMs / kTimerMs, std::ranges::max(late), Percentile(late, 0.99));
  std::fprintf(stderr, "bench_terminal: %.0f MB after half a minute\n", halfTimeRss);
}

/// Logged on to a market where nothing moves.
void Idle() {
  const Exchange exchange({"--rate", "0"});
  PrepareSettings(exchange.Addresses());
  const TOwned<TfmMain> main = LogOnToDesktop();
  Wait(kSettleMs);
  QElapsedTimer clock;
  clock.start();
  const double before = CpuSeconds();
  Wait(kIdleMs);
  const double busy = CpuSeconds() - before;
  std::printf("terminal.idle_cpu_percent %.1f\n", 100.0 * busy / (static_cast<double>(clock.elapsed()) / 1000.0));
}

/// Starts the terminal as its program does, on the settings written before, and prints "ready" with the moment when
/// its desktop is live: the first time that the window thread waits for more to do with the desktop's tables filled.
void Start() {
  RegisterEdition();
  InstallSettings(std::make_unique<TCXSettingsManager>());
  const TOwned<TfmMain> main = StartTerminal();
  qint64 ready = 0;
  QEventLoop loop;
  const QMetaObject::Connection idle =
      QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
        if (ready != 0 || !DesktopLive(*main)) return;
        ready = SharedMicroseconds();
        loop.quit();
      });
  QTimer::singleShot(kStartLimitMs, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(idle);
  if (ready == 0) Fail("the desktop didn't come alive");
  std::printf("ready %lld\n", ready);
}

/// Runs a phase in a fresh process, in `home` when one is given, and hands each line that it prints to `take`.
void RunPhase(const QString& phase, const QStringList& arguments, const QString& home,
              const std::function<void(const QStringList& words)>& take) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  if (!home.isEmpty()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    child.setProcessEnvironment(environment);
  }
  const OwnProcess own(StartOwn(child, QCoreApplication::applicationFilePath(), QStringList{phase} + arguments));
  if (!child.waitForStarted()) Fail("can't start " + phase);
  while (child.state() != QProcess::NotRunning || child.canReadLine()) {
    if (!child.canReadLine() && !child.waitForReadyRead(-1) && !child.canReadLine()) break;
    while (child.canReadLine()) take(QString::fromUtf8(child.readLine()).trimmed().split(' '));
  }
  child.waitForFinished(-1);
  if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) Fail(phase + " failed");
}

/// Runs a phase in a fresh process and passes its figures on.
void RunPhase(const QString& phase) {
  RunPhase(phase, {}, {}, [](const QStringList& words) {
    std::printf("%s\n", qPrintable(words.join(' ')));
    std::fflush(stdout);
  });
}

/// The median time from the launch of the terminal to its live desktop. Each start has a new home, with the settings
/// written there by a process of their own, and an exchange of its own that is up before the launch, as a trader's
/// exchange is: neither counts.
void TimeStarts() {
  std::vector<double> starts;
  for (int start = 0; start < kStarts; ++start) {
    const Exchange exchange({"--load", QString::number(kRowChangesPerSecond)});
    const QTemporaryDir home(QDir::homePath() + "/start-XXXXXX");
    if (!home.isValid()) Fail("can't make a home for a start");
    const Systems& systems = exchange.Addresses();
    RunPhase("prepare", {systems.trading, systems.clearing, systems.rfs, systems.algo}, home.path(),
             [](const QStringList&) {});
    qint64 ready = 0;
    const qint64 launched = SharedMicroseconds();
    RunPhase("start", {}, home.path(), [&](const QStringList& words) {
      if (words.value(0) == "ready") ready = words.value(1).toLongLong();
    });
    if (ready == 0) Fail("a start didn't tell when it was ready");
    starts.push_back(static_cast<double>(ready - launched) / 1000.0);
  }
  QStringList each;
  for (const double ms : starts) each << QString::number(ms, 'f', 0);
  std::fprintf(stderr, "bench_terminal: starts of %s ms\n", qPrintable(each.join(", ")));
  std::printf("terminal.start_ms %.0f\n", Median(starts));
  std::fflush(stdout);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  const QString phase = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const salvent::TApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments().mid(2);
  if (phase == "load") {
    bench::UnderLoad();
  } else if (phase == "idle") {
    bench::Idle();
  } else if (phase == "prepare") {
    bench::PrepareSettings({arguments.value(0), arguments.value(1), arguments.value(2), arguments.value(3)});
  } else if (phase == "start") {
    bench::Start();
  } else {
    bench::TimeStarts();
    bench::RunPhase("load");
    bench::RunPhase("idle");
  }
  return EXIT_SUCCESS;
}
