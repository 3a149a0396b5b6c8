#include "ui/toolkit/look/FlatStyle.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <QAction>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>

#include "ui/toolkit/drawing/Chevron.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/toolkit/look/Look.h"

namespace salvent {
namespace {

constexpr qreal CornerRadius = 3;
constexpr int ButtonPadding = 12;
constexpr int GroupTitleIndent = 9;
constexpr int GroupTitleGap = 3;
constexpr char MenuItemColorProperty[] = "menuItemColor";

void DrawPanel(QPainter& painter, const QRect& rect, const QColor& border, const QBrush& fill) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(border);
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), CornerRadius, CornerRadius);
  painter.restore();
}

void DrawButtonPanel(QPainter& painter, const QStyleOption& option) {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
  const bool enabled = option.state.testFlag(QStyle::State_Enabled);
  const bool isDefault = button && button->features.testFlag(QStyleOptionButton::DefaultButton);
  const bool accented = enabled && (isDefault || option.state.testFlag(QStyle::State_HasFocus));

  QColor fill = option.palette.button().color();
  if (option.state.testAnyFlags(QStyle::State_Sunken | QStyle::State_On)) {
    fill = fill.darker(114);
  } else if (enabled && option.state.testFlag(QStyle::State_MouseOver)) {
    fill = fill.darker(105);
  }
  const auto border = accented ? QPalette::Highlight : enabled ? QPalette::Dark : QPalette::Mid;
  DrawPanel(painter, option.rect, option.palette.color(border), fill);
}

/// The height that edits, combo boxes and buttons share, so that they line up in a row.
int ControlHeight(const QStyleOption& option) {
  return std::max(22, option.fontMetrics.height() + 6);
}

}  // namespace

void SetMenuItemColor(QAction* item, const QColor& color) {
  item->setProperty(MenuItemColorProperty, color);
}

QColor MenuItemColor(const QAction* item) {
  return item ? item->property(MenuItemColorProperty).value<QColor>() : QColor();
}

TFlatStyle::TFlatStyle() : QProxyStyle("Fusion") {}

