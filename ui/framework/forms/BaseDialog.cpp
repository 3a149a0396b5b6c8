#include "ui/framework/forms/BaseDialog.h"

#include <QDialog>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include "ui/framework/dialogs/TaskDialogForm.h"
#include "ui/framework/forms/DialogPositions.h"
#include "ui/framework/forms/ScreenPlacement.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/forms/Handlers.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/layout/BodyScroller.h"
#include "ui/toolkit/layout/ListHeights.h"

namespace salvent {
namespace {

/// In digits; leaves room for the caption in the title bar.
constexpr int MinDialogWidth = 48;

bool MustClose(const TForm& form, bool closeMessages, bool closeAll) {
  if (qobject_cast<const TTaskDialog*>(&form)) return closeMessages;
  if (const auto* dialog = qobject_cast<const TdlgBase*>(&form)) return closeAll || !dialog->CanWorkOffline();
  return form.IsModal();
}

}  // namespace

TdlgBase::TdlgBase(QObject* owner) : TfmBase(owner) {
  SetBorderStyle(TFormBorderStyle::Single);
  SetPosition(TFormPosition::MainFormCenter);
  SetPopupParent(TopModalForm() ? TopModalForm() : MainForm());
}

void TdlgBase::DoShow() {
  if (!SavePosition() || std::exchange(fAlreadyShown, true)) return;
  fDesignedPosition = Position();
  const bool centred = Position() == TFormPosition::ScreenCenter || Position() == TFormPosition::MainFormCenter;
  if (centred && LoadDialogPosition(*this)) SetPosition(TFormPosition::Designed);
}

void TdlgBase::BeforeShown() {
  TfmBase::BeforeShown();
  KeepOnScreen();
}

/// Once the dialog is taller than the work area of its screen, its lists give up height, down to a few lines each, and
/// once it is wider, width, down to a few words each, which they scroll across by themselves; one still taller, or
/// wider, keeps its buttons in sight below a scrolling body, and the whole lies on the screen. A
/// sizeable dialog larger than the work area, as one of a size that the user gave it on a larger screen, shrinks to
/// it, and one that can't shrink so far scrolls as well. A dialog that fits is left as it is.
void TdlgBase::KeepOnScreen() {
  const QRect workArea = WorkAreaOf(Bounds());
  const QMargins frame = WindowFrameOf(*this);
  const QSize room = workArea.size().shrunkBy(frame);
  const QRect before(pos(), size().grownBy(frame));
  const bool hadScroller = TBodyScroller::Of(*this);
  // What rose into the room beside others on a shorter screen goes back where there is room for it.
  const bool rearranged = TBodyScroller::Rearranged(*this);
  // A sizeable dialog whose lists gave up height or width on a smaller screen has it back before it measures itself,
  // and gives it up again only where this screen is too short or too narrow as well.
  if (IsSizeable()) {
    const bool heights = ShareListHeights(*this, 1);
    const bool widths = ShareListWidths(*this, 1);
    if ((heights || widths) && layout()) layout()->activate();
  }
  const QSize least = minimumSizeHint();
  const bool scrolls =
      (!IsSizeable() || hadScroller || rearranged || least.height() > room.height() || least.width() > room.width()) &&
      TBodyScroller::FitInto(*this, room);
  // The controls have moved into the scroller, or beside others.
  if ((scrolls && !hadScroller) || TBodyScroller::Rearranged(*this)) ArrangeTabOrder();
  if (IsSizeable()) {
    const QSize fitted = size().boundedTo(room).expandedTo(minimumSize());
    if (fitted == size() && !scrolls) return;
    resize(fitted);
  } else if (!scrolls && size().grownBy(frame) == before.size()) {
    return;
  }
  move(PlaceInside(CenteredIn(size().grownBy(frame), before), workArea));
}

/// The layout of a dialog of fixed size may settle only as the dialog shows, as with a scrolling body wider by its bar
/// or rows that came in, at a size other than the one that it was placed for: it then comes back inside the work area.
/// A hidden dialog has its resizes as it shows. So does a sizeable one that its controls grow once shown, as the data
/// sets on a page that shows the file of a set: where it grows past the work area, its caption stays in sight.
void TdlgBase::resizeEvent(QResizeEvent* event) {
  TfmBase::resizeEvent(event);
  if (IsSizeable() && (!isVisible() || fFollowingScreen)) return;
  const QRect whole(pos(), size().grownBy(WindowFrameOf(*this)));
  const QRect workArea = WorkAreaOf(whole);
  if (!workArea.contains(whole)) move(PlaceInside(whole, workArea));
}

/// A dialog taken to another screen, or whose screen changes its size or scale, has the arrangement of that screen at
/// once, as it would have had shown there, with what the user typed and the focus as they were.
void TdlgBase::showEvent(QShowEvent* event) {
  TfmBase::showEvent(event);
  if (std::exchange(fWatchesScreen, true)) return;
  On(windowHandle(), &QWindow::screenChanged, [this](QScreen* screen) {
    WatchWorkArea(screen);
    FollowScreen();
  });
  WatchWorkArea(windowHandle()->screen());
}

void TdlgBase::WatchWorkArea(QScreen* screen) {
  disconnect(fWorkAreaWatch);
  if (screen) fWorkAreaWatch = On(screen, &QScreen::availableGeometryChanged, [this] { FollowScreen(); });
}

void TdlgBase::FollowScreen() {
  // The dialog comes to another screen while the window system still applies the move that takes it there, which then
  // gives it back the size that it had: it arranges itself once that is done, once for changes that come together.
  if (std::exchange(fFollowingScreen, true)) return;
  CallLater(this, [this] {
    fFollowingScreen = false;
    if (!isVisible()) return;
    if (!IsSizeable()) return KeepOnScreen();
    // A size that the user gave it, which a smaller screen took from it, comes back where there is room for it again,
    // unless he has sized it anew since.
    if (size() != fShrunkTo) fSizeBeforeShrinking = QSize();
    const QSize had = fSizeBeforeShrinking.isValid() ? fSizeBeforeShrinking : size();
    if (had != size()) resize(had);
    KeepOnScreen();
    const bool shrunk = width() < had.width() || height() < had.height();
    fSizeBeforeShrinking = shrunk ? had : QSize();
    fShrunkTo = shrunk ? size() : QSize();
  });
}

void TdlgBase::StorePosition() const {
  if (fAlreadyShown) SaveDialogPosition(*this, fDesignedPosition);
}

void TdlgBase::BeforeDestruction() {
  StorePosition();
}

void TdlgBase::SetRadioGroupItemIndex(QWidget* radioGroup, int index, bool checkEnabled) {
  QRadioButton* choice = nullptr;
  for (QRadioButton* button : RadioButtons(radioGroup)) {
    const bool reached = index-- <= 0 && (!checkEnabled || OwnEnabled(button));
    if (reached || OwnEnabled(button)) choice = button;
    if (reached) break;
  }
  if (!choice) return;

  const bool hasFocus = radioGroup->isAncestorOf(radioGroup->window()->focusWidget());
  choice->setChecked(true);
  if (hasFocus) choice->setFocus();
}

TdlgBaseOkCancel::TdlgBaseOkCancel(QObject* owner) : TdlgBase(owner) {
  SetDefaultButton(Ok);
  SetCancelButton(Cancel);
}

void TdlgBaseOkCancel::SetContent(const TLayoutItem& content) {
  SetLayout(MinWidth(Column{content, Buttons{Ok, Cancel}}, MinDialogWidth));
}

int CancelModalForms(bool closeMessages, bool closeAll) {
  int closed = 0;
  if (auto* fileDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
    fileDialog->reject();
    ++closed;
  }
  const auto forms = Forms();
  for (auto form = forms.rbegin(); form != forms.rend(); ++form) {
    if (!*form || !(*form)->isVisible() || !MustClose(**form, closeMessages, closeAll)) continue;
    if ((*form)->IsModal()) ++closed;
    (*form)->Close();
  }
  return closed;
}

}  // namespace salvent
