#pragma once

#include "ui/transactions/packets/BaseOrderPacketFrame.h"

namespace salvent {

/// A packet page whose rows carry client codes. A file of the older layout, without a CLIENTCODE column, holds the
/// client code in BROKERREF before a slash; loading splits it into the two columns. A row always sends its client
/// codes, Null when empty.
class TfrmClientCodeOrderPacket : public TfrmBaseOrderPacket {
  Q_OBJECT

public:
  using TfrmBaseOrderPacket::TfrmBaseOrderPacket;

  void SetupGrid(TVynTable& table) override;
  void BeforeLoading(const TImportColumns& columns) override;
  void RecordLoaded(TVynRecord* row) override;
  void GetParams(TVynParams& params, TVynRecord* row) override;

private:
  bool fSplitBrokerRef = false;
  bool fCpSplitBrokerRef = false;
  TVynPointer<TVynColumn> fClientCodeColumn;
  TVynPointer<TVynColumn> fBrokerRefColumn;
  TVynPointer<TVynColumn> fCpClientCodeColumn;
  TVynPointer<TVynColumn> fCpBrokerRefColumn;
};

/// The page of the currency market's order packets. An administrator's rows name the member's user, who must be the
/// firm's, or for liquidation netting the central counterparty; a row's trading-account firm defaults to that user's
/// firm, or the user's own; where orders name no client, a row keeps no account and is sent with its firm's default
/// account.
class TfrmOrderPacket : public TfrmClientCodeOrderPacket {
  Q_OBJECT

public:
  using TfrmClientCodeOrderPacket::TfrmClientCodeOrderPacket;

  void PutParams(const TVynParams& params, TVynRecord* row) override;
  void InitParams(TVynParams& params) override;
  void RecordLoaded(TVynRecord* row) override;
  void SetupGrid(TVynTable& table) override;
  void SetupColumns(const QStringList& columns) override;
  bool CanExecute(bool selected) override;

private:
  /// Whether a row's account comes from its firm's default one.
  bool AccountFromFirm() const;

  TVynPointer<TVynColumn> cID;
  TVynPointer<TVynColumn> cTrdAccFirm;
  TVynPointer<TVynColumn> cCcpTradeType;
};

/// Splits an older file's reference, a client code, a slash and the reference, into the two columns; without a slash
/// the whole is a client code.
void SplitBrokerRef(TVynRecord& row, const TVynColumn& clientCode, const TVynColumn& brokerRef);

}  // namespace salvent
