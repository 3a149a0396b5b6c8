#include "tools/messages/SendMessagePacketFrame.h"

#include "store/tables/VynTable.h"

namespace salvent {

bool ToAll(const TVynRecord* row) {
  return std::ranges::none_of(std::initializer_list<const char*>{"USERIDTO", "FIRMIDTO", "EXCHANGE"},
                              [&](const char* name) {
                                const TVynColumn* column = row->Table()->Columns().Find(name);
                                return column && !row->AsString(column).trimmed().isEmpty();
                              });
}

void TfrmSendMessagePacket::GetColumns(QStringList& list) {
  TfrmBaseOrderPacket::GetColumns(list);
  list.removeAll("TOALL");
  list.removeAll("TOALL.TEXT");
}

void TfrmSendMessagePacket::SetupColumns(const QStringList& columns) {
  QStringList shown = columns;
  shown.removeAll("TOALL");
  shown.removeAll("TOALL.TEXT");
  TfrmBaseOrderPacket::SetupColumns(shown);
  for (const char* name : {"TOALL", "TOALL.TEXT"}) {
    if (TVynGridColumn* column = Grid->Columns().Find(name)) column->SetVisible(false);
  }
}

void TfrmSendMessagePacket::RecordLoaded(TVynRecord* row) {
  TfrmBaseOrderPacket::RecordLoaded(row);
  if (row->Table()->Columns().Find("TOALL")) row->SetDataN("TOALL", ToAll(row) ? "Y" : "N");
}

void TfrmSendMessagePacket::PutParams(const TVynParams& params, TVynRecord* row) {
  TfrmBaseOrderPacket::PutParams(params, row);
  RecordLoaded(row);
}

}  // namespace salvent
