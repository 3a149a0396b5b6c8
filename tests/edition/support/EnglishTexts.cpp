#include "tests/edition/support/EnglishTexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>

#include "ui/controls/tree/TextNodeTree.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/controls/vyngrid/VynGridColumn.h"

namespace test {
namespace {

/// Whether the text has a word with a small letter.
bool HoldsEnglish(const QString& text) {
  static const QRegularExpression variable(R"(\$\{[^}]*\})");
  static const QRegularExpression word("[A-Za-z]*[a-z][A-Za-z]*");
  return QString(text).remove(variable).contains(word);
}

}  // namespace

QStringList EnglishTexts(QWidget& window) {
  QStringList found;
  const auto add = [&](const QString& name, const QString& text) {
    if (HoldsEnglish(text)) found << name + ": " + text;
  };
  add("Caption", window.windowTitle());
  for (QWidget* control : window.findChildren<QWidget*>()) {
    if (!control->isVisibleTo(&window)) continue;
    const QString name = control->objectName();
    // A label named as an editor shows data, such as a firm's name.
    const auto* label = qobject_cast<const QLabel*>(control);
    if (label && !name.startsWith("ed")) add(name, label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) add(name, button->text());
    if (const auto* box = qobject_cast<const QGroupBox*>(control)) add(name, box->title());
    if (const auto* tabs = qobject_cast<const QTabBar*>(control)) {
      for (int tab = 0; tab < tabs->count(); ++tab) add(name, tabs->tabText(tab));
    }
    if (const auto* tree = qobject_cast<const salvent::TTextNodeTree*>(control)) {
      for (const QString& text : tree->ColumnTexts()) add(name, text);
    }
    if (auto* grid = qobject_cast<salvent::TVynGrid*>(control)) {
      for (int index = 0; index < grid->Columns().Count(); ++index) add(name, grid->Columns()[index]->Caption());
    }
  }
  return found;
}

}  // namespace test
