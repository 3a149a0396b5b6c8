#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "settings/valuesets/ValueSetObserver.h"
#include "store/model/VynPointer.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/tables/display/BaseDisplay.h"

namespace salvent {

class TBrowseCriteria;
class TMasterPeer;

/// A table window: a live grid over one table of a store, as a browse action describes it. The user sorts it by the
/// header, filters it, searches a column, marks rows, runs the row commands, shapes its columns and styles, and all of
/// that is kept in the desktop layout. Master windows narrow it through its link criteria.
class TfrBaseBrowse : public TfrBaseDisplay, public IVynBrowser, public ILinkTarget, public IValueSetObserver {
  Q_OBJECT

public:
  explicit TfrBaseBrowse(QWidget* owner);
  ~TfrBaseBrowse() override;

  static QString LayoutName() { return "Table"; }
  static TChildBehaviour Behaviour() { return {cbContextRequired, cbDuplicatable}; }

  // IVynDisplay
  void SetContext(const PVynContext& context) override;
  void CopyToClipboard(bool whole) override;
  void FillParams(TVynParams& params) override;
  std::int64_t GetMethods() const override;

  // IVynBrowser
  IVynBrowseContext* GetBrowseContext() const override { return fBrowseContext; }
  /// The row that the commands act on: from the moment the user opens the row menu or presses a key until the command
  /// chosen has run, the row on which he did so, or null once it is gone; the focused row otherwise.
  TVynRecord* GetCurrent() const final;
  TVynView* GetDataSet() const override { return fView.get(); }
  TVynView* GetGridView() const override { return Grid->View(); }
  bool CanFilter(const TVynColumn* column) const override;
  /// Whether the user may filter the window's rows at all.
  virtual bool Filterable() const;
  QPoint GetFocused() const override { return Grid->Current(); }
  void SetFocused(QPoint cell) override { Grid->MoveFocusTo(cell); }
  TVynGridBookmarks* GetSelection() const override { return Grid->VynSelection(); }

  TVynParams& LinkParams() override { return fLinkParams; }
  void ValueSetsChanged(bool used, TValueSetTypes types) override;
  void SettingsChanged() override;

  std::int64_t GetViewID() const override { return fViewID; }
  void SetViewID(std::int64_t id) override;
  void Display() override;
  void RequestUpdate() override;
  void SetDefaultLayout() override;
  /// The table's header and one row, above a horizontal scroll bar where its columns are wider than `width`, and the
  /// panels that the window shows with it.
  QSize WorkingSize(int width) const override;
  int SpareWorkHeight() const override;
  int WantedWorkHeight() const override;

  /// Shows the column of the coloured marks that the user puts on securities, if the table has it.
  void ShowCheckMarkColumn();
  /// The editor of the window's filter.
  void ShowTableFilter();
  /// The editor of the filter's criterion on the column of that cell.
  void ShowFieldFilter(QPoint cell);
  /// Asks for a text and finds the next row whose current column holds it.
  void ColumnSearch();
  /// The set-up dialog, on the page of that name or on the first one.
  void ShowSetup(const QString& page = {});
  /// Writes the rows that the window shows into a file that the user chooses.
  void ExportTable();
  /// Writes them in the format that the file's extension names: csv or txt, xls, xml or dbf.
  void ExportTo(const QString& fileName);

  /// "Z-Mode" for books; what the grid shows otherwise.
  const QString& BrowseMode() const { return fBrowseMode; }

  /// Keeps the focused row as the one that the commands act on, and the grid's focus and marks where they are: while
  /// the row menu or a menu of the main window is open, or a key is handled.
  void HoldChoice();
  /// Lets the grid move on once control is back in the event loop, after whatever command the user has chosen.
  void ReleaseChoiceWhenBack();

  /// The column and the row are those of the grid.
  TVynGrid* Grid = Add<TVynGrid>("Grid");

protected:
  /// The first showing: the window's view, and the engine's load of its table.
  virtual void Prepare();
  /// The row under the focus.
  virtual TVynRecord* FocusedRecord() const { return Grid->FocusedRow(); }
  /// What finds the row that the user has chosen again, once rows have come, gone or moved: by its table's key, or by
  /// its row id in a table without one.
  virtual std::function<TVynRecord*()> KeepChoice(TVynRecord* row) const;
  bool eventFilter(QObject* watched, QEvent* event) override;
  /// The row menu: the commands that the context offers, then the window's own.
  virtual void UpdatePopupMenu();
  /// The table whose rows the window selects; that of the context.
  virtual TVynTable* SourceTable() const;
  /// The commands of the row menu and the keys; those of the context.
  virtual TVynActionItems RowItems() const;
  /// Compiles the criteria anew and selects the rows again.
  void Refilter();
  /// Loads the engine's table with the context's parameters, unless the context forbids it.
  void LoadTable();
  /// Set while the window changes what would otherwise make it reload.
  bool fReloadLock = false;
  /// "Z-Mode" for books; what the grid shows otherwise.
  QString fBrowseMode;

