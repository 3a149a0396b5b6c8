#pragma once

#include <memory>

#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include "engine/settlement/SettleCodes.h"
#include "store/filters/VynFilters.h"
#include "store/views/VynView.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemRepo2;

/// Edits the settlement code of a transaction. Once the codes of the chosen security are known, only those are
/// offered: by default the security's own rows with their dates, or, beside a repo terms frame, the codes of the
/// exchange's list that the security has.
class TfrmTransElemSettleCode : public TfrmBaseTransElem, public ISettleCodesObserver {
  Q_OBJECT

public:
  explicit TfrmTransElemSettleCode(QWidget* owner);
  ~TfrmTransElemSettleCode() override;

  /// Whether the security's rows meant for transfers only are offered too.
  bool TransfersOnly() const { return fTransfersOnly; }
  void SetTransfersOnly(bool transfersOnly);
  /// An extra test of the codes offered.
  void SetOnAccept(TVynAcceptRecordEvent onAccept);
  void DisplayDefaults(bool clear);

  TVynLookupCombo* Lookup() const { return lcSettleCode; }
  /// The row of the code chosen, in whichever list is shown; null for none.
  TVynRecord* CurrentRow() const { return lcSettleCode->CurrentRow(); }

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;
  void BoardChanged(TVynRecord* boardRow) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  void ValueSetChanged(bool used, TValueSetTypes types) override;
  void SettleCodesLoaded(bool success, const TVynParams& params) override;

protected:
  bool ValueSetFilter(const TVynRecord* row) override;
  bool Editable() const;
  /// The dialog's repo terms frame, if it has one.
  TfrmTransElemRepo2* RepoTermFrame() const { return fRepoTermFrame; }

  QLabel* SettleCode = Add<QLabel>("SettleCode", "Settlement code:");
  TVynLookupCombo* lcSettleCode = Add<TVynLookupCombo>("lcSettleCode");
  QToolButton* QuerySecSettleCodes = Add<QToolButton>("QuerySecSettleCodes");

private:
  ISecSettleCodes* Service() const;
  void UpdateListSource(const TVynRecord* secRow);
  void ShowList(TVynView* view);
  void GetSecSettleCodes();
  void QuerySecSettleCodesClick();
  bool SettleCodeFilter(const TVynRecord* row);
  bool SecStlCodeFilter(const TVynRecord* row);

  std::unique_ptr<TParamsFilter> fSecStlCodeFilter;
  Variant fSettleCodeValue;
  bool fSettleCodeReload = false;
  bool fTransfersOnly = false;
  TVynAcceptRecordEvent fOnAccept;
  /// Lists the security's own rows instead of the exchange's list.
  bool fUseSecSettleCodeSource = false;
  TVynTable* fSecSettleCodes = nullptr;
  TfrmTransElemRepo2* fRepoTermFrame = nullptr;
  TVynViewPtr vSettleCodes;
  TVynViewPtr vSecStlCodes;
};

}  // namespace salvent
