#include "ui/controls/basic/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/translation/Texts.h"
#include "ui/framework/dialogs/TaskDialogs.h"

namespace salvent {
namespace {

constexpr TText ReplaceFile{"ReplaceFile", "File \"%s\" already exists. Do you want to replace it?"};

}  // namespace

bool TKelmaFileDialog::Execute() {
  Filter.replace("*.*", "*");
  QWidget* parent = PopupParent ? PopupParent->window() : QApplication::activeWindow();
  // The parent may be freed while the dialog is open, and takes the dialog with it.
  const QPointer dialog = new QFileDialog(parent, Title, InitialDir);
  const auto freeDialog = qScopeGuard([&dialog] { delete dialog; });

  const QStringList filters = NameFilters();
  Configure(*dialog);
  dialog->setNameFilters(filters);
  dialog->selectNameFilter(filters.value(fFilterIndex));
  dialog->selectFile(FileName);

  while (dialog->exec() == QDialog::Accepted && dialog) {
    SetFilterIndex(static_cast<int>(filters.indexOf(dialog->selectedNameFilter())) + 1);
    QString chosen = dialog->selectedFiles().value(0);
    if (Confirm(chosen, parent)) {
      FileName = chosen;
      return true;
    }
    if (!dialog) break;
  }
  return false;
}

bool TKelmaFileDialog::Confirm(QString&, QWidget*) const {
  return true;
}

QString TKelmaFileDialog::ChosenPattern() const {
  return Filter.section(u'|', 2 * fFilterIndex + 1, 2 * fFilterIndex + 1);
}

/// Qt takes the masks from the brackets at the end of a description.
QStringList TKelmaFileDialog::NameFilters() const {
  static const QRegularExpression shownMasks(R"(\s*\([^()]*\*[^()]*\)\s*$)");
  QStringList parts = Filter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    filters.append(Format("%s (%s)", parts[i].remove(shownMasks), parts[i + 1].replace(u';', u' ')));
  }
  return filters;
}

void TKelmaOpenDialog::Configure(QFileDialog& dialog) const {
  dialog.setFileMode(QFileDialog::ExistingFile);
}

void TKelmaSaveDialog::Configure(QFileDialog& dialog) const {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The question must be about the name with its extension.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
}

QString TKelmaSaveDialog::WithExtension(const QString& fileName) const {
  if (QFileInfo(fileName).fileName().contains(u'.')) return fileName;
  const QString pattern = ChosenPattern();
  const QString source = pattern.isEmpty() || pattern.endsWith(u'*') ? DefaultExt : pattern;
  return source.contains(u'.') ? fileName + source.sliced(source.lastIndexOf(u'.')) : fileName;
}

bool TKelmaSaveDialog::Confirm(QString& fileName, QWidget* parent) const {
  fileName = WithExtension(fileName);
  const QFileInfo file(fileName);
  return !OverwritePrompt || !file.exists() ||
         MessageDlg(parent, ReplaceFile(file.fileName()), mtWarning, {mrYes, mrNo}, {.activeButton = mrNo}) == mrYes;
}

}  // namespace salvent
