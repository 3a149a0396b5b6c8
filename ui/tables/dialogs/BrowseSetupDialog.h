#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "ui/controls/edits/SpinEdit.h"
#include "ui/controls/styles/StyleSchemeFrame.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

class TfrBaseBrowse;

/// The set-up of a table window: which columns it shows, in which order and under which titles; its font and lines;
/// its named templates; and the pages that a kind of window adds.
class TdlgBrowseSetup : public TdlgBaseOkCancel, public IKelmaPropertySheets {
  Q_OBJECT

public:
  TdlgBrowseSetup(QObject* owner, TfrBaseBrowse& window);

  /// Opens on the page of that name, or on the first; true when the user has changed the window.
  bool Execute(const QString& page = {});

  void AddCustomSheet(const QString& name, const QString& caption, QWidget* control) override;
  void CustomSheetChanged() override { fChanged = true; }

protected:
  /// OK waits until every box holds what it takes; Enter goes to the first that doesn't.
  void UpdateActions() override;
  bool KeyDown(const TKeyStroke& stroke) override;

private:
  struct TColumnChoice {
    QString name;
    QString caption;  ///< The user's own; empty for the default.
    QString defaultCaption;
    int align = 0;
  };

  void DisplayWindow();
  void ApplyToWindow();
  void MoveCurrent(int step);
  void ColumnChosen();
  void TitleEdited();
  void ChooseFont();
  void SaveTemplate();
  void LoadTemplate();
  void AddStylesPage();
  QListWidgetItem* AddColumnItem(const TColumnChoice& choice, bool shown);

  TfrBaseBrowse& fWindow;
  bool fChanged = false;
  QFont fFont;
  /// The window's colours as they were, for a cancel: the window shows the edits at once.
  std::unique_ptr<TKelmaStyles> fStylesBefore;
  TKelmaStyles* fStyles = nullptr;
  TfrStyleScheme* frmStyles = nullptr;

  QTabWidget* Pages = Add<QTabWidget>("Pages");
  QWidget* ColumnsPage = Add<QWidget>("ColumnsPage");
  QWidget* StylePage = Add<QWidget>("StylePage");

  QLabel* lbColumns = Add<QLabel>("lbColumns", "&Columns shown, in order:");
  QListWidget* Columns = Add<QListWidget>("Columns");
  QPushButton* btnUp = AddButton("btnUp", "Move &Up");
  QPushButton* btnDown = AddButton("btnDown", "Move &Down");
  QPushButton* btnShowAll = AddButton("btnShowAll", "Show &All");
  QLabel* lbTitle = Add<QLabel>("lbTitle", "&Title:");
  QLineEdit* edTitle = Add<QLineEdit>("edTitle");
  QLabel* lbAlign = Add<QLabel>("lbAlign", "Al&ignment:");
  QComboBox* cbAlign = Add<QComboBox>("cbAlign");

  QLabel* lbFont = Add<QLabel>("lbFont", "Font:");
  QLabel* FontSample = Add<QLabel>("FontSample");
  QPushButton* btnFont = AddButton("btnFont", "&Font...");
  QPushButton* btnDefaultFont = AddButton("btnDefaultFont", "&Usual Font");
  QCheckBox* cbRowLines = Add<QCheckBox>("cbRowLines", "&Horizontal lines");
  QCheckBox* cbColLines = Add<QCheckBox>("cbColLines", "&Vertical lines");
  QCheckBox* cbRowHilight = Add<QCheckBox>("cbRowHilight", "Highlight the &current row");
  QCheckBox* cbCheckMarks = Add<QCheckBox>("cbCheckMarks", "Check &marks");
  QCheckBox* cbKeepOnLast = Add<QCheckBox>("cbKeepOnLast", "&Follow new rows at the end");
  QLabel* lbBands = Add<QLabel>("lbBands", "&Band every:");
  TKelmaSpinEdit* seBands = Add<TKelmaSpinEdit>("seBands");
  QLabel* lbBandsUnit = Add<QLabel>("lbBandsUnit", "rows (0 for none)");

  QPushButton* btnSaveTemplate = AddButton("btnSaveTemplate", "&Save Template...");
  QPushButton* btnLoadTemplate = AddButton("btnLoadTemplate", "&Load Template...");
};

}  // namespace salvent
