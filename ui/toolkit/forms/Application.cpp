#include "ui/toolkit/forms/Application.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>

#include "foundation/prompts/StatusIndicator.h"
#include "platform/Clock.h"
#include "ui/toolkit/actions/ActionCycle.h"
#include "ui/toolkit/forms/Form.h"

namespace salvent {
namespace {

struct TApplicationState {
  std::vector<TForm*> forms;
  QPointer<TForm> mainForm;
  QString title;
  bool terminating = false;
  std::int64_t lastInputTick = 0;
  /// What the status line shows until the next input; once armed, that input takes it away.
  QString untilInput;
  bool untilInputArmed = false;
};

TApplicationState& State() {
  static TApplicationState state;
  return state;
}

IStatusIndicator* StatusLine() {
  return dynamic_cast<IStatusIndicator*>(State().mainForm.data());
}

/// A key or a click after the one that had the status line show a text ends it.
void EndShownUntilInput() {
  TApplicationState& state = State();
  if (!state.untilInputArmed) return;
  state.untilInputArmed = false;
  if (IStatusIndicator* line = StatusLine(); line && !std::exchange(state.untilInput, {}).isEmpty())
    line->SetStatusText({});
}

/// Sees every event of the main thread before its receiver does.
class TEventWatcher : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        NoteInput();
        EndShownUntilInput();
        ChooseFromMenu(receiver, *event);
        return PreviewKey(receiver, *static_cast<QKeyEvent*>(event));
      case QEvent::MouseButtonPress:
        NoteInput();
        EndShownUntilInput();
        break;
      case QEvent::MouseButtonRelease: ChooseFromMenu(receiver, *event); [[fallthrough]];
      case QEvent::KeyRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel: NoteInput(); break;
      case QEvent::MouseMove: State().lastInputTick = TickCount(); break;
      case QEvent::ShortcutOverride: UpdateActionsWithShortcut(static_cast<QKeyEvent*>(event)->keyCombination()); break;
      case QEvent::FocusIn:
      case QEvent::MetaCall: RequestActionUpdate(); break;
      case QEvent::ActionAdded: WatchMenu(qobject_cast<QMenu*>(receiver)); break;
      case QEvent::Polish:
        ForbidRichText(qobject_cast<QLabel*>(receiver));
        KeepOnOneLine(qobject_cast<QLineEdit*>(receiver));
        break;
      default:
        if (event->type() >= QEvent::User) RequestActionUpdate();
    }
    return false;
  }

private:
  static void NoteInput() {
    State().lastInputTick = TickCount();
    RequestActionUpdate();
  }

  /// An item that can't run, chosen with Enter or a click, tells why.
  static void ChooseFromMenu(QObject* receiver, const QEvent& event) {
    auto* menu = qobject_cast<QMenu*>(receiver);
    if (!menu) return;
    QAction* item = nullptr;
    if (event.type() == QEvent::KeyPress) {
      const int key = static_cast<const QKeyEvent&>(event).key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) item = menu->activeAction();
    } else if (const auto& click = static_cast<const QMouseEvent&>(event); click.button() == Qt::LeftButton) {
      item = menu->actionAt(click.position().toPoint());
    }
    if (item) Guarded([&] { MenuItemChosen(item); });
  }

  /// Hints are labels too, so no text from outside is ever taken for markup.
  static void ForbidRichText(QLabel* label) {
    if (label && label->textFormat() == Qt::AutoText) label->setTextFormat(Qt::PlainText);
  }

  /// A one-line box keeps its text as it shows it: the line's end of a text pasted or dropped into it is a blank there,
  /// and none is left at either end, where a copied cell or line brings one. A box that checks what it takes, as
  /// those of numbers do, reads a line's end its own way.
  static void KeepOnOneLine(QLineEdit* edit) {
    if (!edit) return;
    connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
      static const QRegularExpression ends(R"(^[\r\n\x{2028}\x{2029}]+|[\r\n\x{2028}\x{2029}]+$)");
      static const QRegularExpression inside(R"([\r\n\x{2028}\x{2029}]+)");
      if (edit->validator() || !text.contains(inside)) return;
      const QString line = QString(text).remove(ends).replace(inside, " ");
      const qsizetype caret = line.size() - (text.size() - edit->cursorPosition());
      edit->setText(line);
      edit->setCursorPosition(static_cast<int>(std::clamp<qsizetype>(caret, 0, line.size())));
      edit->setModified(true);
    });
  }

  void WatchMenu(QMenu* menu) {
    if (menu) connect(menu, &QMenu::aboutToShow, this, &TEventWatcher::MenuAboutToShow, Qt::UniqueConnection);
  }

  void MenuAboutToShow() {
    Guarded([this] { UpdateMenuActions(static_cast<QMenu*>(sender())); });
  }

  bool PreviewKey(QObject* receiver, const QKeyEvent& event) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    auto* form = widget ? qobject_cast<TForm*>(widget->window()) : nullptr;
    if (!form) return false;

    // A key that a control ignores comes here again for each of its parents.
    const bool passedUp = &event == fLastKey && fLastKeyReceiver && fLastKeyReceiver->parentWidget() == widget &&
                          widget != form->focusWidget();
    fLastKey = &event;
    fLastKeyReceiver = widget;
    bool swallowed = false;
    return !passedUp && (!Guarded([&] { swallowed = form->KeyDown(TKeyStroke::From(event)); }) || swallowed);
  }

  const QKeyEvent* fLastKey = nullptr;
  QPointer<QWidget> fLastKeyReceiver;
};

}  // namespace

