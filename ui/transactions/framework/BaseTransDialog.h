#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "settings/ConfirmFlags.h"
#include "settings/SettingsObserver.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/transactions/framework/BaseTransFrame.h"
#include "ui/transactions/framework/TransDialogClass.h"

class QLabel;

namespace salvent {

/// The order in which a dialog goes through its frames: that of their declaration, or that of its layout.
enum class TIterationOrder { ioCreate, ioTabOrder };
using enum TIterationOrder;

/// The operation for which a dialog goes through its frames.
enum class TFrameCode {
  InitializeControls,
  FinalizeControls,
  GatherParams,
  DisplayParams,
  FrameChanged,
  AfterDisplayParams,
  InputAccepted,
  Validate,
  CanShow,
  SettingsChanged,
  SetupFocus,
  BeforeDisplayParams,
  SecurityChanged,
  ValueSetChanged,
  BoardChanged,
  SecurityModified,
  BuySellChanged,
};

/// Lets the owner of a transaction dialog take part in its life.
class ITransactionDialogHost {
public:
  virtual ~ITransactionDialogHost() = default;

  virtual void DialogConstructed(TdlgBaseTransaction& dialog) = 0;
  /// Just before the frames are initialised.
  virtual void DialogCreated(TdlgBaseTransaction& dialog) = 0;
  virtual void DisplayParams(TdlgBaseTransaction& dialog, TVynParams& params) = 0;
  virtual void AfterDisplayParams(TdlgBaseTransaction& dialog) = 0;
  virtual void GatherParams(TdlgBaseTransaction& dialog, TVynParams& params) = 0;
};

struct TTransaction {
  QString name;
  TVynParams params;
};

/// The base of the dialogs in which a transaction is entered, changed, accepted or amended. It shows parameters in its
/// frames, and on OK gathers, checks, confirms and sends them. Make one with OpenDialog(), fill it with RestoreParams()
/// and call ShowModal(). It frees itself once it has closed and control is back in the event loop.
class TdlgBaseTransaction : public TdlgBase, public ISettingsObserver {
  Q_OBJECT

public:
  using TClass = TTransactionDialogClass;

  explicit TdlgBaseTransaction(const TTransDialogArgs& args);

  // What is asked of the class. A descendant answers with a public static function of the same name.

  /// Whether `other`, a dialog of exactly this class, serves the same purpose.
  static bool SameDialog(const TdlgBaseTransaction& other, TDialogMode mode, TVynMarketType market);
  static TTransDialogOptions GetDialogOptions() { return {}; }
  /// The opacity, up to 255, of an inactive dialog with tdoBlendInactive.
  static int GetBlendingValue() { return 255; }
  static bool MultipleCopiesAllowed() { return true; }
  static QString DefaultTransName() { return {}; }
  /// The verb of the confirmation, and its object.
  static QString ConfirmAction(TDialogMode mode);
  static QString ConfirmPrompt() { return {}; }
  /// Completes the parameters before they are checked.
  static void BeforeExecute(TVynParams&) {}
  /// Follows BeforeExecute(), and may choose another transaction.
  static void AdjustTransName(QString& /*transName*/, const TVynParams&, TDialogMode) {}

  const TClass& DialogClass() const { return fClass; }
  TVynStore* Store() const { return fStore; }
  TDialogMode Mode() const { return fMode; }
  void SetMode(TDialogMode mode) { fMode = mode; }
  /// The mode is dmEnter or dmPacket, so that the security and the direction are still to be chosen.
  bool IsEntering() const { return fMode == dmEnter || fMode == dmPacket; }
  virtual TVynMarketType GetMarketType() const { return fMarketType; }

  /// The frames have been initialised.
  bool ControlsInitialized() const { return fFormCreated; }
  /// The frames are displaying parameters.
  bool Initializing() const { return fInitializing; }
  /// The parameters being displayed are the last used ones.
  bool Repeating() const { return fRepeating; }
  /// A transaction is on its way, and the controls are locked.
  bool Executing() const { return fTransactionCount > 0; }
  /// A withdrawn order is being entered again.
  bool Restoring() const { return fRestoring; }
  /// In dmEdit, the order that the dialog changes is withdrawn and not yet entered again, as changed or restored.
  bool OrderWithdrawn() const { return fOrderWithdrawn; }

