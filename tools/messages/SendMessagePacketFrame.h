#pragma once

#include "ui/transactions/packets/BaseOrderPacketFrame.h"

namespace salvent {

/// True when the row names no user, firm or exchange: the message goes to everybody.
bool ToAll(const TVynRecord* row);

/// The page of message packets. It keeps the derived column TOALL, which the grid and the files leave out.
class TfrmSendMessagePacket : public TfrmBaseOrderPacket {
  Q_OBJECT

public:
  using TfrmBaseOrderPacket::TfrmBaseOrderPacket;

  void PutParams(const TVynParams& params, TVynRecord* row) override;
  void GetColumns(QStringList& list) override;
  void SetupColumns(const QStringList& columns) override;
  void RecordLoaded(TVynRecord* row) override;
};

}  // namespace salvent
