#include "ui/toolkit/forms/Form.h"

#include <algorithm>

#include <QBoxLayout>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QSpacerItem>
#include <QWindow>

#include "ui/toolkit/actions/ActionCycle.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/forms/Frame.h"
#include "ui/toolkit/layout/FieldLayout.h"
#include "ui/toolkit/layout/ReadingOrder.h"

namespace salvent {
namespace {

constexpr char ModalResultProperty[] = "modalResult";

/// Tells the end of a modal loop that the form asked for from the one that the end of the program forces.
constexpr int ResultWasSet = 0x4d52;

/// The window that the form stands over, if it is tied to one.
QWidget* TransientParentOf(const QWidget& form) {
  const QWindow* parent = form.windowHandle() ? form.windowHandle()->transientParent() : nullptr;
  if (!parent) return nullptr;
  const QWidgetList windows = QApplication::topLevelWidgets();
  const auto found = std::ranges::find(windows, parent, &QWidget::windowHandle);
  return found != windows.end() ? *found : nullptr;
}

/// Makes active again the window that a closing form had the focus from: without a window manager that hands it back,
/// that window would stay inactive, and with it its active child and the commands that work on that child. A window
/// that became active meanwhile keeps the focus, and a hidden one, as the main window when the program ends, gets none.
void HandTheFocusBack(const QWidget& closing, QWidget* back) {
  const QWidget* active = QApplication::activeWindow();
  if (back && back->isVisible() && (!active || active == &closing)) back->activateWindow();
}

Qt::WindowFlags WindowFlagsFor(TFormBorderStyle style) {
  switch (style) {
    case TFormBorderStyle::None: return Qt::Window | Qt::FramelessWindowHint;
    case TFormBorderStyle::Single: return Qt::Dialog;
    case TFormBorderStyle::Sizeable: return Qt::Window;
    case TFormBorderStyle::ToolWindow:
    case TFormBorderStyle::SizeToolWin: return Qt::Tool;
  }
  return Qt::Window;
}

/// A title bar sets the caption in bold beside the window's icon and buttons, which take about a line's height each.
constexpr int TitleBarLines = 5;

/// The item of a form's layout that keeps it as wide as its caption.
class TCaptionRoom : public QSpacerItem {
public:
  TCaptionRoom() : QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed) {}
};

/// Widens a form whose layout is a column to the room that its caption takes in the title bar, as far as the form may
/// be wide, so that the caption is not cut short.
void MakeRoomForCaption(QWidget& form, int widthLimit) {
  auto* column = qobject_cast<QBoxLayout*>(form.layout());
  if (!form.isWindow() || form.windowTitle().isEmpty() || !column || column->direction() != QBoxLayout::TopToBottom)
    return;
  TCaptionRoom* room = nullptr;
  for (int index = 0; index < column->count() && !room; ++index)
    room = dynamic_cast<TCaptionRoom*>(column->itemAt(index));
  if (!room) column->addItem(room = new TCaptionRoom);
  QFont font = form.font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  const QMargins margins = column->contentsMargins();
  const int width = std::min(
      {metrics.horizontalAdvance(form.windowTitle()) + TitleBarLines * metrics.height(), widthLimit, DialogWidthLimit});
  room->changeSize(std::max(0, width - margins.left() - margins.right()), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  column->invalidate();
}

bool ClickIfAvailable(QPushButton* button) {
  if (!button || !button->isVisible() || !button->isEnabled()) return false;
  button->click();
  return true;
}

}  // namespace

TForm::TForm(QObject* owner)
    : QWidget(nullptr, Qt::Window), TComponentOwner(static_cast<QObject&>(*this)), fOwner(owner) {
  setAttribute(Qt::WA_QuitOnClose, false);
  detail::AddForm(this);
  if (owner) connect(owner, &QObject::destroyed, this, [this] { IsModal() ? Release() : Free(this); });
}

TForm::~TForm() {
  detail::RemoveForm(this);
  if (fModalLoop) fModalLoop->quit();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  fBorderStyle = style;
  setWindowFlags(WindowFlagsFor(style));
  ApplySizeConstraint();
}

bool TForm::IsSizeable() const {
  return fBorderStyle == TFormBorderStyle::Sizeable || fBorderStyle == TFormBorderStyle::SizeToolWin;
}

void TForm::SetBounds(const QRect& bounds) {
  resize(bounds.size());
  move(bounds.topLeft());
}

void TForm::SetLayout(const TLayoutItem& content, int margin) {
  InstallLayout(this, content, margin);
  ApplySizeConstraint();
}

void TForm::ApplySizeConstraint() {
  if (!layout()) return;
  const bool fixed = !IsSizeable() && fBorderStyle != TFormBorderStyle::None;
  layout()->setSizeConstraint(fixed ? QLayout::SetFixedSize : QLayout::SetDefaultConstraint);
}

QPushButton* TForm::AddButton(const QString& name, const QString& caption, TModalResult result) {
  auto* button = Add<QPushButton>(name, caption);
  SetButtonResult(button, result);
  WhenClicked(button, [this, button] {
    const auto chosen = ButtonResult(button);
    if (chosen == mrNone) return;
    SetModalResult(chosen);
    // Without a modal showing nobody waits for the answer, so the button that would cancel one closes the form.
    if (!IsModal() && (chosen == mrCancel || chosen == mrClose)) Close();
  });
  return button;
}

TModalResult TForm::ButtonResult(const QPushButton* button) {
  return static_cast<TModalResult>(button->property(ModalResultProperty).toInt());
}

void TForm::SetButtonResult(QPushButton* button, TModalResult result) {
  button->setProperty(ModalResultProperty, static_cast<int>(result));
}

void TForm::SetDefaultButton(QPushButton* button) {
  if (fDefaultButton) fDefaultButton->setDefault(false);
  fDefaultButton = button;
  if (button) button->setDefault(true);
}

void TForm::AfterConstruction() {
  ArrangeTabOrder();
  FormCreate();
}

void TForm::ArrangeTabOrder() {
  SetTabOrder(FocusableControls(this));
}

void TForm::Show() {
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TForm::setVisible(bool visible) {
  const bool changes = visible != isVisible();
  if (changes && visible) PrepareToShow();
  if (visible && IsDestroying()) return;
  // A form shown modally stays modal until it has hidden, and ShowModal hands the focus back for it.
  const bool leavesTheFocus = changes && !visible && isWindow() && isActiveWindow() && !isModal();
  QWidget::setVisible(visible);
  if (changes && !visible) {
    if (IsModal() && fModalResult == mrNone) SetModalResult(mrCancel);
    Guarded([this] { DoHide(); });
  }
  if (leavesTheFocus) HandTheFocusBack(*this, TransientParentOf(*this));
  RequestActionUpdate();
}

void TForm::PrepareToShow() {
  const auto fitToLayout = [this] {
    AlignFieldLabels(this);
    // Controls that the showing hid or showed inside pages that are out of sight would otherwise be laid out only
    // after the form is on screen, which then changes size before the user's eyes.
    for (QLayout* inner : findChildren<QLayout*>()) inner->invalidate();
    for (QWidget* child : findChildren<QWidget*>()) child->updateGeometry();
    if (layout()) layout()->activate();
  };
  ensurePolished();
  if (fBorderStyle != TFormBorderStyle::None) MakeRoomForCaption(*this, fWidthLimit);
  fitToLayout();
  if (!testAttribute(Qt::WA_Resized)) {
    adjustSize();
    if (width() > fWidthLimit) resize(std::max(fWidthLimit, minimumSizeHint().width()), height());
  }
  Guarded([this] { DoShow(); });
  if (!std::exchange(fWasShown, true)) ArrangeTabOrder();
  fitToLayout();
  Guarded([this] { BeforeShown(); });
}

TModalResult TForm::ShowModal() {
  if (IsModal()) throw EInvalidOperation("The window is already shown modally");
  hide();

  const QPointer<TForm> alive = this;
  const QPointer<QWidget> previous = QApplication::activeWindow();
  QEventLoop loop;
  fModalLoop = &loop;
  fModalResult = mrNone;
  setWindowModality(Qt::ApplicationModal);
  Show();

  TCloseAction action = caHide;
  while (WaitForModalResult(loop) && !AgreesToClose(action)) {
    SetModalResult(mrNone);
    action = caHide;
  }
  if (!alive) return mrCancel;

  if (fModalResult == mrNone) fModalResult = mrCancel;
  fModalLoop = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  // The focus goes back to the window that opened the dialog. A dialog that is still modal beneath this one blocks
  // that window, and takes the focus instead: this one may have opened before it had become active. So may the
  // window that opened it, as a message that an answer brings right after a confirmation closed: this one then goes
  // back to the window that it stands over.
  QWidget* back = QApplication::activeModalWidget();
  if (!back) back = previous;
  if (!back || !back->isVisible()) back = TransientParentOf(*this);
  HandTheFocusBack(*this, back);
  PerformClose(action);
  return fModalResult;
}

/// False when the form must go without being asked.
bool TForm::WaitForModalResult(QEventLoop& loop) {
  const QPointer<TForm> alive = this;
  while (fModalResult == mrNone && !IsDestroying()) {
    if (loop.exec(QEventLoop::DialogExec) != ResultWasSet || !alive) return false;
  }
  return !IsDestroying();
}

void TForm::SetModalResult(TModalResult result) {
  fModalResult = result;
  if (fModalLoop && result != mrNone) fModalLoop->exit(ResultWasSet);
  RequestActionUpdate();
}

void TForm::Close() {
  TCloseAction action = caHide;
  if (IsModal()) {
    SetModalResult(mrCancel);
  } else if (!IsDestroying() && AgreesToClose(action)) {
    PerformClose(action);
  }
}

bool TForm::AgreesToClose(TCloseAction& action) {
  bool agrees = false;
  Guarded([&] {
    if (!CloseQuery()) return;
    DoClose(action);
    agrees = action != caNone;
  });
  return agrees;
}

void TForm::DoClose(TCloseAction&) {}

void TForm::PerformClose(TCloseAction action) {
  hide();
  if (this == MainForm()) {
    Terminate();
  } else if (action == caFree) {
    Release();
  }
}

void TForm::Release() {
  if (IsDestroying()) return;
  hide();
  Finalize();
  detail::RemoveForm(this);
  if (fModalLoop) fModalLoop->quit();
  deleteLater();
}

void TForm::UpdateActions() {
  UpdateActionsOf(this);
  TFrame::UpdateActionClients(this);
}

bool TForm::KeyDown(const TKeyStroke&) {
  return false;
}

bool TForm::AnswerByMnemonic(const TKeyStroke& stroke, std::initializer_list<QPushButton*> buttons) {
  // A letter typed into a box is the box's.
  const QWidget* focused = focusWidget();
  if (focused && focused->testAttribute(Qt::WA_InputMethodEnabled)) return false;
  if (stroke.character.isNull() || stroke.modifiers & ~Qt::ShiftModifier) return false;
  for (QPushButton* button : buttons) {
    const QString text = button ? button->text() : QString();
    const qsizetype mark = text.indexOf(u'&');
    if (mark < 0 || mark + 1 >= text.size() || text[mark + 1].toUpper() != stroke.character.toUpper()) continue;
    RunActionCycle();
    return ClickIfAvailable(button);
  }
  return false;
}

bool TForm::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::LayoutRequest: AlignFieldLabels(this); break;
    case QEvent::WindowActivate: Guarded([this] { DoActivate(); }); break;
    case QEvent::WindowDeactivate: Guarded([this] { DoDeactivate(); }); break;
    default: break;
  }
  return QWidget::event(event);
}

void TForm::keyPressEvent(QKeyEvent* event) {
  const auto stroke = TKeyStroke::From(*event);
  QPushButton* button = nullptr;
  if (stroke.Is(Qt::Key_Return)) {
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    button = focused ? focused : DefaultButton();
  } else if (stroke.Is(Qt::Key_Escape)) {
    button = CancelButton();
  }
  // A key held down must not answer the next dialog too.
  if (button && !event->isAutoRepeat()) {
    RunActionCycle();
    if (ClickIfAvailable(button)) return;
  }
  QWidget::keyPressEvent(event);
}

void TForm::closeEvent(QCloseEvent* event) {
  if (!IsTerminating()) Close();
  event->setAccepted(IsTerminating() || !isVisible());
}

TForm* GetParentForm(const QObject* object) {
  for (auto* current = const_cast<QObject*>(object); current; current = current->parent()) {
    if (auto* form = qobject_cast<TForm*>(current)) return form;
  }
  return nullptr;
}

QObject* OwnerOf(const QObject* object) {
  const auto* form = qobject_cast<const TForm*>(object);
  return form ? form->Owner() : object->parent();
}

}  // namespace salvent
