#include "ui/controls/basic/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>

#include "foundation/translation/Texts.h"
#include "platform/FormatSettings.h"
#include "ui/framework/dialogs/TaskDialogs.h"

namespace salvent {
namespace {

constexpr TText ReplaceFile{"ReplaceFile", "File \"%s\" already exists. Do you want to replace it?"};

constexpr int SizeColumn = 1;
constexpr int ModifiedColumn = 3;

/// Qt's file model writes sizes and dates in the computer's conventions and names the types of files in the default
/// locale's language. A file dialog shows them in the program's language, and the default locale, which the rest of
/// the program leaves to the computer, is the program's only while the dialog is open.
class TProgramLanguageFiles final : public QIdentityProxyModel {
public:
  explicit TProgramLanguageFiles(QFileDialog& dialog)
      : QIdentityProxyModel(&dialog), fLanguage(FormatSettings().WordsLocaleName) {
    QLocale::setDefault(fLanguage);
    dialog.setProxyModel(this);
  }
  ~TProgramLanguageFiles() override { QLocale::setDefault(fComputer); }

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files && role == Qt::DisplayRole) {
      const QModelIndex source = mapToSource(index);
      if (index.column() == ModifiedColumn)
        return fLanguage.toString(files->lastModified(source), QLocale::ShortFormat);
      if (index.column() == SizeColumn && !files->isDir(source))
        return fLanguage.formattedDataSize(files->size(source));
    }
    return QIdentityProxyModel::data(index, role);
  }

private:
  const QLocale fComputer;
  const QLocale fLanguage;
};

}  // namespace

QString ChooseFolder(QWidget* parent, const QString& caption, const QString& folder) {
  const QPointer dialog = new QFileDialog(parent, caption, folder);
  const auto freeDialog = qScopeGuard([&dialog] { delete dialog; });
  new TProgramLanguageFiles(*dialog);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  return dialog->exec() == QDialog::Accepted && dialog ? dialog->selectedFiles().value(0) : QString();
}

bool TKelmaFileDialog::Execute() {
  Filter.replace("*.*", "*");
  QWidget* parent = PopupParent ? PopupParent->window() : QApplication::activeWindow();
  // The parent may be freed while the dialog is open, and takes the dialog with it.
  const QPointer dialog = new QFileDialog(parent, Title, InitialDir);
  const auto freeDialog = qScopeGuard([&dialog] { delete dialog; });
  new TProgramLanguageFiles(*dialog);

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