  /// The number of the order that the dialog was first filled with, Null for none; Empty until then.
  const Variant& OrdinalNumber() const { return fOrdinalNumber; }
  /// What a changed or amended order was opened with, or the row made for a packet; otherwise null.
  const TVynParams* OriginalParams() const { return fCopyOfParams ? &*fCopyOfParams : nullptr; }
  void SetCopyOfParams(std::optional<TVynParams> params) { fCopyOfParams = std::move(params); }

  /// The number of this copy among the open ones; 0 while it is alone.
  int InstanceIndex() const { return fInstanceIndex; }
  /// The caption with the number of this copy.
  QString GetCaption() const;
  virtual QString WindowMenuCaption() const { return GetCaption(); }
  /// The key of the last used parameters.
  virtual QString StorageName() const { return ClassName(); }

  virtual TConfirmFlags GetConfirmFlags() const { return fConfirmFlags; }
  virtual void SetConfirmFlags(TConfirmFlags flags) { fConfirmFlags = flags; }

  /// Shows the parameters in the frames, unless the dialog is sending.
  void RestoreParams(TVynParams params);
  /// Answers mrNonModal at once for a dialog that needn't be modal.
  TModalResult ShowModal() override;
  void SetModalResult(TModalResult result) override;

  virtual void GatherParams(TVynParams& params);
  virtual bool InputAccepted() const;
  /// Tells all frames that `frame` has changed its control `sender`.
  virtual void FrameChanged(TfrmBaseTransaction* frame, QObject* sender);

  /// The frames at any depth, hidden ones too, in the iteration order.
  std::vector<TfrmBaseTransaction*> Frames() const;
  /// The first frame of that class, or null.
  template <class T>
  T* FindFrame() const {
    return FindNearestFrame<T>(nullptr);
  }
  /// Prefers a frame that lies directly on `start`, or on the nearest container around it.
  template <class T>
  T* FindNearestFrame(const QWidget* start) const {
    return dynamic_cast<T*>(FindFrameWhere(start, [](auto& frame) { return dynamic_cast<T*>(&frame) != nullptr; }));
  }

  void SettingsChanged() override;
  void UpdateActions() override;
  bool SavePosition() const override { return true; }
  bool CanWorkOffline() const override { return fMode == dmPacket; }

  QString TransactionName;
  /// Takes the place of the class's verb and object in the confirmation.
  QString ConfirmMessage;
  bool CloseOnSuccess = true;
  bool SaveLastUsedParams = false;
  TIterationOrder IterationOrder = ioCreate;

protected:
  /// Leaves room for the caption in the title bar.
  static constexpr int MinWidthInDigits = 48;

  /// Enter while a box refuses what the user typed goes back to that box, rather than to an OK that is grey; so does
  /// Enter while OK waits for a box that the user left empty, and tells that the box is required.
  bool KeyDown(const TKeyStroke& stroke) override;
  /// The box left empty that keeps OK grey: the first empty box of the first frame that does; null when none does or
  /// it lacks no box. A dialog whose own check of InputAccepted() waits for a box of its own names that box after
  /// those of the frames.
  virtual QWidget* EmptyRequiredBox() const;

  /// Lays the dialog out as `content` above its buttons.
  virtual void SetContent(const TLayoutItem& content);
  /// Frees a frame that this dialog turns out not to need, and clears the pointer.
  template <class T>
  void RemoveFrame(T*& frame) {
    DiscardFrame(std::exchange(frame, nullptr));
  }

  void AfterConstruction() override;
  /// Initialises the frames: an override sets them up before it calls its base.
  void FormCreate() override;
  void BeforeDestruction() override;
  bool CloseQuery() override { return CanClose(); }
  void DoClose(TCloseAction& action) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  virtual bool CanShow();
  virtual bool CanClose() const { return !Executing(); }
  virtual void BeforeDisplayParams();
  virtual void DisplayParams(TVynParams& params);
  virtual void AfterDisplayParams();
  virtual void SetupFocus();
  /// RestoreParams() for the last used parameters.
  void RepeatParams(TVynParams params);
  /// Shows the text in HintControl, if there is one.
  void ShowHint(const QString& text);

