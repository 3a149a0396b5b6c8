#pragma once

#include <QSet>

#include "ui/transactions/frames/TransElemTrdAccFrame.h"

namespace salvent {

class TValueList;
class TValueSet;

/// What ties a client code to trading accounts and references.
enum class TTrdAccLinkingMode : std::uint8_t {
  lmNone,
  lmFile,  ///< The references that the user loaded from a file.
  lmTE,    ///< The engine's table of the accounts of each client.
  lmGKO,   ///< A client account's identifier ends with the client code.
};
using enum TTrdAccLinkingMode;

/// The trading account frame with the client code and the broker's reference, which it keeps consistent with the
/// account. The client code is a parameter of its own, or goes in front of the reference, with a slash.
class TfrmTransElemTrdAccGroup : public TfrmTransElemTrdAcc {
  Q_OBJECT

public:
  explicit TfrmTransElemTrdAccGroup(QWidget* owner);

  TTrdAccLinkingMode BrokerRefsDefined() const;
  /// Whether the client code is a parameter of its own rather than part of the reference.
  bool DedicatedClientCode() const { return fDedicatedClientCode; }
  /// Chooses the board's default client; true when it changed the client.
  bool DisplayClientDefaults(bool clear);

  TVynLookupCombo* ClientLookup() const { return lcClient; }
  TVynLookupCombo* ReferenceLookup() const { return lcBrokerRef; }

  void InitializeColors() override;
  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  void BoardChanged(TVynRecord* boardRow) override;
  void ValueSetChanged(bool used, TValueSetTypes types) override;

  QString BrokerRefName = "BROKERREF";
  QString ClientCodeName = "CLIENTCODE";

protected:
  bool ValueSetFilter(const TVynRecord* row) override;
  void FirmIdChanged() override;
  void TrdAccChanged() override;

  QLabel* Client = Add<QLabel>("Client", "Client:");
  TVynLookupCombo* lcClient = Add<TVynLookupCombo>("lcClient");
  QLabel* Ref = Add<QLabel>("Ref", "Reference:");
  TVynLookupCombo* lcBrokerRef = Add<TVynLookupCombo>("lcBrokerRef");

private:
  void UpdateBrokerrefLength();
  /// The longest reference that goes after the client code and a slash.
  int PackedReferenceLength() const;
  void InitClientCodes();
  /// Follows the accounts' clients once they come in.
  void LinksArrived();
  void SetupClientFirmIdFilter();
  bool ClientFilter(const TVynRecord* row);
  void RefreshReferences();
  bool BrokerRefFilter(const TVynRecord* row) const;
  void ClientChanged();
  void RefreshClientCodes();
  void SetClient(const Variant& client);
  bool IsGkoClientAccount(const TVynRecord* row) const;
  bool UseUserCodeAsClient();
  void ResetGkoClientCode();
  void ReinitGkoClientCode();
  void UpdateClientCodeForBankAcc();
  Variant FindAccountOfClient(const QString& client) const;

  TValueSet* fClientSet = nullptr;
  TValueList* fClientList = nullptr;
  TVynColumn* fClientCodeColumn = nullptr;
  TVynColumn* fClientFirmID = nullptr;
  TVynTable* fBrokerRefTable = nullptr;
  std::unique_ptr<TParamsFilter> fBrokerRefFilter;
  TVynParams fBrokerRefParams;
  TVynColumn* fBrokerRefBoardColumn = nullptr;
  TVynColumn* fBrokerRefAccountColumn = nullptr;
  TVynColumn* fTrdAccIdColumn = nullptr;
  TVynColumn* fTrdAccTypeColumn = nullptr;
  bool fClientCodeRefreshing = false;
  bool fClientCodeChanging = false;
  int fClientCodeRefreshCount = 0;
  int fBrokerRefRefreshCount = 0;
  Variant fTrdAccValue;
  TTrdAccLinkingMode fBrokerRefsDefined = lmNone;
  QString fGkoClientCode;
  /// The code and row of each client listed: a row that is tested again after an update keeps its place.
  QHash<QString, const TVynRecord*> fUniqueClients;
  bool fDedicatedClientCode = false;
  TVynTable* fTrdAccClientCodeTable = nullptr;
  TVynColumn* fTrdAccClientCodeAccountColumn = nullptr;
  std::unique_ptr<TParamsFilter> fClientFirmIdFilter;
  bool fFirmIDCanChange = false;
};

}  // namespace salvent