/// Fusion's own pictures, read as the PNG images that they are: adding a file to an icon first asks every image plugin
/// whether it reads the format, which loads them all, and reads the file again for each bar.
QIcon TFlatStyle::standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const {
  const bool vertical = pixmap == SP_ToolBarVerticalExtensionButton;
  if (!vertical && pixmap != SP_ToolBarHorizontalExtensionButton) {
    return QProxyStyle::standardIcon(pixmap, option, widget);
  }
  const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
  QIcon& icon = fExtensionIcons[vertical][rightToLeft && !vertical];
  if (!icon.isNull()) return icon;
  const QString name = vertical ? "toolbar-ext-v-%1" : rightToLeft ? "toolbar-ext-h-rtl-%1" : "toolbar-ext-h-%1";
  for (const int size : vertical ? std::initializer_list<int>{5, 10, 20} : std::initializer_list<int>{8, 16, 32}) {
    QImageReader reader(":/qt-project.org/styles/commonstyle/images/" + name.arg(size) + ".png", "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
  }
  return icon.isNull() ? QProxyStyle::standardIcon(pixmap, option, widget) : icon;
}

void TFlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  switch (element) {
    case PE_PanelButtonCommand: DrawButtonPanel(*painter, *option); break;
    case PE_FrameGroupBox:
    case PE_FrameStatusBarItem: break;
    default: QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

void TFlatStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
  if (element == CE_ToolBar) return;
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  const auto* menu = qobject_cast<const QMenu*>(widget);
  if (element == CE_MenuItem && item && !item->state.testFlag(State_Enabled) && item->state.testFlag(State_Selected)) {
    // Fusion marks only an enabled item as current. A greyed one that the keys or the mouse have reached shows a light
    // bar under its text and icon, which stay greyed.
    painter->fillRect(item->rect, item->palette.color(QPalette::Midlight));
    QStyleOptionMenuItem greyed = *item;
    greyed.state &= ~State_Selected;
    return QProxyStyle::drawControl(element, &greyed, painter, widget);
  }
  if (element == CE_MenuItem && item && menu && item->state.testFlag(State_Enabled) &&
      !item->state.testFlag(State_Selected)) {
    // The option doesn't name its action; the menu's items don't overlap.
    if (const QColor color = MenuItemColor(menu->actionAt(item->rect.center())); color.isValid()) {
      QStyleOptionMenuItem colored = *item;
      for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        colored.palette.setColor(role, color);
      }
      return QProxyStyle::drawControl(element, &colored, painter, widget);
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void TFlatStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const {
  if (control == CC_GroupBox) DrawGroupFrame(*option, *painter, widget);
  if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
      control == CC_SpinBox && spin && spin->buttonSymbols == QAbstractSpinBox::UpDownArrows) {
    QStyleOptionSpinBox field = *spin;
    field.buttonSymbols = QAbstractSpinBox::NoButtons;
    field.subControls &= ~(SC_SpinBoxUp | SC_SpinBoxDown);
    QProxyStyle::drawComplexControl(control, &field, painter, widget);
    return DrawSpinButtons(*spin, *painter, widget);
  }
  if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
      control == CC_ScrollBar && bar && DrawScrollBarGroove(*bar, *painter, widget)) {
    QStyleOptionSlider rest = *bar;
    rest.subControls &= ~SC_ScrollBarGroove;
    return QProxyStyle::drawComplexControl(control, &rest, painter, widget);
  }
  QProxyStyle::drawComplexControl(control, option, painter, widget);
}

/// Fusion fills a scroll bar's groove with gradients, which Qt hands out to a pool of threads in slices: waking them
/// costs more than the rest of the bar, each time its slider moves. The groove doesn't depend on where the slider is,
/// so it is drawn once for each size and look of the bar and copied after. Answers false where the groove must be drawn
/// as it stands.
/// A spin box steps with the open arrowheads of a number edit, on the field's own ground, so that two boxes that
/// both step a number look alike.
void TFlatStyle::DrawSpinButtons(const QStyleOptionSpinBox& spin, QPainter& painter, const QWidget* widget) const {
  const struct {
    SubControl Part;
    Qt::ArrowType Arrow;
    QAbstractSpinBox::StepEnabledFlag Step;
  } buttons[] = {{SC_SpinBoxUp, Qt::UpArrow, QAbstractSpinBox::StepUpEnabled},
                 {SC_SpinBoxDown, Qt::DownArrow, QAbstractSpinBox::StepDownEnabled}};
  for (const auto& [part, arrow, step] : buttons) {
    if (!spin.subControls.testFlag(part)) continue;
    const QRect rect = subControlRect(CC_SpinBox, &spin, part, widget);
    const bool enabled = spin.state.testFlag(State_Enabled) && spin.stepEnabled.testFlag(step);
    const bool active = enabled && spin.activeSubControls.testFlag(part);
    if (active && spin.state.testAnyFlags(State_Sunken | State_MouseOver)) {
      const bool down = spin.state.testFlag(State_Sunken);
      painter.fillRect(rect, spin.palette.color(down ? QPalette::Mid : QPalette::Midlight));
    }
    const QColor color = enabled ? QColor(SecondaryTextColor) : spin.palette.color(QPalette::Dark);
    DrawChevron(painter, QRectF(rect).center(), arrow, color);
  }
}

bool TFlatStyle::DrawScrollBarGroove(const QStyleOptionSlider& bar, QPainter& painter, const QWidget* widget) const {
  // Fusion places some parts of a bar by the widget and others by the option: they agree only on a bar that paints
  // itself.
  if (!bar.subControls.testFlag(SC_ScrollBarGroove) || !widget || bar.rect != widget->rect() || bar.rect.isEmpty() ||
      styleHint(SH_ScrollBar_Transient, &bar, widget, nullptr)) {
    return false;
  }
  // The copy is the same only where the groove covers what lies under it, and falls on whole pixels.
  const qreal scale = painter.device()->devicePixelRatio();
  const QTransform world = painter.worldTransform();
  if (bar.palette.button().color().alpha() != 255 || scale != std::floor(scale) ||
      world.type() > QTransform::TxTranslate || world.dx() != std::floor(world.dx()) ||
      world.dy() != std::floor(world.dy())) {
    return false;
  }
  const QString key = QStringLiteral("salvent-groove-%1-%2-%3-%4-%5-%6")
                          .arg(bar.rect.width())
                          .arg(bar.rect.height())
                          .arg(bar.state.toInt())
                          .arg(bar.activeSubControls.toInt())
                          .arg(bar.palette.cacheKey())
                          .arg(scale);
  QPixmap groove;
  if (!QPixmapCache::find(key, &groove)) {
    groove = QPixmap(bar.rect.size() * scale);
    groove.setDevicePixelRatio(scale);
    // Opaque, the copy needs no blending, which Qt would hand out to the threads as well.
    groove.fill(bar.palette.button().color());
    QStyleOptionSlider alone = bar;
    alone.subControls = SC_ScrollBarGroove;
    QPainter grooved(&groove);
    QProxyStyle::drawComplexControl(CC_ScrollBar, &alone, &grooved, widget);
    grooved.end();
    QPixmapCache::insert(key, groove);
  }
  painter.drawPixmap(bar.rect.topLeft(), groove);
  return true;
}

/// The frame's top line runs through the middle of the title, and is left out behind it.
void TFlatStyle::DrawGroupFrame(const QStyleOptionComplex& option, QPainter& painter, const QWidget* widget) const {
  QRect title;
  for (const SubControl part : {SC_GroupBoxLabel, SC_GroupBoxCheckBox}) {
    if (option.subControls.testFlag(part)) title |= subControlRect(CC_GroupBox, &option, part, widget);
  }
  painter.save();
  if (title.isValid())
    painter.setClipRegion(QRegion(option.rect) - title.adjusted(-GroupTitleGap, 0, GroupTitleGap, 0));
  DrawPanel(painter, option.rect.adjusted(0, title.height() / 2, 0, 0), option.palette.mid().color(), Qt::NoBrush);
  painter.restore();
}

QRect TFlatStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                 const QWidget* widget) const {
  const QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
  if (control != CC_GroupBox) return rect;
  if (part == SC_GroupBoxLabel || part == SC_GroupBoxCheckBox) return rect.translated(GroupTitleIndent, 0);
  if (part != SC_GroupBoxContents) return rect;

  // The layout's own margin keeps the contents away from the title.
  const bool hasTitle = !static_cast<const QStyleOptionGroupBox*>(option)->text.isEmpty();
  return option->rect.adjusted(1, hasTitle ? option->fontMetrics.height() - GroupTitleGap : 1, -1, -1);
}