  virtual bool ShouldIterate(const TfrmBaseTransaction& /*frame*/, TFrameCode) const { return true; }
  /// Visits the frames until one answers false. Before they are initialised the answer is false.
  bool IterateFrames(TFrameCode code, const std::function<bool(TfrmBaseTransaction&)>& visit) const;
  void NotifyFrames(TFrameCode code, const std::function<void(TfrmBaseTransaction&)>& notify) const;
  TfrmBaseTransaction* FindFrameWhere(const QWidget* start,
                                      const std::function<bool(TfrmBaseTransaction&)>& matches) const;

  // From OK to the engine's answer, in this order.

  virtual void OkClick();
  virtual void CancelClick();
  void EnterOrder();
  /// These two fill in the parameters of their transaction and return its name.
  virtual QString PrepareAmend(TVynParams&) { return {}; }
  virtual QString PrepareCpEdit(TVynParams&) { return {}; }
  virtual Variant GetOrderNumber(const TVynParams&) const { return Null; }
  /// The dialog's own check, and then that of the frames. One that refuses has told the user why.
  virtual bool ValidateParams(TVynParams&) { return true; }
  virtual bool Validate(TVynParams& params);
  virtual bool Confirm(const TVynParams& params);
  virtual bool DoConfirmTransaction(const QString& prompt, const QString& transName, const TVynParams& params,
                                    TConfirmFlags flags);
  /// The last look at confirmed parameters.
  virtual void PreExecute(const QString& /*transName*/, TVynParams&) {}
  /// Sends. The answer must lead to ExecuteDone(), or with `multi` to ExecuteNext().
  virtual void DoExecute(const QString& /*transName*/, const TVynParams&, bool /*multi*/) {}
  /// Called while the error of DoExecute() is being handled; the base throws it again.
  virtual void DoExecuteError(const std::exception& error);
  void ExecuteNext();
  void ExecuteDone(bool success);

  /// Checks, confirms, remembers and sends one transaction.
  void Execute(const QString& transName, TVynParams params, bool showSuccess = true);
  /// Sends each transaction once the one before has succeeded. Only that at `index` is checked and confirmed.
  void MultiExecute(std::vector<TTransaction> chain, int index, bool showSuccess = true);
  /// Enters a withdrawn order again, without checks or confirmation.
  void Restore(QString transName, TVynParams params, bool showSuccess = true);
  void StoreParams(const TVynParams& params);
  /// The controls are locked from the first of these calls to the last of those.
  void BeginTransaction();
  void EndTransaction();

  /// Whether the success of the transaction on its way is to be reported.
  bool ShowSuccess = false;
  /// Takes the place of the stock hint of dmEdit.
  QString EditHint;
  QLabel* HintControl = nullptr;

  QPushButton* Ok = AddButton("Ok", "Yes");
  QPushButton* Cancel = AddButton("Cancel", "Close");

private:
  ITransactionDialogHost* Host() const;
  void DiscardFrame(TfrmBaseTransaction* frame);
  void TakeOrder(const TVynParams& params);
  void SetInstanceIndex(int index);
  void NumberOnOpening();
  void NumberOnClosing();
  std::vector<TdlgBaseTransaction*> OtherVisibleCopies() const;

  void AcceptInput();
  void EditCpOrder();
  void PutIntoPacket(TVynParams& params);
  bool Confirmed(const QString& transName, const TVynParams& params);
  void SafeExecute(const QString& transName, const TVynParams& params, bool multi);
  void EnableControls(bool enable);

  const TClass& fClass;
  TVynStore* fStore;
  TDialogMode fMode;
  TVynMarketType fMarketType;
  TConfirmFlags fConfirmFlags;
  Variant fOrdinalNumber;
  std::optional<TVynParams> fCopyOfParams;
  int fInstanceIndex = 0;
  int fShowCount = 0;
  bool fFormCreated = false;
  bool fInitializing = false;
  bool fRepeating = false;
  bool fRestoring = false;
  bool fOrderWithdrawn = false;
  /// OK is being handled. Its questions run event loops, in which the dialog must not be freed.
  bool fAccepting = false;

  int fTransactionCount = 0;
  QPointer<QWidget> fActiveControl;
  /// The controls that sending has locked, with their former states.
  std::vector<std::pair<QPointer<QWidget>, bool>> fEnabledControls;
  /// The links of a chain that are still to be sent.
  std::deque<TTransaction> fPending;
};

}  // namespace salvent