  const TVynTable* CaptionTable() const override { return SourceTable(); }
  QString RecordCountText() const override;
  void DoSaveLayout(const TXmlNode& node, TLayoutMode mode) override;
  void DoLoadLayout(const TXmlNode& node, TLayoutMode mode) override;
  /// The page that the kind of window adds to the set-up dialog; null for none.
  virtual const TFrame::TClass* GetPropertySheetClass() const { return nullptr; }
  /// Fills the page, once the set-up dialog has it.
  virtual void InitPropertySheets(IKelmaPropertySheets& sheets);
  /// Takes what the user chose there, after OK.
  virtual void SavePropertySheets() {}
  /// The window's page in the set-up dialog while that is open; null otherwise.
  QPointer<TFrame> fSetupPage;

  /// The columns, their order and widths, the sort order and the look of the grid: what a template holds.
  virtual void SaveTemplate(const TXmlNode& node) const;
  virtual void LoadTemplate(const TXmlNode& node);
  /// The columns and the order that a layout gave before the table came meet it only now: what the table lacks is left
  /// out, as it is from the layout of a window whose table was there.
  void MeetTableOfLayout(const TVynTable& table);

private:
  friend class TdlgBrowseSetup;

  void ApplyOptions();
  void BindColumns();
  void RowCountChanged();
  void FitCaptionsWhileEmpty();
  void FocusChanged();
  void UpdateMaster();
  TAction* DefaultAction(const TVynActionItems& items) const;
  void RunDefaultAction();
  void SetAllChecked(bool checked);
  bool HandleKey(const TKeyStroke& key);
  void ContextParamsChanged();
  void OpenRowMenu(QPoint at);
  void ReleaseChoice();

  IVynBrowseContext* fBrowseContext = nullptr;
  TVynViewPtr fView;
  TVynViewPtr fLoadView;
  std::unique_ptr<TBrowseCriteria> fCriteria;
  /// Why a criterion of the user's filter was last left out, once the user has been told.
  QString fFilterFault;
  std::int64_t fViewID = 0;
  TVynParams fLinkParams;
  bool fPrepared = false;
  bool fCaptionDue = false;
  bool fMasterDue = false;
  bool fFitDue = false;
  /// The columns that a layout has sized widen to the first rows, as they do for later ones.
  bool fWidenDue = false;
  /// The layout listed columns before the table came, which can't have been checked against it.
  bool fColumnsUnchecked = false;
  /// The order that the layout gave before the table came.
  std::optional<QString> fUncheckedOrder;
  /// Whether the columns need a horizontal scroll bar at the window's width, as its working size last counted them.
  bool fScrollsAcross = false;
  /// Whether the captions of the columns wrap, as the template says; else as the action's options say.
  std::optional<bool> fHeaderWordWrap;
  int fShownCount = -1;
  /// The row that the commands act on while the user chooses one and it runs; empty otherwise.
  std::function<TVynRecord*()> fChosen;
  /// Counts the choices, so that the end of an earlier one leaves a later one alone.
  unsigned fChoiceNo = 0;

  QMenu* RowMenu = Add<QMenu>("RowMenu");
  QMenu* HeaderMenu = Add<QMenu>("HeaderMenu");
  // The main window's commands carry the shortcuts; these only serve the menus.
  TAction* CopyCell = AddAction("CopyCell", {.caption = "&Copy"}, [this] { CopyToClipboard(false); });
  TAction* CopyTable = AddAction("CopyTable", {.caption = "Copy &Table"}, [this] { CopyToClipboard(true); });
  TAction* Export = AddAction("Export", {.caption = "&Export..."}, [this] { ExportTable(); });
  TAction* Find = AddAction("Find", {.caption = "F&ind..."}, [this] { ColumnSearch(); });
  TAction* TableFilter = AddAction("TableFilter", {.caption = "&Filter..."}, [this] { ShowTableFilter(); });
  TAction* FieldFilter =
      AddAction("FieldFilter", {.caption = "C&olumn Filter..."}, [this] { ShowFieldFilter(GetFocused()); });
  TAction* FilterActive = AddAction("FilterActive", {.caption = "Filter &Active", .autoCheck = true});
  TAction* CheckMarks = AddAction("CheckMarks", {.caption = "Check &Marks", .autoCheck = true});
  TAction* CheckAll = AddAction("CheckAll", {.caption = "Check A&ll"}, [this] { SetAllChecked(true); });
  TAction* UncheckAll = AddAction("UncheckAll", {.caption = "&Uncheck All"}, [this] { SetAllChecked(false); });
  TAction* OptimizeColumns =
      AddAction("OptimizeColumns", {.caption = "&Fit Columns"}, [this] { Grid->OptimizeColumns(); });
  TAction* Setup = AddAction("Setup", {.caption = "&Set Up..."}, [this] { ShowSetup(); });
};

/// Opens the set-up dialog of the window on the page of that name, if the window has one.
void SetupDisplay(TfrBaseChild* window, const QString& page);

/// Whether the column is shown: it is not among the hidden fields of the window's action.
bool IsFieldVisible(const QStringList& hiddenFields, const QString& column);

/// The column that shows a listed field: a code that its table shows only through its lookup, such as an enumeration's
/// constant whose name is shown, is shown by that lookup; unless the code has a renderer of its own.
QString ShownField(const TVynTable* table, const QString& field);

/// The translated captions of the table's columns, as "NAME=Caption" lines, for exporters to name them.
QStringList GetColumnNameMapping(const TVynTable& table);

}  // namespace salvent