QSize TFlatStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const {
  QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
  switch (type) {
    case CT_LineEdit:
    case CT_ComboBox:
    case CT_SpinBox: result.setHeight(ControlHeight(*option)); break;
    case CT_GroupBox: return size.grownBy({GroupTitleIndent, 0, GroupTitleIndent, 0});
    case CT_PushButton:
      if (static_cast<const QStyleOptionButton*>(option)->text.isEmpty()) {
        return size.grownBy({3, 3, 3, 3}).expandedTo({ControlHeight(*option), ControlHeight(*option)});
      }
      return {std::max(result.width(), size.width() + 2 * ButtonPadding),
              std::max(size.height() + 6, ControlHeight(*option) + 2)};
    default: break;
  }
  return result;
}

int TFlatStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_ToolBarIconSize:
    case PM_ButtonIconSize: return TImageList::ImageSize;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

int TFlatStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* result) const {
  switch (hint) {
    case SH_ComboBox_Popup:
    case SH_EtchDisabledText:
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_ItemView_ActivateItemOnSingleClick: return 0;
    // The keys reach a greyed menu item too, so that Enter on it tells why it can't run, as a click does.
    case SH_Menu_AllowActiveAndDisabled: return 1;
    // A menu taller than the screen, a long row menu on a small screen at a large scale, scrolls: set out in columns,
    // it would run off the screen's edge.
    case SH_Menu_Scrollable: return 1;
    default: return QProxyStyle::styleHint(hint, option, widget, result);
  }
}

}  // namespace salvent
