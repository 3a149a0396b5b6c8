#include "ui/controls/basic/FileDialogs.h"

#include <algorithm>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

#include "foundation/translation/Texts.h"
#include "platform/FormatSettings.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/framework/forms/ScreenPlacement.h"

namespace salvent {
namespace {

constexpr TText ReplaceFile{"ReplaceFile", "File \"%s\" already exists. Do you want to replace it?"};
constexpr TText FileBytes{"FileBytes", "%d %[byte;bytes]"};
/// The units of 1024 bytes, of 1024 of those and so on.
constexpr TText FileSizeUnits{"FileSizeUnits", "KiB;MiB;GiB;TiB;PiB;EiB"};

constexpr int NameColumn = 0;
constexpr int SizeColumn = 1;
constexpr int ModifiedColumn = 3;
constexpr int KiB = 1024;

/// The size with two decimals in the largest unit that leaves a whole part.
QString FileSize(const QLocale& language, qint64 bytes) {
  if (bytes < KiB) return FileBytes.Plural(static_cast<int>(bytes));
  const QStringList units = FileSizeUnits().split(u';');
  double size = static_cast<double>(bytes);
  qsizetype unit = -1;
  while (size >= KiB && unit + 1 < units.size()) {
    size /= KiB;
    ++unit;
  }
  return language.toString(size, 'f', 2) + u' ' + units[unit];
}

/// Qt sizes the columns of its file list for short English dates and type names, which longer ones overrun. Each folder
/// that the list loads widens the size, type and date columns to what they show, never narrowing one that the user has
/// widened, and the dialog, where the screen has the room, to keep the names as wide as Qt makes them.
void FitColumns(QFileDialog& dialog) {
  QAbstractItemView* view = dialog.findChild<QTreeView*>("treeView");
  if (!view || !view->model()) return;
  QHeaderView* header = static_cast<QTreeView*>(view)->header();
  int others = 0;
  for (int column = NameColumn + 1; column < header->count(); ++column) {
    if (header->isSectionHidden(column)) continue;
    const int shown = std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
    header->resizeSection(column, std::max(header->sectionSize(column), shown));
    others += header->sectionSize(column);
  }
  const int missing = header->sectionSize(NameColumn) + others - view->viewport()->width();
  if (missing <= 0) return;
  // The dialog widens around its centre and stays inside its screen.
  const QRect screen = dialog.screen()->availableGeometry();
  const QRect frame = dialog.frameGeometry();
  const QSize border = frame.size() - dialog.size();
  const int width = std::min(dialog.width() + missing, screen.width() - border.width());
  if (width <= dialog.width()) return;
  dialog.resize(width, dialog.height());
  dialog.move(PlaceInside(CenteredIn(dialog.size() + border, frame), screen));
}

/// Qt gives the folders beside the list a width of its own, which cuts a longer name, as that of a user's home or of
/// the computer in Russian. The side list widens to its longest name, up to a third of the dialog's width.
void FitPlaces(QFileDialog& dialog) {
  auto* places = dialog.findChild<QAbstractItemView*>("sidebar");
  auto* splitter = dialog.findChild<QSplitter*>("splitter");
  if (!places || !places->model() || !splitter || splitter->count() < 2 || splitter->widget(0) != places) return;
  int longest = 0;
  for (int row = 0; row < places->model()->rowCount(); ++row)
    longest = std::max(longest, places->sizeHintForIndex(places->model()->index(row, 0)).width());
  QList<int> sizes = splitter->sizes();
  const int wanted = std::min(longest + places->width() - places->viewport()->width(), splitter->width() / 3);
  if (wanted <= sizes[0]) return;
  sizes[1] -= wanted - sizes[0];
  sizes[0] = wanted;
  splitter->setSizes(sizes);
}

/// Qt's file model writes sizes and dates in the computer's conventions and names the types of files in the default
/// locale's language. A file dialog shows them in the program's language, and the default locale, which the rest of
/// the program leaves to the computer, is the program's only while the dialog is open.
class TProgramLanguageFiles final : public QIdentityProxyModel {
public:
  explicit TProgramLanguageFiles(QFileDialog& dialog)
      : QIdentityProxyModel(&dialog), fLanguage(FormatSettings().WordsLocaleName) {
    QLocale::setDefault(fLanguage);
    dialog.setProxyModel(this);
    if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel()))
      connect(files, &QFileSystemModel::directoryLoaded, this, [&dialog] {
        FitPlaces(dialog);
        FitColumns(dialog);
      });
  }
  ~TProgramLanguageFiles() override { QLocale::setDefault(fComputer); }

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files && role == Qt::DisplayRole) {
      const QModelIndex source = mapToSource(index);
      if (index.column() == ModifiedColumn)
        return fLanguage.toString(files->lastModified(source), QLocale::ShortFormat);
      if (index.column() == SizeColumn && !files->isDir(source)) return FileSize(fLanguage, files->size(source));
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
