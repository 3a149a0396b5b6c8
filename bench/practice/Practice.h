#pragma once

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include <QString>

#include "edition/MainForm.h"

class QWidget;

// What the benchmarks that run the whole terminal on the practice exchange share: its settings, its start, a click.
namespace bench {

/// The terminal's settings for a practice user who has used it before.
struct PracticeSettings {
  /// Where the trading and the clearing system listen.
  QString trading;
  QString clearing;
  /// The sessions that run beside those two, by their id in the profile, and where each listens.
  std::vector<std::pair<QString, QString>> sessions;
  QString user;
  std::set<QString> boards;
  /// Sets more of the user's profile.
  std::function<void()> profile;
};

/// Registers the edition, so that the profile has the crypto settings that the terminal uses, then installs its
/// settings and writes them: a connection that logs on at start without asking and speaks without TLS, as the practice
/// exchange does, and the user's profile with its boards chosen.
void SavePracticeSettings(const PracticeSettings& settings);

/// Starts the terminal and shows its main window, logging the user on; null where the terminal refuses to start.
salvent::TOwned<salvent::TfmMain> StartTerminal(const char* user, const char* password);

/// Presses and releases the left mouse button in the middle of the button.
void ClickOn(QWidget* button);

}  // namespace bench
