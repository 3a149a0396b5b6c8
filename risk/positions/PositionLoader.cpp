#include "risk/positions/PositionLoader.h"

#include <QObject>

#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "engine/model/KelmaMessage.h"
#include "engine/model/MessageObserver.h"
#include "store/criteria/VynParams.h"

namespace salvent {

/// One load. Its completion goes to its receiver, so that a completion that comes after it is gone is dropped.
class TTableLoads::TFuture final : public ITableFuture {
public:
  TFuture(TTableLoads& owner, QString params) : fOwner(&owner), fParams(std::move(params)) {}

  ~TFuture() override {
    if (!fOwner) return;
    fOwner->fFutures.erase(fParams);
    if (fObserver) fMessage->RemoveObserver(fObserver);
  }

  void Start(TKelmaMessage& message, bool refreshable, TKelmaJobDoneEvent onDone) {
    fMessage = &message;
    if (refreshable) {
      // Keeps the table in the refresh cycle while this load is wanted.
      fObserver = std::make_shared<TMessageObserver>(
          TUpdateEvent{}, [this](TKelmaMessage*, std::int64_t tag) { return tag == fHandle; });
      message.AppendObserver(fObserver);
    }
    fHandle = fOwner->fManager.LoadTable(fOwner->fTable, StrToVynParams(fParams), false,
                                         {&fReceiver, [this, onDone = std::move(onDone)](TKelmaJob& job) {
                                            Done(job.Success);
                                            if (onDone) onDone(job);
                                          }});
  }

  bool Ready() const override {
    if (!fOwner || !fDone) return false;
    const TUlmarManager& manager = fOwner->fManager;
    const int index = fMessage->SystemIndex;
    return manager.RefreshCount(index) > fRefreshCount && !manager.LargeRefresh(index);
  }

  /// Also a load whose session has ended before it was ready, or whose loader has gone with its session.
  bool Failed() const override { return fFailed || !fOwner || (!Ready() && fOwner->fManager.State() != kcsConnected); }

  void Detach() { fOwner = nullptr; }
  /// A table that the session lacks brings no rows.
  void Fail() { fFailed = true; }

private:
  void Done(bool success) {
    fDone = true;
    fFailed = !success;
    if (fOwner) fRefreshCount = fOwner->fManager.RefreshCount(fMessage->SystemIndex);
  }

  TTableLoads* fOwner;
  const QString fParams;
  QObject fReceiver;
  TKelmaMessage* fMessage = nullptr;
  std::shared_ptr<IMessageObserver> fObserver;
  std::int64_t fHandle = 0;
  bool fDone = false;
  bool fFailed = false;
  int fRefreshCount = 0;  ///< The session's, when the load came in.
};

TTableLoads::TTableLoads(TUlmarManager& manager, QString table, std::function<bool()> isAdministrator)
    : fManager(manager), fTable(std::move(table)), fIsAdministrator(std::move(isAdministrator)) {}

TTableLoads::~TTableLoads() {
  for (const auto& [params, future] : fFutures) {
    if (const auto live = future.lock()) live->Detach();
  }
}

std::shared_ptr<ITableFuture> TTableLoads::Load(const QString& firm, bool refreshable) {
  const bool administrator = fIsAdministrator && fIsAdministrator();
  const QString filter = !administrator && firm == fManager.FirmID() ? QString() : firm;
  return CreateFuture("FIRMID=" + filter, refreshable, {});
}

std::shared_ptr<ITableFuture> TTableLoads::CreateFuture(const QString& params, bool refreshable,
                                                        TKelmaJobDoneEvent onDone) {
  if (const auto shared = fFutures[params].lock()) return shared;
  auto future = std::make_shared<TFuture>(*this, params);
  fFutures[params] = future;
  if (TKelmaMessage* message = fManager.FindTable(fTable)) {
    future->Start(*message, refreshable, std::move(onDone));
  } else {
    future->Fail();
  }
  return future;
}

namespace {

class TPositionFutures final : public IPositionFutures {
public:
  explicit TPositionFutures(std::vector<std::shared_ptr<ITableFuture>> futures) : fFutures(std::move(futures)) {}

  bool Ready() const override {
    return !fFutures.empty() && std::ranges::all_of(fFutures, [](const auto& future) { return future->Ready(); });
  }
  bool Failed() const override {
    return std::ranges::any_of(fFutures, [](const auto& future) { return future->Failed(); });
  }

private:
  std::vector<std::shared_ptr<ITableFuture>> fFutures;
};

}  // namespace

TPositionLoader::TPositionLoader(TUlmarManager& manager, const QStringList& tables,
                                 const std::function<bool()>& isAdministrator) {
  for (const QString& table : tables) {
    if (manager.FindTable(table)) fLoads.push_back(std::make_unique<TTableLoads>(manager, table, isAdministrator));
  }
}

TPositionLoader::~TPositionLoader() = default;

std::shared_ptr<IPositionFutures> TPositionLoader::LoadPositions(const QString& firm, bool refreshable) {
  std::vector<std::shared_ptr<ITableFuture>> futures;
  for (const auto& loads : fLoads) futures.push_back(loads->Load(firm, refreshable));
  return std::make_shared<TPositionFutures>(std::move(futures));
}

}  // namespace salvent
