#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QPushButton>

#include "ui/controls/edits/NumberRules.h"
#include "ui/controls/gridedit/ColumnEditor.h"
#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

class TSecBoardPairing;
class TVynGrid;

enum class TGridEditAction { rowInsert, rowDelete, rowUpdate };
using enum TGridEditAction;

/// A strip of editors that sits under a grid, one under each editable column, and adds, changes and deletes the rows of
/// the grid's table. Add inserts a row whose key the table lacks; Change, and leaving the strip or the row, updates the
/// row that the editors were loaded from. Nothing is added or changed while an editor holds what its column can't
/// take.
class TfrmGridEdit : public TfrBase {
  Q_OBJECT

public:
  explicit TfrmGridEdit(QWidget* owner);
  ~TfrmGridEdit() override;

  TVynGrid* Grid() const;
  /// The grid has its view and its columns by now, and its store a table "SECURITIES". Takes the grid's OnKeyDown.
  void SetGrid(TVynGrid* grid);

  /// Whether Add is allowed with an empty key editor, and with all other editors empty.
  void SetNullKeys(bool allowed);
  void SetNullValues(bool allowed);
  /// For the number editors that have no options of their own.
  void SetNumberOptions(TNumberEditOptions options);
  TNumberEditOptions GetNumberOptionsFor(const QString& column) const;
  void SetNumberOptionsFor(const QString& column, TNumberEditOptions options);

  /// The first editor that holds what its column can't take, or null.
  const TColumnEditor* RefusedEditor() const;

  /// No row is inserted into a grid that shows so many; 0 is no limit.
  int MaxRecords = 0;
  QString MaxRecordsMessage;
  /// The editors have been copied into the record.
  std::function<void(TVynGrid* grid, TVynRecord* row)> OnUpsertRow;
  /// May throw to stop the change.
  std::function<void(TVynGrid* grid, TVynRecord* row, TGridEditAction action)> OnBeforeEditRow;
  /// Filters the lists of the lookup editors.
  TVynAcceptRecordEvent OnLookupAccept;

protected:
  void BeforeDestruction() override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void CreateEditors();
  void DestroyEditors();
  void WatchGrid();
  void ApplyNumberOptions();
  int GridColOf(const TColumnEditor& editor) const;
  const TColumnEditor* EditorOf(const TVynColumn* column) const;
  void UpdateEditors();
  void UpdateButtons(int editorsEnd);
  void UpdateControls();
  bool CanAdd() const;

  void FocusChanged(const QWidget* from, const QWidget* to);
  void EditChange(const TColumnEditor& editor);
  void FillEditors(int row);
  void GatherParams(TVynRecord& row);
  TVynRecord* SaveEditors(bool asNew, bool tell = false);
  /// The row that the editors were loaded from, while the table has it.
  TVynRecord* LoadedRow() const;
  /// The row whose key the editors give, or null.
  TVynRecord* RowOfEditorsKey();
  void BeforeEditRow(TVynRecord* row, TGridEditAction action);
  void AddRecord();
  void ChangeRecord();
  void DeleteRecord();

  QWidget* ScrollBox = Add<QWidget>("ScrollBox");
  QPushButton* AddButton = Add<QPushButton>("Add", "Add");
  QPushButton* ChangeButton = Add<QPushButton>("Change", "Change");
  QPushButton* DeleteButton = Add<QPushButton>("Delete", "Delete");

  QPointer<TVynGrid> fGrid;
  std::vector<TColumnEditor> fEditors;
  std::unique_ptr<TSecBoardPairing> fPairing;
  bool fChanging = false;  ///< The frame itself is changing the editors or the table.
  bool fModified = false;
  std::uint32_t fEditingRowID = TVynRecord::NoRowID;
  bool fNullKeys = false;
  bool fNullValues = false;
  TNumberEditOptions fNumberOptions;
  std::map<QString, TNumberEditOptions> fNumberOptionsFor;
};

}  // namespace salvent
