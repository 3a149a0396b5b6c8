#include "ui/transactions/packets/SetLimit1PacketFrame.h"

#include "store/tables/VynTable.h"
#include "store/views/VynView.h"

namespace salvent {

TfrmSetLimit1Packet::~TfrmSetLimit1Packet() {
  if (const TVynView* view = Grid->View()) SortColumn = view->OrderBy();
}

void TfrmSetLimit1Packet::SetupGrid(TVynTable& table) {
  cLimit1 = table.Columns().GetName("LIMIT1");
  cLimit1Set = table.Columns().GetName("LIMIT1SET");
  cAllowBreach = table.Columns().GetName("ALLOWBREACH");
  for (const char* name : {"FIRMID", "CURRCODE", "TAG", "BANKACCID", "LIMIT1"}) {
    NotNullColumns.emplace_back(table.Columns().GetName(name));
  }
  TfrmBaseOrderPacket::SetupGrid(table);
}

void TfrmSetLimit1Packet::RecordLoaded(TVynRecord* row) {
  for (const TVynColumn* flag : {cLimit1Set.get(), cAllowBreach.get()}) {
    if (row->AsString(flag).trimmed().isEmpty()) row->SetDataC(flag, "Y");
  }
  TfrmBaseOrderPacket::RecordLoaded(row);
}

QString TfrmSetLimit1Packet::GetSortOrder() {
  return SortColumn.isEmpty() ? cLimit1->Name() + " desc" : SortColumn;
}

}  // namespace salvent
