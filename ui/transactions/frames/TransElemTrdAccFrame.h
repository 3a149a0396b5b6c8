#pragma once

#include <functional>
#include <memory>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "store/filters/VynFilters.h"
#include "store/views/VynView.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TKelmaJob;

/// Which levels of trading accounts are offered.
enum class TTrdAccLevel : std::uint8_t {
  taclAll,
  taclFirst,           ///< FIRSTLEVEL is "Y".
  taclSecondAndThird,  ///< FIRSTLEVEL is "N".
};
using enum TTrdAccLevel;

/// Picks the trading account of a transaction among those of one firm, and shows the chosen account's bank account.
class TfrmTransElemTrdAcc : public TfrmBaseTransElem {
  Q_OBJECT

public:
  using TGetDefaultAccountEvent = std::function<void(const QString& board, const QString& firm, Variant& account)>;
  using TGetDefaultSecAccountEvent =
      std::function<void(const QString& firm, const TVynRecord* secRow, Variant& account)>;

  explicit TfrmTransElemTrdAcc(QWidget* owner);

  /// Shows the clearing bank account instead of the bank account, where the accounts have one.
  static inline bool ShowClearingBankAccID = false;
  /// Loads the user's own accounts by firm.
  static inline bool LoadOwnTrdAccWithParam = false;
  /// The default account when the value set has none.
  static inline TGetDefaultAccountEvent OnGetDefaultAccount;
  static inline TGetDefaultSecAccountEvent OnGetDefaultSecAccount;

  /// The firm whose accounts are offered; the user's own at first. Another firm's are loaded when connected.
  const QString& FirmID() const { return fFirmID; }
  void SetFirmID(const QString& firm);
  const QString& TrdAccFilter() const { return fTrdAccFilter; }
  void SetTrdAccFilter(const QString& filter);
  TTrdAccLevel TrdAccLevel() const { return fTrdAccLevel; }
  void SetTrdAccLevel(TTrdAccLevel level);
  void UpdateTrdAccFilter() { RefilterAccounts(nullptr); }

  /// Shows an account: one outside the user's value set joins it if it exists. Waits while other accounts load.
  void SelectValue(const Variant& value);
  /// Chooses a listed account, or else the only one; clears the choice with `clear`.
  void DisplayAccount(const Variant& value, bool clear);
  void DisplayDefaults(bool clear);
  void DisplayDefaultsForSecurity();
  QString GetTrdAccHint() const;
  void ShowTrdAccHint(const QString& text);

  TVynLookupCombo* Lookup() const { return lcTrdAcc; }
  /// The box around the frame's rows, without a caption until a dialog gives it one.
  QGroupBox* Box() const { return TrdAccBox; }
  /// For a dialog that takes the account from elsewhere: the account and its settlement account are neither shown nor
  /// required, and the rows below them stay.
  void HideAccount();
  const QString& PosCodeName() const { return fPosCodeName; }

  void InitializeColors() override;
  void UpdateEnabledState() override;
  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;
  void BoardChanged(TVynRecord* boardRow) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  void ValueSetChanged(bool used, TValueSetTypes types) override;

  QString TrdAccName = "ACCOUNT";
  TVynAcceptRecordEvent TrdAccOnAccept;
  bool NoDefaults = false;
  QString ClearPosCodePrompt;

protected:
  void Loaded() override;
  /// The firm has changed.
  virtual void FirmIdChanged() {}
  /// The account combo has changed.
  virtual void TrdAccChanged();
  void RefilterAccounts(TKelmaJob* job);
  void TrdAccAccept(TVynRecord* row, bool& accept);
  /// Lays out the rows below the account's.
  void LayOut(const TLayoutItems& more = {});

  QGroupBox* TrdAccBox = Add<QGroupBox>("TrdAccBox");
  QLabel* TrdAcc = Add<QLabel>("TrdAcc", "Trading account:");
  TVynLookupCombo* lcTrdAcc = Add<TVynLookupCombo>("lcTrdAcc");
  QLabel* PosCode = Add<QLabel>("PosCode", "${Bankacc} account:");
  QLineEdit* edPosCode = Add<QLineEdit>("edPosCode");
  QLabel* lbPosCode = Add<QLabel>("lbPosCode");

  TVynTable* fTrdAccTable = nullptr;
  TVynColumn* cTrdAccID = nullptr;
  TVynColumn* cFirstLevel = nullptr;

private:
  void SetupTrdAccFirmFilter();

  QString fFirmID;
  QString fPosCodeName = "BANKACCID";
  QString fTrdAccFilter;
  int fLoadLevel = 0;
  /// The account to show once the loads end; one chosen meanwhile, as the frame does not show it itself, replaces it.
  Variant fLoadValue;
  /// The frame itself is changing the list or the choice.
  bool fShowing = false;
  std::unique_ptr<TParamsFilter> fTrdAccFirmFilter;
  TTrdAccLevel fTrdAccLevel = taclAll;
};

}  // namespace salvent
