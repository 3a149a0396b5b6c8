#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QLabel>

#include "engine/model/MessageObserver.h"
#include "foundation/collections/Masks.h"
#include "store/filters/VynFilters.h"
#include "store/views/VynView.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TKelmaMessage;

/// Which of the two lookups restricts the other.
enum class TSecBoardSelectionMode : std::uint8_t {
  smAny,           ///< Neither has a row.
  smBoardThenSec,  ///< The securities are those of the chosen board.
  smSecThenBoard,  ///< The boards are those on which the chosen security exists.
};
using enum TSecBoardSelectionMode;

/// Picks the board and the security of a transaction, and is the source of its dialog's current ones: every choice,
/// and every update of the chosen security's row, is announced to the dialog.
class TfrmTransElemSec : public TfrmBaseTransElem {
  Q_OBJECT

public:
  using TUpdateSelectionModeEvent = std::function<void(TfrmTransElemSec& frame, TSecBoardSelectionMode& mode)>;

  explicit TfrmTransElemSec(QWidget* owner);
  ~TfrmTransElemSec() override;

  /// When false, a lookup whose list holds exactly one row is disabled once that row is chosen.
  static inline bool EnableSingleBoardLookup = true;
  static inline bool EnableSingleSecLookup = true;

  /// Shows that there is no board for the dialog's transaction.
  static void NoSuitableBoardsError();

  TSecBoardSelectionMode SelectionMode() const { return fSelectionMode; }
  void SetSelectionMode(TSecBoardSelectionMode mode) { fSelectionMode = mode; }
  /// The conditions on a board's order methods. Without any, no board is acceptable.
  TMasks& OrderMethods() { return fOrderMethods; }
  /// Criteria for the boards offered; every change applies at once.
  TVynParams& BoardsFilter() { return fBoardsParams; }
  /// Criteria for the securities offered; UpdateSecurityFilter() applies them.
  TVynParams& SecurityFilter() { return fSecurityParams; }
  void UpdateSecurityFilter();
  /// Chooses the default security of the current board.
  void DisplayDefaults(bool clear);

  // The settlement of the dialog's current security; empty or 0 without one.
  QString CurrentSettleCode() const;

  TVynLookupCombo* BoardLookup() const { return lcBoard; }
  TVynLookupCombo* SecLookup() const { return lcSec; }

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void AfterDisplayParams() override;
  void GatherParams(TVynParams& params) override;
  void SetupFocus() override;
  bool InputAccepted() const override;
  bool CanShow() override;
  void BoardChanged(TVynRecord* boardRow) override;
  void ValueSetChanged(bool used, TValueSetTypes types) override;

  TVynAcceptRecordEvent BoardsAccept;
  TVynAcceptRecordEvent SecurityAccept;
  /// The board lookup is never filled by itself with its only row, and a lookup with one row stays enabled.
  bool EnableEmptyLookups = false;
  QString SecBoardParamName = "SECBOARD";
  /// The engine table whose row updates are told to the dialog; that of the securities unless set.
  TKelmaMessage* ObservableSecs = nullptr;
  /// Chosen when the dialog opens without a board.
  QString DefaultBoard;
  TUpdateSelectionModeEvent OnUpdateSelectionMode;
  bool ShowExternalSecurities = false;

protected:
  virtual void BoardAccepted(TVynView* view, TVynRecord* row, bool& accept);
  /// The board's test by everything but the chosen security.
  bool BoardAcceptedModeless(TVynView* view, TVynRecord* row);
  /// The user has chosen another board, or another security.
  virtual void lcBoardChange();
  virtual void lcSecChange() { DoSecurityChanged(); }
  /// Tells the dialog of the security that the lookups name.
  void DoSecurityChanged();
  /// Chooses the board when the security leaves one, else opens the board's list.
  void TryAssignBoard();
  /// Whether the dialog lets the user choose at all.
  bool SelfEnabled() const { return fSelfEnabled; }
  bool SingleSecLookupEnabled() const { return EnableSingleSecLookup || EnableEmptyLookups; }
  bool eventFilter(QObject* watched, QEvent* event) override;
  /// False without a list.
  virtual bool UpdateList(TVynLookupCombo* lookup, bool refresh);
  /// Derives the mode from the lookups and returns the former one.
  virtual TSecBoardSelectionMode UpdateSelectionMode();
  bool ValueSetFilter(const TVynRecord* row) override;

  QLabel* Board = Add<QLabel>("Board", "Board:");
  TVynLookupCombo* lcBoard = Add<TVynLookupCombo>("lcBoard");
  QLabel* Sec = Add<QLabel>("Sec", "Security:");
  TVynLookupCombo* lcSec = Add<TVynLookupCombo>("lcSec");

private:
  static void SelectFirstBox(TdlgBaseTE* dialog, QWidget* after);
  void FilterChanged();
  void SecsRowUpdated(TVynRecord* row, TUpdateMoment moment);
  bool SingleBoardLookupEnabled() const { return EnableSingleBoardLookup || EnableEmptyLookups; }
  void EnableSec(bool enabled);
  TVynTable* Securities() const;

  TVynColumn* cBoardsID = nullptr;
  TVynColumn* cSecsSettleCode = nullptr;
  TVynColumn* cSecsSettleDate1 = nullptr;
  TVynColumn* cSecsSettleDate2 = nullptr;
  TVynColumn* cSecsInValueSet = nullptr;
  TVynColumn* cSecsSecCode = nullptr;
  bool fBoardChanging = false;
  std::unique_ptr<TParamsFilter> fBoardsFilter;
  TVynParams fBoardsParams;
  TVynLookupCombo* fListUnderUpdate = nullptr;
  TMasks fOrderMethods;
  std::unique_ptr<TParamsFilter> fSecBoardFilter;
  bool fSecurityChangedCalled = false;
  TVynParams fSecurityParams;
  TSecBoardSelectionMode fSelectionMode = smAny;
  /// The record first accepted for each code since the filter was rebuilt: each code is listed once.
  QHash<QString, const TVynRecord*> fUniqueSecs;
  bool fUseValueSets = false;
  bool fSelfEnabled = false;
  std::shared_ptr<IMessageObserver> fObserver;
  TKelmaMessage* fObserved = nullptr;
};

}  // namespace salvent
