#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include "settings/valuesets/ValueLists.h"
#include "store/model/VynPointer.h"
#include "store/views/VynView.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

class TExternalValueSet;
class TUlmarManager;
class TValueSet;
class TValueSets;
class TVynParams;
class TKelmaJob;

/// The rows of each external set per board, counted once for each change of its file: the board list and the tab
/// pictures read them all the time.
class TExtValueSets {
public:
  TExtValueSets(TVynStore& store, const TValueSets& valueSets);

  /// Counts the rows of the set at that position anew.
  void Update(int index);
  /// The set's rows of the board and those of every board; -1 when there are none.
  int BoardCount(int index, const QString& board) const;

private:
  struct TCount {
    std::map<QString, int> boards;
    int common = 0;  ///< Rows without a board, which count for every board.
  };

  TVynStore& fStore;
  const TValueSets& fValueSets;
  std::vector<TCount> fCounts;
};

/// Loads the file of an external set into its table and tells the user how many lines were taken, always or only when
/// some were refused. False, after a message, when the file couldn't be read; the set is left as it was then.
bool LoadValueSetFromFile(QWidget* parent, TExternalValueSet& set, const QString& fileName, TVynStore& store,
                          bool alwaysReport);

/// The user's editor of all value sets at once, board by board: on the left the boards, on the right a tab for each
/// set with what the chosen boards hold, the default value and, for a set read from a file, the file. It works on a
/// copy of the sets, which the caller takes over after OK. Sets can be saved to a file and loaded from one.
class TdlgValueSets : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  /// `params` may name the board to choose first ("BOARDID") and the set to show ("VALUESET").
  TdlgValueSets(QObject* owner, const TValueSets& valueSets, TUlmarManager& manager, TVynStore& store,
                const TVynParams& params);
  ~TdlgValueSets() override;

  /// The working copy; its Modified() tells whether the user has changed anything.
  TValueSets& ValueSets() const { return *fValueSets; }

  void UpdateActions() override;
  /// Whether tables that the sets select from are still to come; OK waits for them while the session is connected.
  bool LoadsPending() const { return fLoadTableCount > 0; }

  /// Writes the working copy, and leaves what it marks as changed alone.
  void SaveToFile(const QString& fileName);
  /// Takes the sets that the file names; the others stay as they were.
  void LoadFromFile(const QString& fileName);

protected:
  void Localize() override;
  void FormCreate() override;
  void DoShow() override;
  bool CloseQuery() override;
  void BeforeDestruction() override;
  bool KeyDown(const TKeyStroke& stroke) override;

private:
  void OpenTable(const QString& tableName);
  void BaseTableLoaded(const TKelmaJob& job);

  void ShowValueSet(bool recount);
  void GetSelectedBoards();
  void CreateKeyColumns();
  void ConstructMergedValueList();
  void UpdateLists();
  void CreateViews();
  void UpdateTabImages();
  int TabImageIndex(int tab) const;
  void InvalidateBoardList();
  bool BoardHasAssignedDataSet(const QString& board) const;
  QString GetRowKey(const TVynRecord* row) const;
  bool FilterByBoards(const TVynRecord* row) const;
  bool SelectedFilter(const TVynRecord* row) const;
  TVynAcceptRecordEvent BoardFilter() const;
  TExternalValueSet* ExternalSet() const;
  int ChosenCount() const;
  bool Writable() const;
  QString BoardOfItem(int index) const;

  void EditValueSet();
  void ClearValueSet();
  void ClearBoardValueSet();
  void ClearAllValueSets();
  /// Takes the board's list out of every set.
  void ClearBoardLists(const QString& board);
  void LoadExternalFile();
  void UnloadExternalFile();
  void DefaultChanged();
  void SaveClick();
  void LoadClick();

  QLabel* Boards = Add<QLabel>("Boards", "Boards:");
  QLabel* HasValueSet = Add<QLabel>("HasValueSet", "Has value set");
  QTreeWidget* BoardList = Add<QTreeWidget>("BoardList");
  QTabBar* TabControl = Add<QTabBar>("TabControl");
  QLabel* SelectedValues = Add<QLabel>("SelectedValues", "Selected:");
  TVynGrid* Selected = Add<TVynGrid>("Selected");
  QPlainTextEdit* InfoMemo = Add<QPlainTextEdit>("InfoMemo");
  QPushButton* Edit = AddButton("Edit", "Edit...");
  QPushButton* Clear = AddButton("Clear", "Clear");
  QPushButton* ClearCommands = AddButton("ClearCommands", "v");
  QPushButton* Unload = AddButton("Unload", "Unload");
  QWidget* DefaultPanel = Add<QWidget>("DefaultPanel");
  QLabel* DefaultValue = Add<QLabel>("DefaultValue", "Default value:");
  TVynLookupCombo* lcDefault = Add<TVynLookupCombo>("lcDefault");
  QPushButton* DeleteDefault = AddButton("DeleteDefault", "Delete");
  QWidget* FilePanel = Add<QWidget>("FilePanel");
  QLabel* FileName = Add<QLabel>("FileName", "File name:");
  QLineEdit* edFileName = Add<QLineEdit>("edFileName");
  QPushButton* Browse = AddButton("Browse", "Browse...");
  QCheckBox* AutoLoad = Add<QCheckBox>("AutoLoad", "Load automatically");
  QPushButton* Save = AddButton("Save", "Save...");
  QPushButton* Load = AddButton("Load", "Load...");
  TKelmaOpenDialog* OpenDlg = Add<TKelmaOpenDialog>("OpenDlg");
  TKelmaSaveDialog* SaveValueSetsDlg = Add<TKelmaSaveDialog>("SaveValueSetsDlg");
  TKelmaOpenDialog* LoadValueSetsDlg = Add<TKelmaOpenDialog>("LoadValueSetsDlg");
  QMenu* ClearMenu = Add<QMenu>("ClearMenu");
  QAction* ClearBoard = Add<QAction>("ClearBoard", "Clear for Board");
  QAction* ClearAll = Add<QAction>("ClearAll", "Clear All");

  std::unique_ptr<TValueSets> fValueSets;
  TUlmarManager& fManager;
  TVynStore& fStore;
  const TVynParams& fParams;
  TVynViewPtr FBoards;
  TValueSet* FValueSet = nullptr;
  std::unique_ptr<TValueList> FValueList;
  TVynTable* FCurrentTable = nullptr;
  QStringList FSelectedBoards;
  TVynViewPtr FSelectedView;
  TVynViewPtr FDefaultsView;
  std::vector<const TVynColumn*> FKeyColumns;
  QString FBoardFilterFields;
  Variant FDefaultValue;
  QString FLocalizedExtFileName;
  std::unique_ptr<TExtValueSets> FExtValueSets;
  bool FSelectedListActive = false;
  bool FDefaultsListActive = false;
  bool FExternalValueSetMode = false;
  bool fCreatingViews = false;
  bool fShown = false;
  int fLoadTableCount = 0;

  QString FStrOpenDlgTitle;
  QString FStrSelectedTitle;
  QString FStrMultiSelectedTitle;
  QString FStrFileName;
  QString FStrNoSetPrompt;
  QString FStrNoBoardPrompt;
  QString FStrNoExtFile;
  QString FStrEmptyExtFile;
  QString fStrHasValueSet;
};

}  // namespace salvent
