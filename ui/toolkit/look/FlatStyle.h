#pragma once

#include <QIcon>
#include <QProxyStyle>

class QAction;
class QStyleOptionSlider;
class QStyleOptionSpinBox;

namespace salvent {

/// Gives a menu item a text colour of its own, which the style draws while the item is enabled and not highlighted.
void SetMenuItemColor(QAction* item, const QColor& color);
/// The colour given to the item; an invalid one when it has none.
QColor MenuItemColor(const QAction* item);

/// Fusion with flat buttons, group boxes and toolbars. It takes every colour from the control's palette, so that
/// tinted dialogs and coloured buttons need no style sheet.
class TFlatStyle : public QProxyStyle {
public:
  TFlatStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* result) const override;
  QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const override;

private:
  void DrawGroupFrame(const QStyleOptionComplex& option, QPainter& painter, const QWidget* widget) const;
  void DrawSpinButtons(const QStyleOptionSpinBox& spin, QPainter& painter, const QWidget* widget) const;
  bool DrawScrollBarGroove(const QStyleOptionSlider& bar, QPainter& painter, const QWidget* widget) const;

  /// The buttons that show the actions of a menu bar or a toolbar that lack room, by direction: every bar asks for one.
  mutable QIcon fExtensionIcons[2][2];
};

}  // namespace salvent
