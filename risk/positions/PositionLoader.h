#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QString>

class QObject;

namespace salvent {

class TKelmaJobDoneEvent;
class TUlmarManager;

/// Whether a load of a table has come in and a refresh of the session has followed, so that its rows can be relied
/// on. A load of a session that has ended is never ready.
class ITableFuture {
public:
  virtual ~ITableFuture() = default;
  virtual bool Ready() const = 0;
  /// The load came back without its rows, as one of a session that has ended: it will never be ready.
  virtual bool Failed() const = 0;
};

/// The loads of one engine table, one for each text of parameters: those who ask for the same share one. A load that
/// is to be kept refreshed stays in the session's refresh cycle for as long as someone holds its future.
class TTableLoads {
public:
  TTableLoads(TUlmarManager& manager, QString table, std::function<bool()> isAdministrator);
  ~TTableLoads();
  TTableLoads(const TTableLoads&) = delete;

  const QString& Table() const { return fTable; }
  /// The firm's rows. The user's own firm goes as an empty one, which the engine takes for all that the user may see,
  /// except for an administrator.
  std::shared_ptr<ITableFuture> Load(const QString& firm, bool refreshable);
  /// The completion, when given, hears the load that this call starts, and not one that it shares.
  std::shared_ptr<ITableFuture> CreateFuture(const QString& params, bool refreshable, TKelmaJobDoneEvent onDone);

private:
  class TFuture;

  TUlmarManager& fManager;
  const QString fTable;
  const std::function<bool()> fIsAdministrator;
  std::map<QString, std::weak_ptr<TFuture>> fFutures;
};

/// Whether every load that one call of TPositionLoader::LoadPositions started is ready.
class IPositionFutures {
public:
  virtual ~IPositionFutures() = default;
  virtual bool Ready() const = 0;
  /// One of the loads came back without its rows.
  virtual bool Failed() const = 0;
};

/// Loads the positions and the risk positions of a firm at once, for the session that it was made for.
class TPositionLoader {
public:
  /// The tables that the session has among those named.
  TPositionLoader(TUlmarManager& manager, const QStringList& tables, const std::function<bool()>& isAdministrator);
  ~TPositionLoader();

  /// Ready once each of the tables has loaded; never when there is none.
  std::shared_ptr<IPositionFutures> LoadPositions(const QString& firm, bool refreshable);

private:
  std::vector<std::unique_ptr<TTableLoads>> fLoads;
};

}  // namespace salvent
