#include "ui/controls/render/ShaderManager.h"

#include <vector>

#include "platform/Exceptions.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"

namespace salvent {

TShaderManager::TShaderManager(QObject* owner) : QObject(owner) {
  fTimer.setInterval(Interval);
  fTimer.callOnTimeout(this, [this] { Guarded([this] { HandleTimer(); }); });
}

TShaderManager::~TShaderManager() {
  for (const auto& [table, count] : fTables) table->RemoveDeacon(this);
}

void TShaderManager::Highlight(TVynRecord* record) {
  if (!Enabled || LifeTime < Interval) return;
  TVynTable* table = record->Table();
  if (!fRecords.insert_or_assign(record, THighlight{table, LifeTime}).second) return;
  if (++fTables[table] == 1) table->AppendDeacon(this);
  if (!fTimer.isActive()) fTimer.start();
  record->SetRowFlags(record->RowFlags() + rfHighlight);
}

void TShaderManager::HandleTimer() {
  std::vector<TVynItem*> expired;
  for (auto& [record, highlight] : fRecords) {
    highlight.remaining -= Interval;
    if (highlight.remaining <= 0) expired.push_back(record);
  }
  for (TVynItem* item : expired) {
    // Whoever hears of one record's flags may delete another.
    if (!fRecords.contains(item)) continue;
    Forget(item);
    auto* record = static_cast<TVynRecord*>(item);
    record->SetRowFlags(record->RowFlags() - rfHighlight);
  }
  if (fRecords.empty()) fTimer.stop();
}

void TShaderManager::SubjectDestroyed(TVynItem* subject) {
  Forget(subject);
}

void TShaderManager::Forget(TVynItem* record) {
  const auto entry = fRecords.extract(record);
  if (!entry) return;
  TVynTable* table = entry.mapped().table;
  if (--fTables[table] > 0) return;
  fTables.erase(table);
  table->RemoveDeacon(this);
}

}  // namespace salvent
