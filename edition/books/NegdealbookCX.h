#pragma once

#include <QLabel>

#include "engine/settlement/SettleCodes.h"
#include "store/views/VynView.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/tables/quotes/BrowseQuotes.h"
#include "ui/tables/quotes/SetupQuotes.h"

namespace salvent {

class TUlmarManager;

/// The book of negotiated deals of one security: the active deals that the exchange lets the firm see, by price, and
/// at one price by settlement date and deal number. Its set-up page narrows it to one settlement code and to the deals
/// of one firm, which the exchange then sends alone.
class TfrBrowseNegdealbook : public TfrBrowseQuotes {
  Q_OBJECT

public:
  explicit TfrBrowseNegdealbook(QWidget* owner);

  /// The window's parameters name a settlement code or a firm.
  bool HasCustomParams() const;
  /// Takes the settlement code and the firm that the exchange's book was opened with into the window's parameters, so
  /// that the set-up page starts from what the exchange uses.
  void SetViewID(std::int64_t id) override;

protected:
  void Prepare() override;
  TSortEncoder GetSortEncoder(int index) const override;
  /// Of the parameters of a desktop only the settlement code and the firm are the window's own.
  void ParamLoaded(TVynParam& param, bool& accept) override;
  const TFrame::TClass* GetPropertySheetClass() const override;
  void InitPropertySheets(IKelmaPropertySheets& sheets) override;
  void SavePropertySheets() override;

private:
  TVynColumn* fSettleDate = nullptr;
  TVynColumn* fOrderNo = nullptr;
  /// The window's parameters held a settlement code or a firm when its set-up page opened.
  bool fExtraParams = false;
  /// The choices of the page that were not applied, for its next opening.
  Variant fSavedSCode;
  Variant fSavedFirm;
};

/// The deal book's page: whether the query names a settlement code and a firm, and which.
class TfrSetupNegdealbook : public TfrSetupQuotes, public ISettleCodesObserver {
  Q_OBJECT

public:
  explicit TfrSetupNegdealbook(QWidget* owner);

  /// Lists the settlement codes of the window's security and the firms that may offer deals.
  void Prepare(TUlmarManager& manager, TVynStore& store, const TVynParams& params);
  /// The code to choose once the security's codes have come.
  void SetSettleCode(const Variant& value) { fSettleCode = value; }
  void SettleCodesLoaded(bool success, const TVynParams& params) override;

  QGroupBox* Filter = Add<QGroupBox>("Filter", " Query ");
  QCheckBox* ExtraParams = Add<QCheckBox>("ExtraParams", "Use Extra Params");
  QLabel* SettleCode = Add<QLabel>("SettleCode", "Settlement code:");
  TVynLookupCombo* lcSettleCode = Add<TVynLookupCombo>("lcSettleCode");
  QLabel* Firm = Add<QLabel>("Firm", "Firm:");
  TVynLookupCombo* lcFirm = Add<TVynLookupCombo>("lcFirm");

  /// The choices are offered exactly while the extra parameters are used.
  void UpdateExtraParams();

private:
  Variant fSettleCode;
};

/// The currency market's deal book, whose sides' columns read as a swap's where the security is one.
class TfrBrowseNegdealbookCX : public TfrBrowseNegdealbook {
  Q_OBJECT

public:
  explicit TfrBrowseNegdealbookCX(QWidget* owner) : TfrBrowseNegdealbook(owner) {}

  bool IsSwap() const { return fIsSwap; }

protected:
  void MakeQuotes() override;
  void FindSecurity(bool force) override;

private:
  bool fIsSwap = false;
};

}  // namespace salvent
