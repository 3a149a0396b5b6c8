#include "tests/engine/support/TestSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include "engine/overlay/XmlResources.h"
#include "settings/profile/TEProfile.h"

namespace salvent {
namespace {

void Need(bool condition, const QString& failure) {
  if (!condition) throw Exception(failure);
}

void NeedSuccess(const TKelmaJob& job) {
  Need(job.Success, job.ErrorDetails());
}

simulator::ExchangeOptions AtSetMoment(simulator::ExchangeOptions options) {
  if (!options.start) options.start = simulator::Clock::At(20270104, 120000);
  return options;
}

}  // namespace

bool RunUntil(const std::function<bool()>& condition) {
  // The condition may be about another thread, which sends no event.
  QTimer pulse;
  pulse.start(5);
  for (const QDeadlineTimer deadline(30'000); !condition();) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

QStringList SimulatorConnectParams(simulator::Simulator& market, const simulator::PracticeUser& user) {
  return {"Host=" + QString::fromStdString(market.Trading().Host()),
          "Server=PRACTICE",
          "Interface=IFC_Trade9",
          QString("UserID=") + user.id,
          QString("Password=") + user.password,
          "SyncTime=0",
          "Logging=0,0",
          "LogFolder=" + QString::fromStdString(test::NewFolder())};
}

TestSession::TestSession(TSessionOptions options)
    : User(options.user),
      Simulator(AtSetMoment(std::move(options.exchange)), options.gateways),
      Params(SimulatorConnectParams(Simulator, User)),
      fManager(std::make_unique<TUlmarManager>(
          std::make_unique<TQelClient>("TE", TSessionName::Translated("TradingEngineName"), wgFemale, nullptr), Store,
          ValueSets)) {
  RegisterInterfaceOverlays();
  fManager->Principal().OnJobDone = [this](TQelClient&, TKelmaJob& job) {
    if (job.JobType != kjtRefresh) Jobs.push_back(job.shared_from_this());
  };
  if (options.logOn) LogOn();
  if (options.logOn && options.clearing) ConnectClearing();
}

TestSession::~TestSession() {
  // A stalled request would keep its worker, and with it the test, waiting.
  Simulator.Trading().Resume();
  Simulator.Clearing().Resume();
  MultiConnectSupport = false;
}

TKelmaJobPtr TestSession::Connect(bool useCache) {
  return AwaitUnclaimed(kjtConnect, [&] { fManager->Connect(dllBridge, "Practice", Params, useCache); });
}

void TestSession::LogOn(bool useCache) {
  NeedSuccess(*Connect(useCache));
  TBroadcast storeCreated(irKelmaStoreCreated);
  fManager->HandleBroadcast(storeCreated);
  Settings().Profile().RefreshInterval = Minimum_RefreshInterval;
  fManager->SetRefreshInterval(Minimum_RefreshInterval);
  fManager->Principal().SynchronizeTime(true);
  Open("MARKETS");
  Open("BOARDS");
  ChooseAllBoards();
  Open("USERS");
  Open("SECURITIES");
}

void TestSession::ChooseAllBoards() {
  QStringList boards;
  for (const TVynRecord* board : Store.Tables().GetTable("BOARDS")->Records()) boards << board->AsString("BOARDID");
  NeedSuccess(*AwaitUnclaimed(kjtSelectBoards, [&] { fManager->SelectBoards(boards); }));
}

void TestSession::ConnectClearing() {
  MultiConnectSupport = true;
  fManager->RegisterConnectParam("Host", QString::fromStdString(Simulator.Clearing().Host()))
      .RegisterConnectParam("Server", "PRACTICE")
      .RegisterConnectParam("Interface", "IFC_Trade9R");
  const TQelClient& clearing = fManager->Secondary();
  const bool settled = RunUntil([&] {
    if (!clearing.ConnectAttempted()) fManager->SessionTimer();
    return clearing.ConnectEstablished() || clearing.FatalError();
  });
  Need(settled && !clearing.FatalError(), "No clearing session: " + clearing.ErrorMessage());
}

void TestSession::LogOff() {
  AwaitUnclaimed(kjtDisconnect, [this] { fManager->Disconnect(); });
}

TVynTable& TestSession::Open(const QString& table, TParamsRef params) {
  const auto job = Load(table, params);
  NeedSuccess(*job);
  TVynTable& opened = *fManager->NeedVynTable(table);
  // A view of its own, which no window of the test will take over.
  opened.Select().release()->SetInfo(job->ViewId);
  return opened;
}

std::shared_ptr<TKelmaLoadTableJob> TestSession::Load(const QString& table, TParamsRef params,
                                                      TTableLoadType loadType) {
  return std::static_pointer_cast<TKelmaLoadTableJob>(
      Await([&](TKelmaJobDoneEvent done) { fManager->LoadTable(table, params, false, std::move(done), loadType); }));
}

std::shared_ptr<TKelmaExecuteJob> TestSession::Execute(const QString& transaction, TParamsRef params,
                                                       TKelmaJobFlags flags) {
  return std::static_pointer_cast<TKelmaExecuteJob>(
      Await([&](TKelmaJobDoneEvent done) { fManager->Execute(transaction, params, std::move(done), 0, flags); }));
}

TVynParams TestSession::Order(const QString& buySell, double price, int lots, const QString& secCode) const {
  return {{"ACCOUNT", User.account},
          {"BUYSELL", buySell},
          {"MKTLIMIT", "L"},
          {"SPLITFLAG", "S"},
          {"PRICEYIELDENTERTYPE", "P"},
          {"SECBOARD", "DVNQ"},
          {"SECCODE", secCode},
          {"PRICE", price},
          {"QUANTITY", lots}};
}

TVynRecord* TestSession::Security(const QString& secCode, const QString& board) const {
  return fManager->Market()->FindSecurity(board, secCode);
}

TKelmaJobPtr TestSession::Await(const std::function<void(TKelmaJobDoneEvent)>& request) {
  const QObject receiver;
  TKelmaJobPtr result;
  request({&receiver, [&](TKelmaJob& job) { result = job.shared_from_this(); }});
  const bool ended = RunUntil([&] { return result || fManager->Principal().FatalError(); });
  Need(ended && result, "The job never came back: " + fManager->Principal().ErrorMessage());
  return result;
}

TKelmaJobPtr TestSession::AwaitUnclaimed(TKelmaJobType type, const std::function<void()>& request) {
  const auto start = std::ssize(Jobs);
  const auto find = [&] { return std::ranges::find(Jobs.begin() + start, Jobs.end(), type, &TKelmaJob::JobType); };
  request();
  const TQelClient& client = fManager->Principal();
  const bool fatalBefore = client.FatalError();
  const bool ended = RunUntil([&] { return find() != Jobs.end() || (client.FatalError() && !fatalBefore); });
  Need(ended && find() != Jobs.end(), "The job never came back: " + client.ErrorMessage());
  return *find();
}

}  // namespace salvent
