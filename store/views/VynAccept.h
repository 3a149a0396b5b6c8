#pragma once

#include "store/tables/VynTable.h"

namespace salvent {

/// A record filter made of a handler. It filters its table's views exactly while it is enabled and has a table.
class TVynAccept final : public IVynAccept {
public:
  explicit TVynAccept(TVynAcceptRecordEvent onAccept = {}) : OnAccept(std::move(onAccept)) {}
  TVynAccept(const TVynAccept&) = delete;
  TVynAccept& operator=(const TVynAccept&) = delete;
  ~TVynAccept();

  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool enabled) { Bind(fTable, enabled); }
  TVynTable* Table() const { return fTable; }
  void SetTable(TVynTable* table) { Bind(table, fEnabled); }

  bool Accept(TVynView* view, TVynRecord* row) override;

  TVynAcceptRecordEvent OnAccept;

private:
  void Bind(TVynTable* table, bool enabled);

  TVynPointer<TVynTable> fTable;
  bool fEnabled = false;
};

}  // namespace salvent
