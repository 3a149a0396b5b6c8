#pragma once

#include <unordered_map>

#include <QTimer>

#include "store/model/VynItem.h"

namespace salvent {

class IShaderManager {
public:
  virtual ~IShaderManager() = default;

  /// Gives the record the flag rfHighlight for a while.
  virtual void Highlight(TVynRecord* record) = 0;
};

/// Highlights changed records, and takes the highlight off again by its timer.
class TShaderManager : public QObject, public IShaderManager, private IVynSexton {
public:
  static constexpr int Interval = 1000;

  explicit TShaderManager(QObject* owner = nullptr);
  ~TShaderManager() override;

  void Highlight(TVynRecord* record) override;
  /// Ages the highlights by one interval.
  void HandleTimer();

  /// While it is off, nothing new is highlighted.
  bool Enabled = true;
  /// In milliseconds; less than the interval switches highlighting off.
  int LifeTime = 5000;

private:
  void SubjectDestroyed(TVynItem* subject) override;
  void Forget(TVynItem* record);

  struct THighlight {
    TVynTable* table;
    int remaining;
  };

  QTimer fTimer;
  std::unordered_map<TVynItem*, THighlight> fRecords;
  /// How many highlighted records each watched table has.
  std::unordered_map<TVynTable*, int> fTables;
};

}  // namespace salvent
