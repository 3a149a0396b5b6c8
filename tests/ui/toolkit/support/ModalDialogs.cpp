#include "tests/ui/toolkit/support/ModalDialogs.h"

#include <chrono>

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include "tests/ui/toolkit/support/Input.h"

namespace test {
namespace {

using namespace salvent;

constexpr std::chrono::seconds Patience(30);

void ForceClose(QWidget& window) {
  if (auto* form = qobject_cast<TForm*>(&window)) {
    form->Release();
  } else {
    window.close();
  }
}

void Cancel(QWidget& window) {
  auto* form = qobject_cast<TForm*>(&window);
  form ? form->Close() : ForceClose(window);
}

}  // namespace

void ClickButtonWithResult(TForm& form, TModalResult result) {
  for (QPushButton* button : form.findChildren<QPushButton*>()) {
    if (TForm::ButtonResult(button) != result || !button->isVisible()) continue;
    if (!button->isEnabled()) throw std::runtime_error("The button is disabled");
    return Click(button);
  }
  if (result != mrCancel) throw std::runtime_error("No button gives that result");
  form.Close();
}

ModalDialogs::ModalDialogs() {
  qApp->installEventFilter(this);
}

ModalDialogs::~ModalDialogs() {
  EXPECT_EQ(fUsers.size(), 0U) << "An expected modal window never opened";
}

void ModalDialogs::Answer(TModalResult result) {
  Drive([result](TForm& form) { ClickButtonWithResult(form, result); });
}

void ModalDialogs::Drive(std::function<void(TForm&)> user) {
  Announce([user = std::move(user)](QWidget& window) { user(dynamic_cast<TForm&>(window)); });
}

void ModalDialogs::ChooseFile(const QString& path, int filterIndex, QString* folder) {
  Announce([path, filterIndex, folder](QWidget& window) {
    auto& dialog = dynamic_cast<QFileDialog&>(window);
    if (folder) *folder = dialog.directory().absolutePath();
    if (filterIndex > 0) dialog.selectNameFilter(dialog.nameFilters().value(filterIndex - 1));
    Child<QLineEdit>(&dialog, "fileNameEdit")->setText(path);
    static_cast<QDialog&>(dialog).accept();
  });
}

void ModalDialogs::DriveFileDialog(std::function<void(QFileDialog&)> user) {
  Announce([user = std::move(user)](QWidget& window) { user(dynamic_cast<QFileDialog&>(window)); });
}

void ModalDialogs::DriveFontDialog(std::function<void(QFontDialog&)> user) {
  Announce([user = std::move(user)](QWidget& window) { user(dynamic_cast<QFontDialog&>(window)); });
}

const std::vector<ShownDialog>& ModalDialogs::Shown() const {
  AwaitAnnounced();
  return fShown;
}

QStringList ModalDialogs::Texts() const {
  QStringList texts;
  for (const ShownDialog& dialog : Shown()) texts += dialog.text;
  return texts;
}

QString ModalDialogs::LastText() const {
  const std::vector<ShownDialog>& shown = Shown();
  return shown.empty() ? QString() : shown.back().text;
}

void ModalDialogs::Announce(std::function<void(QWidget&)> user) {
  fUsers.push_back(std::move(user));
  fGaveUp = false;
}

void ModalDialogs::AwaitAnnounced() const {
  if (fHandling > 0 || fGaveUp) return;
  const auto handled = [this] { return fUsers.empty() && fShowing == 0; };
  if (WaitFor(handled, static_cast<int>(std::chrono::milliseconds(Patience).count()))) return;
  fGaveUp = true;
  ADD_FAILURE() << fUsers.size() << " announced modal window(s) had not opened, and " << fShowing
                << " had not been handled, after " << Patience.count() << " s";
}

bool ModalDialogs::eventFilter(QObject* watched, QEvent* event) {
  auto* window = event->type() == QEvent::Show && !event->spontaneous() ? qobject_cast<QWidget*>(watched) : nullptr;
  if (window && window->isWindow() && window->isModal()) {
    ++fShowing;
    const auto handle = [this, window = QPointer(window)] {
      --fShowing;
      if (window && window->isVisible()) Handle(*window);
    };
    QMetaObject::invokeMethod(this, handle, Qt::QueuedConnection);
  }
  return false;
}

void ModalDialogs::Handle(QWidget& window) {
  const ShownDialog shown{ClassNameOf(*window.metaObject()), window.windowTitle(), VisibleTexts(&window).join(u'\n')};
  fShown.push_back(shown);
  const QPointer<QWidget> alive = &window;
  const auto giveUp = [alive, shown](const char* reason) {
    ADD_FAILURE() << shown.className.toStdString() << " \"" << shown.text.toStdString() << "\": " << reason;
    if (alive) ForceClose(*alive);
  };
  // Counted from when the user is done with the window: freeing it while the user's own wait still holds it would
  // crash the test program rather than fail the test.
  const auto bePatient = [alive, giveUp] {
    if (!alive) return;
    QTimer::singleShot(Patience, alive, [alive, giveUp] {
      if (alive && alive->isVisible()) giveUp("stayed open");
    });
  };
  if (fUsers.empty()) {
    Cancel(window);
    return bePatient();
  }

  const auto user = std::move(fUsers.front());
  fUsers.pop_front();
  ++fHandling;
  const auto handled = qScopeGuard([this] { --fHandling; });
  try {
    ShowActive(&window);
    user(window);
  } catch (const std::exception& error) {
    giveUp(error.what());
  }
  bePatient();
}

}  // namespace test
