#pragma once

#include "ui/transactions/packets/BaseOrderPacketFrame.h"

namespace salvent {

/// The page of firms' external limits by money, largest first until the user sorts it otherwise.
class TfrmSetLimit1Packet : public TfrmBaseOrderPacket {
  Q_OBJECT

public:
  using TfrmBaseOrderPacket::TfrmBaseOrderPacket;
  ~TfrmSetLimit1Packet() override;

  void SetupGrid(TVynTable& table) override;
  void RecordLoaded(TVynRecord* row) override;
  QString GetSortOrder() override;
  TTavroColumnOptions ColumnOptions() override { return TfrmBaseOrderPacket::ColumnOptions() + tcoClickable; }
  TVynImportOptions ImportOptions() override { return TfrmBaseOrderPacket::ImportOptions() + ioIgnoreWrongColumns; }

  /// The order of the page last closed, for the next one of the program's run.
  static inline QString SortColumn;

private:
  TVynPointer<TVynColumn> cLimit1;
  TVynPointer<TVynColumn> cLimit1Set;
  TVynPointer<TVynColumn> cAllowBreach;
};

}  // namespace salvent
