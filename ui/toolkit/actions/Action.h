#pragma once

#include <functional>
#include <type_traits>

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QPointer>

#include "ui/toolkit/images/ImageIndex.h"

class QAbstractButton;

namespace salvent {

/// What a declaration says of an action.
struct TActionInfo {
  QString caption;
  QString hint;
  QString category;
  int image = imgNone;
  QString shortcut;  ///< As "Ctrl+O".
  int helpContext = 0;
  bool autoCheck = false;
  int groupIndex = 0;
};

/// A command that keeps its own state up to date. Caption, enabled, visible and checked are QAction's; mind that Qt
/// counts an invisible action as disabled.
class TAction : public QAction {
  Q_OBJECT
  Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

public:
  explicit TAction(QObject* owner = nullptr);
  TAction(QObject* owner, const TActionInfo& info);
  ~TAction() override;

  static QList<QPointer<TAction>> All();

  void Assign(const TActionInfo& info);

  /// Empty unless one was set, whereas toolTip() falls back on the caption.
  const QString& Hint() const { return fHint; }
  void SetHint(const QString& hint);

  /// A number in Images().
  int ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int index);

  /// Makes the action checkable too. Triggering leaves the mark alone, unless AutoCheck is set.
  void SetChecked(bool checked);

  /// Brings the action's state up to date.
  void Update();
  /// Updates the action, then runs it if it is enabled. Returns whether it ran.
  bool Execute();

  /// Why the action can't run, as the update that tells the user found; empty where it may, or where its enabler knows
  /// no reason.
  const QString& Refusal() const { return fRefusal; }
  /// Disables the action for a reason that the user is told when he asks for it all the same: he presses its key, or
  /// chooses it from a menu that has stayed open meanwhile. The reason is a text or a function that makes one; the
  /// function runs only when he is being told, not at every update.
  template <class Reason>
  void Refuse(const Reason& reason) {
    setEnabled(false);
    if (!TellingWhy()) return;
    if constexpr (std::is_invocable_v<const Reason&>) {
      fRefusal = reason();
    } else {
      fRefusal = reason;
    }
  }
  /// Updates the action and, where it can't run and knows why, tells the user in the main window's status line.
  /// Returns whether it told him.
  bool TellRefusal();

  QString Category;
  int HelpContext = 0;
  /// Executing toggles the check mark first.
  bool AutoCheck = false;
  /// Checking an action unchecks its owner's other actions with the same index; 0 is no group.
  int GroupIndex = 0;

  std::function<void()> OnExecute;
  std::function<void(TAction&)> OnUpdate;

protected:
  /// Runs OnUpdate; once the refusal of the update before is gone.
  virtual void DoUpdate();
  virtual void DoExecute();

private:
  /// Whether the update under way is the one that tells the user why an action can't run.
  static bool TellingWhy();
  void Triggered();

  QString fHint;
  QString fRefusal;
  int fImageIndex = imgNone;
};

/// A submenu that wants to know when the menu that holds it is about to show.
class ISubmenu {
public:
  virtual ~ISubmenu() = default;
  virtual void DoPopup() = 0;
};

/// Makes a push button or a check box show and run an action. A tool button has setDefaultAction() for that.
void BindAction(QAbstractButton* button, TAction* action);

}  // namespace salvent
