#pragma once

#include <QLineEdit>

namespace salvent {

/// Masks its text. While a fresh password is being typed, holding down the eye reveals it; once it is committed or the
/// edit is left, it can't be revealed until it has been emptied.
class TKelmaPasswordEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit TKelmaPasswordEdit(QWidget* owner = nullptr);
  /// Wipes what the edit still holds.
  ~TKelmaPasswordEdit() override;

  /// Empties the edit and overwrites its own copy of the password and its undo steps, which clearing alone would leave
  /// in memory.
  void Wipe();

  bool IsButtonVisible() const;
  /// The stock menu, except that its Paste only masks the text.
  QMenu* CreateContextMenu();

protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void HidePassword();
  void ProcessChanging();
  void UpdateButton();
  void ForgetEdits();

  QAction* fButton;
  bool fDisableEye = false;
  qsizetype fLongestEdit = 0;
};

}  // namespace salvent
