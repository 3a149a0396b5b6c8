#pragma once

#include <cstdint>
#include <vector>

#include <QApplication>
#include <QPointer>

#include "ui/toolkit/look/FontConfiguration.h"

namespace salvent {

class TForm;

/// The program's application object: what an event handler of a widget throws goes to the error handler. The font
/// configuration is read while Qt makes the application.
class TApplication : private TFontConfigurationReader, public QApplication {
public:
  using QApplication::QApplication;
  /// Frees the forms that are left.
  ~TApplication() override;

  bool notify(QObject* receiver, QEvent* event) override;
};

/// Every form, oldest first. The list is a copy, whose entries become null as their forms go.
std::vector<QPointer<TForm>> Forms();

/// The form whose closing ends the program, or null.
TForm* MainForm();
/// Also starts a new run: IsTerminating() is false again.
void SetMainForm(TForm* form);

/// The form that has the keyboard, or null.
TForm* ActiveForm();
/// The uppermost form that is shown modally, or null.
TForm* TopModalForm();

/// The name under which the program shows itself.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

/// Ends the event loop and every modal showing.
void Terminate();
bool IsTerminating();

/// Frees the forms of that owner, newest first; with null, those without an owner.
void FreeFormsOwnedBy(const QObject* owner);

/// The TickCount() at which the user last touched mouse or keyboard.
std::int64_t LastInputTick();

/// Shows the text in the main window's status line until the user next presses a key or a mouse button.
void ShowUntilInput(const QString& text);

/// Starts following the application's events: for the action cycle, key previews and plain-text hints.
/// The first form or action does it.
void WatchApplicationEvents();

namespace detail {
void AddForm(TForm* form);
void RemoveForm(TForm* form);
}  // namespace detail

}  // namespace salvent
