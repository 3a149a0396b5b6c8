#pragma once

#include <array>
#include <functional>
#include <utility>

#include <QTimer>

#include "ui/framework/mdi/ActiveControl.h"
#include "ui/framework/mdi/PanelHeader.h"

class QAbstractButton;
class QMenu;

namespace salvent {

class TImageList;
enum class TCloseAction;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

enum class TPanelOption { poMoveable, poSizeable };
using TPanelOptions = FlagSet<TPanelOption>;

/// A window inside a form: a border and a header with icon, caption and buttons around one control. The user moves,
/// sizes, maximizes, minimizes and closes it within its parent.
class TCaptionPanel : public TCustomActiveControl {
  Q_OBJECT

public:
  static constexpr int BorderWidth = 4;

  explicit TCaptionPanel(QWidget* owner);

  /// May change the bounds that the mouse proposes.
  std::function<void(QRect& bounds)> OnAdjust;
  /// May change what closing does; the action starts as `caFree`.
  std::function<void(TCloseAction& action)> OnClose;
  /// Without it a double click on the icon closes the panel.
  std::function<void()> OnIconClick;

  const QString& Caption() const { return fCaption; }
  void SetCaption(const QString& caption);
  void SetAlignment(Qt::Alignment alignment);
  const TImageList* Images() const { return fImages; }
  void SetImages(const TImageList* images);
  int ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int index);

  const TPanelHeader& Header() const { return fHeader; }
  void SetHeader(const TPanelHeader& header);
  TPanelOptions Options() const { return fOptions; }
  void SetOptions(TPanelOptions options) { fOptions = options; }
  /// The menu of the header and the border. Not owned.
  void SetPopupMenu(QMenu* menu);

  /// Makes `control` a child that fills the client area. With null the former control is only forgotten.
  void SetInterior(QWidget* control);
  /// The background of the client area; an invalid colour leaves the form's.
  void SetColor(const QColor& color);
  QRect ClientRect() const;
  /// Sizes the panel so that its client area gets this size.
  void SetClientSize(QSize size);
  /// The least size that shows the whole of `caption` in the header, lit, beside the icon and the buttons.
  QSize CaptionedSize(const QString& caption) const;
  /// The caption as the header shows it now: where the header is too short for all of it, cut at the end of what
  /// comes before its kept end (`KeptCaptionEnd`), and only where that doesn't fit either, cut at its own end.
  QString ShownCaption() const;

  TWindowState Status() const { return fStatus; }
  void SetStatus(TWindowState status);
  void Maximize() { SetStatus(TWindowState::wsMaximized); }
  void Minimize() { SetStatus(TWindowState::wsMinimized); }
  void Restore() { SetStatus(TWindowState::wsNormal); }
  /// The bounds that the panel has, or that `Restore` would give it.
  QRect NormalRect() const;

  /// Asks `OnClose` and does as it says.
  void Close();
  /// Takes the panel out of use now, and frees it when control returns to the event loop.
  virtual void Release();

  /// Starts, or stops, blinking the header for about a second.
  void Flash(bool start);
  bool RedFrame() const { return fRedFrame; }
  void SetRedFrame(bool on);

  /// Whether the header has the colour of an active panel at this moment.
  bool IsLit() const { return (Activity() == TActivity::acComplete) != (fFlashCount % 2 == 1); }
  static QColor FrameColor(bool lit) { return lit ? QColor(0x87CEFA) : QColor(0xADD8E6); }

protected:
  /// Called after the status and the bounds that go with it have been applied.
  virtual void StatusChanged() {}
  /// Called after the caption has changed.
  virtual void CaptionChanged() {}
  /// The end of the caption that a header too short for the whole of it still shows, such as a count of rows.
  virtual QString KeptCaptionEnd() const { return {}; }
  /// The window's own name and what follows it, after what the caption names of a row chosen elsewhere, which a
  /// header too short for the whole keeps before that row; and what it shows in place of both where even the row's
  /// first letter has no room: none where the caption names no such row.
  virtual QString KeptOwnCaption() const { return {}; }
  virtual QString ShortCaption() const { return {}; }

  bool CanMoveFrom(QPoint point) const override;
  bool CanSizeable() const override;
  void AdjustBounds(QRect& bounds) override;
  void ActiveChanged() override;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  bool IsHeaderOnTop() const { return fHeader.Position == THeaderPosition::hpTop; }
  int HeaderThickness() const { return fHeader.Visible ? fHeader.HeaderSize() : 0; }
  bool IsIconValid() const;

  /// Header coordinates run along the header from its icon to its buttons, whichever edge it lies on.
  QTransform HeaderTransform() const;
  int HeaderLength() const;
  QRect IconRect() const;
  /// Where the caption lies along the header, between the icon and the buttons.
  std::pair<int, int> CaptionSpan() const;
  QFont CaptionFont() const;
  void HeaderChanged();
  void Realign();
  void PaintHeader(QPainter& painter) const;
  void RepaintFrame();
  void FlashStep();

  void ButtonClick(THeaderButton button);
  /// The area that a maximized panel fills.
  QRect Surface() const;
  /// The bounds with another size across the header. They keep their far edge if it lies on that of the surface.
  QRect WithExtent(QRect bounds, int extent) const;
  int Extent(QSize size) const { return IsHeaderOnTop() ? size.height() : size.width(); }

  QString fCaption;
  Qt::Alignment fAlignment = Qt::AlignHCenter;
  const TImageList* fImages = nullptr;
  int fImageIndex = -1;
  TPanelHeader fHeader;
  TPanelOptions fOptions{TPanelOption::poMoveable, TPanelOption::poSizeable};
  QPointer<QMenu> fPopupMenu;
  QColor fColor;

  QWidget* fClientArea;
  QPointer<QWidget> fInterior;
  std::array<QAbstractButton*, 3> fButtons{};

  TWindowState fStatus = TWindowState::wsNormal;
  /// The bounds when the panel last left the normal state.
  QRect fNormalRect;
  bool fIconPressed = false;
  bool fRedFrame = false;
  int fFlashCount = 0;
  QTimer fFlashTimer;
};

}  // namespace salvent
