#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "foundation/prompts/ModalResult.h"
#include "ui/toolkit/forms/ClassRegistry.h"
#include "ui/toolkit/forms/ComponentOwner.h"
#include "ui/toolkit/forms/KeyStroke.h"
#include "ui/toolkit/layout/Layout.h"

class QEventLoop;

namespace salvent {

/// Where a form is put when it is first shown.
enum class TFormPosition { Default, Designed, ScreenCenter, DesktopCenter, MainFormCenter, OwnerFormCenter };

/// A form that the user can't size always has the size that its layout asks for.
enum class TFormBorderStyle { None, Single, Sizeable, ToolWindow, SizeToolWin };

/// What becomes of a form that is asked to close.
enum class TCloseAction { caNone, caHide, caFree };
using enum TCloseAction;

/// A top-level window, shown modally or not. It is freed with its owner, which is not its Qt parent: disabling or
/// tinting a form leaves the forms that it owns alone.
class TForm : public QWidget, public TComponentOwner {
  Q_OBJECT
  Q_PROPERTY(QObject* owner READ Owner)

public:
  using TClass = TClassOf<TForm, QObject*>;

  explicit TForm(QObject* owner = nullptr);
  ~TForm() override;

  QObject* Owner() const { return fOwner; }

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }

  TFormPosition Position() const { return fPosition; }
  void SetPosition(TFormPosition position) { fPosition = position; }

  TFormBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(TFormBorderStyle style);
  bool IsSizeable() const;

  /// Opens the form no wider than `width`, or than its layout allows, rather than wide enough for every column of its
  /// grids and every tab of its tab bars, which then scroll.
  void SetWidthLimit(int width) { fWidthLimit = width; }

  /// The outer left and top with the client size.
  QRect Bounds() const { return {pos(), size()}; }
  void SetBounds(const QRect& bounds);

  /// Replaces the form's layout; controls that the new one leaves out are hidden.
  void SetLayout(const TLayoutItem& content, int margin = FormMargin);

  /// Makes a button that sets the form's modal result. Its click handlers run after that, and may take it back.
  QPushButton* AddButton(const QString& name, const QString& caption, TModalResult result = mrNone);
  static TModalResult ButtonResult(const QPushButton* button);
  static void SetButtonResult(QPushButton* button, TModalResult result);

  /// The button that Enter clicks, unless another button has the focus.
  QPushButton* DefaultButton() const { return fDefaultButton; }
  void SetDefaultButton(QPushButton* button);
  /// The button that Escape clicks.
  QPushButton* CancelButton() const { return fCancelButton; }
  void SetCancelButton(QPushButton* button) { fCancelButton = button; }

  /// Shows the form, raises it and makes it the active one.
  void Show();
  /// Shows the form and waits until it has a modal result that CloseQuery() agrees to.
  virtual TModalResult ShowModal();
  bool IsModal() const { return fModalLoop != nullptr; }

  TModalResult ModalResult() const { return fModalResult; }
  /// Anything but mrNone ends a modal showing. It doesn't close a form that isn't modal.
  virtual void SetModalResult(TModalResult result);

  /// Ends a modal showing with mrCancel; otherwise asks CloseQuery() and does what DoClose() chooses.
  void Close();
  /// Hides and finalizes the form, and deletes it once the current event has been handled.
  void Release();

  /// Brings actions and controls up to date. The action cycle calls it while the form shows and isn't under a modal
  /// one.
  virtual void UpdateActions();
  /// Sees a key before the focused control does. True swallows it.
  virtual bool KeyDown(const TKeyStroke& stroke);

  void setVisible(bool visible) override;

protected:
  void AfterConstruction() override;

  /// The form and its frames are constructed and translated.
  virtual void FormCreate() {}
  /// The form is about to appear and has its size.
  virtual void DoShow() {}
  /// Follows DoShow(), and places the form.
  virtual void BeforeShown() {}
  virtual void DoHide() {}
  virtual void DoActivate() {}
  virtual void DoDeactivate() {}
  virtual bool CloseQuery() { return true; }
  /// `action` comes in as caHide.
  virtual void DoClose(TCloseAction& action);
  /// Runs after construction and again before the first showing. The base follows the layout's reading order.
  virtual void ArrangeTabOrder();
  /// Clicks the one of the buttons whose mnemonic letter was typed, with or without Alt, as a question takes Y for
  /// its "&Yes" and N for its "&No". True when one was clicked.
  bool AnswerByMnemonic(const TKeyStroke& stroke, std::initializer_list<QPushButton*> buttons);

  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void ApplySizeConstraint();
  void PrepareToShow();
  bool WaitForModalResult(QEventLoop& loop);
  bool AgreesToClose(TCloseAction& action);
  void PerformClose(TCloseAction action);

  QPointer<QObject> fOwner;
  TFormPosition fPosition = TFormPosition::Default;
  TFormBorderStyle fBorderStyle = TFormBorderStyle::Sizeable;
  QPointer<QPushButton> fDefaultButton;
  QPointer<QPushButton> fCancelButton;
  TModalResult fModalResult = mrNone;
  QEventLoop* fModalLoop = nullptr;
  bool fWasShown = false;
  int fWidthLimit = QWIDGETSIZE_MAX;
};

/// The form that an object is or lies on, or null.
TForm* GetParentForm(const QObject* object);

/// A form's owner, or any other object's parent.
QObject* OwnerOf(const QObject* object);

}  // namespace salvent
