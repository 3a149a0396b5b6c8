#pragma once

#include <functional>
#include <vector>

#include "store/VynData.h"

namespace salvent {

/// A table of its own that mirrors a view: a copy for dialogs to extend with their own values, or to have edited.
class TSynchroVynTable {
public:
  using TCalculateEvent = std::function<void(const TVynRecord* source, TVynRecord* target)>;

  /// Copies the definitions of the key columns and of those in the comma-separated list (of all, when it is empty).
  /// Lookups and foreign keys stay such only in a store.
  TSynchroVynTable(const QString& name, TVynView* view, const QString& columnList = {}, TVynStore* store = nullptr);
  virtual ~TSynchroVynTable() = default;
  Q_DISABLE_COPY_MOVE(TSynchroVynTable)

  TVynTable* Table() const { return fTable.get(); }
  TVynView* View() const { return fView; }

  /// Replaces the rows by those of the view.
  void Fill();
  /// Fills the table and follows the view from then on.
  void Run();
  /// The table keeps its rows.
  void Stop() { fLink.SetView(nullptr); }

  /// The row with the same key; null without one, or without a primary key.
  TVynRecord* FindTargetRow(const TVynRecord* sourceRow) const;
  /// The same in the view's table, whether or not the view shows it.
  TVynRecord* FindSourceRow(const TVynRecord* targetRow) const;

  /// Called for each copied row, before it is posted or added.
  TCalculateEvent OnCalculate;
  /// Called after the table has followed a change of the view.
  std::function<void()> OnChange;

protected:
  virtual void Calculate(const TVynRecord* source, TVynRecord* target);
  virtual void Changed();

private:
  struct TColumnPair {
    TVynPointer<TVynColumn> Source;
    TVynPointer<TVynColumn> Target;
  };

  void CopyRow(const TVynRecord* source, TVynRecord* target);
  void UpsertRow(const TVynRecord* source);
  void ViewChange(const TVynEvent& event);

  TVynOwned<TVynTable> fTable;
  TVynPointer<TVynView> fView;
  std::vector<TColumnPair> fColumns;
  TVynViewHandler fLink;
};

}  // namespace salvent
