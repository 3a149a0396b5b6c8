#pragma once

#include <memory>

#include <QToolButton>

#include "ui/transactions/frames/TransElemSecFrame.h"

namespace salvent {

class TfrmTransElemSettleInfo;

/// The currency pairs of the securities that a security list shows, and the settlements of one pair on one board,
/// from the securities' PAIR_CODE and PAIR_SUFFIX.
class TCurrencyPairAdapter : public QObject {
  Q_OBJECT

public:
  explicit TCurrencyPairAdapter(QObject* owner);
  ~TCurrencyPairAdapter() override;

  /// Rebuilds the pairs from the rows of the list. Throws NameNotFound when the securities lack a column it reads.
  void Analyze(TVynView* securities);
  /// The pairs, in their order.
  TVynView* GetPairView() const;
  /// The securities of the current pair on the current board that the list shows, by settlement date; null before
  /// the first analysis.
  TVynView* GetCodeView();

  QString GetCurrencyPair(const TVynRecord* security) const;
  QString GetSettleAlias(const TVynRecord* security) const;
  /// The code of the security when it is listed and of that board and pair; Empty otherwise.
  Variant DetectPaperFor(const Variant& board, const Variant& pair, const TVynRecord* security) const;
  bool HasPairOnBoard(const Variant& board, const Variant& pair) const;
  void SetCurrentBoard(const Variant& board);
  void SetCurrentPair(const Variant& pair);

private:
  std::unique_ptr<TVynStore> fLocalStore;
  TVynTable* fPairTable = nullptr;
  TVynTable* fSecsTable = nullptr;
  TVynView* fSecView = nullptr;
  TVynViewPtr fCodeView;
  TVynColumn* cSecBoard = nullptr;
  TVynColumn* cSecPaper = nullptr;
  TVynColumn* cSecDate = nullptr;
  TVynColumn* cSecPair = nullptr;
  TVynColumn* cSecSuffix = nullptr;
  Variant fCurrentPair;
  Variant fCurrentBoard;
};

/// How the instrument is chosen: from the list of securities, or by its currency pair and settlement.
enum class TSecuritySelectionMode { ssmSecurityList, ssmCurrencyPair };
using enum TSecuritySelectionMode;

/// The board and instrument of the currency market's dialogs. Besides the list of securities it offers the choice of
/// a currency pair and its settlement, which selects the security in turn; a button switches between the two, and each
/// kind of dialog reopens in the way it was last closed.
class TfrmTransElemSecC : public TfrmTransElemSec {
  Q_OBJECT

public:
  explicit TfrmTransElemSecC(QWidget* owner);

  TSecuritySelectionMode SecuritySelectionMode() const { return fSecuritySelectionMode; }
  void SetSecuritySelectionMode(TSecuritySelectionMode mode);
  TVynLookupCombo* PairLookup() const { return lcPair; }
  TVynLookupCombo* CodeLookup() const { return lcCode; }

  void FinalizeControls() override;
  void InitializeControls() override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

protected:
  void BoardAccepted(TVynView* view, TVynRecord* row, bool& accept) override;
  bool UpdateList(TVynLookupCombo* lookup, bool refresh) override;
  TSecBoardSelectionMode UpdateSelectionMode() override;
  void lcBoardChange() override;
  void lcSecChange() override;

  QLabel* Pair = Add<QLabel>("Pair", "Pair:");
  QToolButton* ToggleMode = Add<QToolButton>("ToggleMode");
  TVynLookupCombo* lcPair = Add<TVynLookupCombo>("lcPair");
  TVynLookupCombo* lcCode = Add<TVynLookupCombo>("lcCode");

private:
  void UpdateSelectedPair(const TVynRecord* security);
  void UpdateSelectedPaper();
  void UpdateSettleCodeCombo();
  void lcPairChange();
  void lcCodeChange();
  /// Keeps the slash of a pair's text where it is.
  bool lcPairKeyDown(const TKeyStroke& key);
  bool eventFilter(QObject* watched, QEvent* event) override;

  TCurrencyPairAdapter* fAdapter;
  TSecuritySelectionMode fSecuritySelectionMode = ssmSecurityList;
  bool fIsExplicitComboChange = false;
  TfrmTransElemSettleInfo* fTransElemSettleInfo = nullptr;
};

}  // namespace salvent