TApplication::~TApplication() {
  State().terminating = true;
  FreeFormsOwnedBy(nullptr);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = true;
  Guarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

std::vector<QPointer<TForm>> Forms() {
  return {State().forms.begin(), State().forms.end()};
}

TForm* MainForm() {
  return State().mainForm;
}

void SetMainForm(TForm* form) {
  State().mainForm = form;
  State().terminating = false;
}

TForm* ActiveForm() {
  return qobject_cast<TForm*>(QApplication::activeWindow());
}

TForm* TopModalForm() {
  return qobject_cast<TForm*>(QApplication::activeModalWidget());
}

QString ApplicationTitle() {
  return State().title.isEmpty() ? QStringLiteral("Salvent") : State().title;
}

void SetApplicationTitle(const QString& title) {
  State().title = title;
}

void Terminate() {
  State().terminating = true;
  for (TForm* form : State().forms) {
    if (form->IsModal()) form->TForm::SetModalResult(mrCancel);
  }
  QCoreApplication::quit();
}

bool IsTerminating() {
  return State().terminating;
}

void FreeFormsOwnedBy(const QObject* owner) {
  const auto forms = Forms();
  for (auto form = forms.rbegin(); form != forms.rend(); ++form) {
    if (!*form || (*form)->Owner() != owner || (*form)->IsDestroying()) continue;
    // An owner is often closed from a handler of one of its forms, which must outlive that call.
    owner ? (*form)->Release() : Free(*form);
  }
}

std::int64_t LastInputTick() {
  WatchApplicationEvents();
  return State().lastInputTick;
}

void ShowUntilInput(const QString& text) {
  IStatusIndicator* line = StatusLine();
  if (!line) return;
  WatchApplicationEvents();
  line->SetStatusText(text);
  State().untilInput = text;
  State().untilInputArmed = false;
  // The key or the click that asked for the text is being handled still.
  QTimer::singleShot(0, qApp, [text] {
    if (State().untilInput == text) State().untilInputArmed = true;
  });
}

void WatchApplicationEvents() {
  static QPointer<TEventWatcher> watcher;
  if (watcher) return;
  watcher = new TEventWatcher(qApp);
  qApp->installEventFilter(watcher);
  State().lastInputTick = TickCount();
}

void detail::AddForm(TForm* form) {
  WatchApplicationEvents();
  State().forms.push_back(form);
}

void detail::RemoveForm(TForm* form) {
  std::erase(State().forms, form);
  if (State().mainForm == form) State().mainForm = nullptr;
}

}  // namespace salvent
