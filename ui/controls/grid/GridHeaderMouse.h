#pragma once

#include <optional>

#include <QPoint>
#include <QRect>

class QEvent;
class QMouseEvent;

namespace salvent {

class TTavroGrid;

/// What the mouse does in a grid's header: clicks, the drop-down buttons, the menu, and sizing and moving columns.
class TGridHeaderMouse {
public:
  explicit TGridHeaderMouse(TTavroGrid& grid) : fGrid(grid) {}

  /// False for an event that isn't the header's.
  bool Handle(QEvent& event);

  /// The column under the mouse; negative for none.
  int HotCol() const { return fHotCol; }
  /// Where the column that is being moved would land.
  std::optional<int> DropX() const;
  /// Empty unless the column shows its drop-down button now.
  QRect ButtonRect(int col) const;

private:
  enum class TGesture { None, Click, Button, Size, Move };

  bool Press(const QMouseEvent& event);
  bool Move(const QMouseEvent& event);
  bool Release(const QMouseEvent& event);
  void Hover(QPoint point);
  int SplitterAt(QPoint point) const;

  TTavroGrid& fGrid;
  TGesture fGesture = TGesture::None;
  int fCol = -1;  ///< The one that was pressed.
  QPoint fPressPos;
  int fPressWidth = 0;
  int fDropCol = -1;
  int fHotCol = -1;
};

}  // namespace salvent
