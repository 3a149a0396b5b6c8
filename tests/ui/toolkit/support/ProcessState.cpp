#include "tests/ui/toolkit/support/ProcessState.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QProcessEnvironment>
#include <QStyle>

#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Translator.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/FormatSettings.h"
#include "ui/toolkit/forms/Application.h"

namespace test {
namespace {

using namespace salvent;

using TWatched = std::vector<std::pair<QString, std::function<QString()>>>;

TWatched& Watched() {
  static TWatched watched;
  return watched;
}

QString Window(const QWidget* window) {
  if (!window) return "none";
  QString described = window->metaObject()->className();
  if (!window->objectName().isEmpty()) described += " " + window->objectName();
  if (!window->windowTitle().isEmpty()) described += " \"" + window->windowTitle() + '"';
  return described + (window->isVisible() ? ", shown" : ", hidden");
}

/// Each of the formats, named after whose they are.
std::vector<std::pair<QString, QString>> Formats(const QString& whose, const TFormatSettings& formats) {
  const QString grouping = formats.ThousandSeparator.isNull() ? "none" : QString(formats.ThousandSeparator);
  std::vector<std::pair<QString, QString>> named = {
      {"decimal mark", formats.DecimalSeparator},
      {"group separator", grouping},
      {"date separator", formats.DateSeparator},
      {"time separator", formats.TimeSeparator},
      {"list separator", formats.ListSeparator},
      {"short date", formats.ShortDateFormat},
      {"long date", formats.LongDateFormat},
      {"short time", formats.ShortTimeFormat},
      {"long time", formats.LongTimeFormat},
      {"AM", formats.TimeAMString},
      {"PM", formats.TimePMString},
      {"short month names", formats.ShortMonthNames.join(' ')},
      {"long month names", formats.LongMonthNames.join(' ')},
      {"short day names", formats.ShortDayNames.join(' ')},
      {"long day names", formats.LongDayNames.join(' ')},
      {"currency sign", formats.CurrencySymbol},
      {"locale of the words of dates", formats.WordsLocaleName},
  };
  for (auto& [name, value] : named) name = whose + ' ' + name;
  return named;
}

QString Palette(const QPalette& palette) {
  QStringList colours;
  for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                         QPalette::Button, QPalette::Highlight, QPalette::HighlightedText})
    colours << palette.color(QPalette::Active, role).name();
  return colours.join(' ');
}

QString Cursor() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor ? "shape " + QString::number(cursor->shape()) : "none";
}

/// What differs between two environments, a variable at a time.
QStringList Differences(const QProcessEnvironment& before, const QProcessEnvironment& after) {
  QStringList names = before.keys() + after.keys();
  names.sort();
  names.removeDuplicates();
  QStringList changes;
  const auto value = [](const QProcessEnvironment& environment, const QString& name) {
    return environment.contains(name) ? '"' + environment.value(name) + '"' : QString("unset");
  };
  for (const QString& name : names) {
    if (before.contains(name) != after.contains(name) || before.value(name) != after.value(name))
      changes << "the environment variable " + name + " " + value(after, name) + ", where it found it " +
                     value(before, name);
  }
  return changes;
}

}  // namespace

ProcessState::ProcessState()
    : fSettings{
          {"the prompts of the layers below the windows", Installed(&UserPrompts())},
          {"the program's language", Translator().Language()},
          // Qt's translators follow the language: these texts come from its own translation and from ours.
          {"Qt's texts", QCoreApplication::translate("QFileDialog", "Open") + " / " +
                             QCoreApplication::translate("QAbstractFileIconProvider", "Folder")},
          {"the default locale", QLocale().name()},
          {"the program's clock", Installed(&Clock())},
          {"the command line", CommandLine().join(' ')},
          {"the program's title", ApplicationTitle()},
          {"the program terminating", IsTerminating() ? "yes" : "no"},
          {"the working folder", QDir::currentPath()},
          {"the style", QApplication::style()->name()},
          {"the application's font", QApplication::font().toString()},
          {"the application's colours", Palette(QApplication::palette())},
          {"the cursor set over every window", Cursor()},
          {"the modal window", Window(QApplication::activeModalWidget())},
          {"the popup", Window(QApplication::activePopupWidget())},
          {"the window that holds the mouse", Window(QWidget::mouseGrabber())},
          {"the window that holds the keyboard", Window(QWidget::keyboardGrabber())},
      },
      fEnvironment(QProcessEnvironment::systemEnvironment()) {
  for (auto& format : Formats("the program's", FormatSettings())) fSettings.push_back(std::move(format));
  for (auto& format : Formats("the regional", RegionalFormatSettings())) fSettings.push_back(std::move(format));
  for (const auto& [name, describe] : Watched()) fSettings.emplace_back(name, describe());
  for (QWidget* window : QApplication::topLevelWidgets()) fWindows.emplace_back(window);
}

void ProcessState::Watch(const QString& name, std::function<QString()> describe) {
  if (std::ranges::find(Watched(), name, &TWatched::value_type::first) == Watched().end())
    Watched().emplace_back(name, std::move(describe));
}

QStringList ProcessState::ChangesSince(const ProcessState& before) const {
  QStringList changes;
  for (const auto& [name, now] : fSettings) {
    const auto found = std::ranges::find(before.fSettings, name, &decltype(fSettings)::value_type::first);
    if (found != before.fSettings.end() && found->second != now)
      changes << name + " \"" + now + "\", where it found \"" + found->second + '"';
  }
  changes << Differences(before.fEnvironment, fEnvironment);
  for (const QPointer<QWidget>& window : fWindows) {
    const bool wasOpen = std::ranges::find(before.fWindows, window) != before.fWindows.end();
    // A hidden window with a parent, such as a combo box's list, goes with its parent; the label of a tooltip is made
    // once for the whole application.
    if (window && !wasOpen && (window->isVisible() || !window->parentWidget()) && !window->inherits("QTipLabel"))
      changes << "the window " + Window(window) + " open";
  }
  return changes;
}

}  // namespace test
