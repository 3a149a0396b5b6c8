#pragma once

#include <memory>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "store/views/VynView.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/transactions/frames/PriceMoveLimit.h"

namespace salvent {

class TKelmaJob;
class TVynParams;

/// Shows one order or one negotiated deal, read only: its number and time, who entered it for which firm, the
/// instrument, account and counterparty, its price, value and quantities, its order types and references, in the
/// colour of its direction.
class TdlgOrderInfo : public TdlgBase {
  Q_OBJECT

public:
  explicit TdlgOrderInfo(QObject* owner);

  /// Fills the window from the parameters, one for each column of the order's or deal's row, and shows it modally.
  /// Throws the store's error when it lacks USERS, FIRMS, BOARDS or SECURITIES.
  void Show(const TVynParams& params);

private:
  QGroupBox* BuySell = Add<QGroupBox>("BuySell");
  QLabel* Number = Add<QLabel>("Number", "Number:");
  QLineEdit* edNumber = Add<QLineEdit>("edNumber");
  QLabel* Entered = Add<QLabel>("Entered", "Enter time:");
  QLineEdit* edEntered = Add<QLineEdit>("edEntered");
  QLabel* UserID = Add<QLabel>("UserID", "User:");
  QLineEdit* edUserID = Add<QLineEdit>("edUserID");
  QLabel* FirmID = Add<QLabel>("FirmID", "Firm:");
  QLineEdit* edFirmID = Add<QLineEdit>("edFirmID");
  QLabel* SecBoard = Add<QLabel>("SecBoard", "Board:");
  QLineEdit* edSecBoard = Add<QLineEdit>("edSecBoard");
  QLabel* SecCode = Add<QLabel>("SecCode", "Security:");
  QLineEdit* edSecCode = Add<QLineEdit>("edSecCode");
  QLabel* Account = Add<QLabel>("Account", "Account:");
  QLineEdit* edAccount = Add<QLineEdit>("edAccount");
  QLabel* CpFirm = Add<QLabel>("CpFirm", "CpFirm:");
  QLineEdit* edCpFirm = Add<QLineEdit>("edCpFirm");
  QLabel* Price = Add<QLabel>("Price", "Price:");
  QLineEdit* edPrice = Add<QLineEdit>("edPrice");
  QLabel* Value = Add<QLabel>("Value", "Value:");
  QLineEdit* edValue = Add<QLineEdit>("edValue");
  QLabel* Quantity = Add<QLabel>("Quantity", "Quantity / Hidden:");
  QLineEdit* edQuantity = Add<QLineEdit>("edQuantity");
  QLineEdit* edHidden = Add<QLineEdit>("edHidden");
  QLabel* Balance = Add<QLabel>("Balance", "Balance:");
  QLineEdit* edBalance = Add<QLineEdit>("edBalance");
  QLabel* MktLimit = Add<QLabel>("MktLimit", "Type:");
  QLineEdit* edMktLimit = Add<QLineEdit>("edMktLimit");
  QLabel* ImmCancel = Add<QLabel>("ImmCancel", "Balance mode:");
  QLineEdit* edImmCancel = Add<QLineEdit>("edImmCancel");
  QLabel* Split = Add<QLabel>("Split", "Price mode:");
  QLineEdit* edSplit = Add<QLineEdit>("edSplit");
  QLabel* EntryType = Add<QLabel>("EntryType", "Entry type:");
  QLineEdit* edEntryType = Add<QLineEdit>("edEntryType");
  QLabel* BrokerRef = Add<QLabel>("BrokerRef", "Comments:");
  QLineEdit* edBrokerRef = Add<QLineEdit>("edBrokerRef");
  QLabel* MatchRef = Add<QLabel>("MatchRef", "Match ref.:");
  QLineEdit* edMatchRef = Add<QLineEdit>("edMatchRef");
  QPushButton* Close = AddButton("Close", "Close", mrOk);

  /// The caption of a negotiated deal.
  QString fNegdeal;
};

/// Shows the lower and upper price limits of a security for a settlement code, as the engine reports them, and those
/// of another of its codes when the user picks one.
class TdlgPriceLimit : public TdlgBase {
  Q_OBJECT

public:
  explicit TdlgPriceLimit(QObject* owner);
  ~TdlgPriceLimit() override;

  /// Opens the window on the security and settlement code, and returns when the user closes it.
  static void Display(const Variant& board, const Variant& code, const Variant& settleCode);

private:
  void Query(const Variant& settleCode);
  void OnPriceLimitsLoaded(TKelmaJob& job);
  QString LimitToStr(const Variant& value, const TVynParams* params) const;

  QGroupBox* Limits = Add<QGroupBox>("Limits", " Limits ");
  QLabel* SecBoard = Add<QLabel>("SecBoard", "Board:");
  QLineEdit* edSecBoard = Add<QLineEdit>("edSecBoard");
  QLabel* SecCode = Add<QLabel>("SecCode", "Security:");
  QLineEdit* edSecCode = Add<QLineEdit>("edSecCode");
  QLabel* SettleCode = Add<QLabel>("SettleCode", "Settle Code:");
  TVynLookupCombo* lcSettleCode = Add<TVynLookupCombo>("lcSettleCode");
  QLabel* LimitLo = Add<QLabel>("LimitLo", "Lower Limit:");
  QLineEdit* edLimitLo = Add<QLineEdit>("edLimitLo");
  QLabel* LimitHi = Add<QLabel>("LimitHi", "Upper Limit:");
  QLineEdit* edLimitHi = Add<QLineEdit>("edLimitHi");
  QPushButton* Close = AddButton("Close", "Close", mrOk);

  std::unique_ptr<TPriceMoveLimit> fLimits;
  TVynViewPtr fSettleCodes;
  QString fNotDefined;
  Variant fSecBoard;
  Variant fSecCode;
  Variant fSettleCode;
};

/// Shows what the exchange says of one transfer.
class TdlgTransferInfo : public TdlgBase {
  Q_OBJECT

public:
  explicit TdlgTransferInfo(QObject* owner);

  QPlainTextEdit* Info = Add<QPlainTextEdit>("Info");

protected:
  bool KeyDown(const TKeyStroke& stroke) override;

private:
  QPushButton* Close = AddButton("Close", "Close", mrOk);
};

/// Shows the TRANINFO of a transfer's row.
void ShowTransferInfo(QObject* owner, const TVynRecord* row);

}  // namespace salvent
