#pragma once

#include "store/criteria/VynParams.h"
#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

class TdlgBaseTransaction;

enum class TRequireValue { rvAny, rvNotNull, rvNotNullOrZero };
using enum TRequireValue;

/// The base of the parameter frames, each of which edits one parameter of a transaction or a group of them.
/// Its dialog calls the virtual operations on all frames in turn. An override calls its base first.
class TfrmBaseTransaction : public TfrBase {
  Q_OBJECT

public:
  explicit TfrmBaseTransaction(QWidget* owner = nullptr) : TfrBase(owner) {}

  /// Throws when the frame lies on no transaction dialog.
  TdlgBaseTransaction* Dialog() const;

  /// The frame's own flag, whatever its parents are.
  bool Enabled() const;
  /// Passes a change on to the frame's controls, unless the dialog is sending.
  virtual void SetEnabled(bool enabled);

  /// Whether the dialog wants the frame's input; UpdateEnabledState() gives it effect.
  bool FrameEnabled() const { return fFrameEnabled; }
  void SetFrameEnabled(bool enabled);
  /// Whether a disabled frame empties its controls.
  bool ClearDisabled() const { return fClearDisabled; }
  void SetClearDisabled(bool clear);

  /// Hides the frame and closes its gap. It goes on taking part in everything else.
  void HideAndAdjustRest() { hide(); }

  /// The dialog is constructed and translated, and all its frames exist.
  virtual void InitializeControls();
  virtual void FinalizeControls();
  /// Applies the profile's look, at initialisation and after each change of the profile.
  virtual void InitializeColors() {}
  virtual void UpdateEnabledState() {}
  virtual void SettingsChanged() { InitializeColors(); }

  virtual void BeforeDisplayParams() {}
  /// The frames that follow see what this one changes in the list.
  virtual void DisplayParams(TVynParams&) {}
  virtual void AfterDisplayParams() {}
  virtual void SetupFocus() {}
  virtual void GatherParams(TVynParams&) {}
  /// A frame, perhaps this one, has reported a change of its control `sender`.
  virtual void FrameChanged(TfrmBaseTransaction* /*frame*/, QObject* /*sender*/) {}

  // The first frame that refuses ends the round. In Validate() and CanShow() it tells the user why.
  virtual bool InputAccepted() const { return true; }
  virtual bool Validate(TVynParams&) { return true; }
  virtual bool CanShow() { return true; }

  TRequireValue RequireValue = rvAny;

protected:
  /// Tells all frames of the dialog that `sender` has changed.
  void ReportChange(QObject* sender);
  /// False while the dialog is being destroyed, when an edit may still reformat its text as the focus leaves it.
  bool OnLiveDialog() const;
  /// Enables or disables everything on `container` but read-only edits.
  static void DoEnable(QWidget* container, bool enabled);

  /// Set it in the constructor to have UpdateActions() called while the frame is initialised.
  bool IsActionClient = false;

private:
  bool fFrameEnabled = true;
  bool fClearDisabled = true;
};

}  // namespace salvent
