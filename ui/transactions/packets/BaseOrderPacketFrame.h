#pragma once

#include <optional>
#include <vector>

#include <QPushButton>

#include "store/criteria/VynParams.h"
#include "store/import/ImportTypes.h"
#include "store/model/VynPointer.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/framework/forms/BaseFrame.h"
#include "ui/transactions/packets/OrderPacket.h"

namespace salvent {

/// One page of the packet editor: the rows of one kind's packet table, which it adds and edits through the kind's
/// dialog, deletes, saves to a delimited file and loads from one. It also turns rows into parameters for sending.
class TfrmBaseOrderPacket : public TfrBase, public IVynTextImporter {
  Q_OBJECT

public:
  TfrmBaseOrderPacket(TdlgBaseTE& parentDialog, const TTransactionDialogClass* dialogClass, const QString& transName,
                      TPacketImporterFactory importer);
  ~TfrmBaseOrderPacket() override;

  /// The factory of a kind's frame class.
  template <class T>
  static TfrmBaseOrderPacket* Make(TdlgBaseTE& editor, const TTransactionDialogClass* dialogClass,
                                   const QString& transName, TPacketImporterFactory importer) {
    return salvent::Create<T>(editor, dialogClass, transName, std::move(importer));
  }

  TdlgBaseTE& ParentDialog() const { return fParent; }
  const TTransactionDialogClass* DialogClass() const { return fDialogClass; }
  const QString& TransName() const { return fTransName; }
  TVynTable* Table() const { return fTable; }

  /// Copies the parameters into the row: a column without a parameter is cleared.
  virtual void PutParams(const TVynParams& params, TVynRecord* row);
  /// Reads the row's values, nulls only for the columns that keep them.
  virtual void GetParams(TVynParams& params, TVynRecord* row);
  /// Prefills the parameters of a new row.
  virtual void InitParams(TVynParams&) {}
  /// The columns that a file gets.
  virtual void GetColumns(QStringList& list);
  virtual QString GetSortOrder();
  virtual TTavroColumnOptions ColumnOptions() { return {tcoResizable, tcoDraggable}; }
  virtual TVynImportOptions ImportOptions() { return {ioWrongTab}; }
  void BeforeLoading(const TImportColumns&) override {}
  void CheckSecurity(TVynRecord* row) override;
  void RecordLoaded(TVynRecord* row) override;
  bool NullsAllowed(const TVynColumn* column) override;
  virtual void SetupGrid(TVynTable& table);
  virtual void SetupColumns(const QStringList& columns);
  /// Whether all the rows, or the selected ones, may be sent.
  virtual bool CanExecute(bool /*selected*/) { return true; }
  /// For a kind without a dialog: the confirmation of sending, and the last change of a row's parameters.
  virtual QString ConfirmPrompt() { return {}; }
  virtual void BeforeExecute(TVynParams&) {}
  /// Whether a row is checked against the exchange's criteria and the user's before it is sent, as those of a kind with
  /// a dialog are.
  virtual bool ValidatesRows() const { return fDialogClass != nullptr; }

  void UpdateActions() override;

  /// Puts what a dialog gathered into the row, or into a new one when it is null.
  void SaveParams(const TVynParams& params, TVynRecord* row, const TVynRecord* securityRow);
  /// Removes every row, or the selected ones, from the last to the first.
  void DeleteRecords(bool all);

  TVynGrid* const Grid = Add<TVynGrid>("Grid");
  QPushButton* const btAdd = Add<QPushButton>("Add", "Add...");
  QPushButton* const btEdit = Add<QPushButton>("Edit", "Edit...");
  QPushButton* const btDelete = Add<QPushButton>("Delete", "Delete");
  QPushButton* const btClear = Add<QPushButton>("Clear", "Clear");
  QPushButton* const btSave = Add<QPushButton>("Save", "Save...");
  QPushButton* const btLoad = Add<QPushButton>("Load", "Load...");

  /// Set, a parameter that isn't visible clears its column instead of filling it.
  bool SkipInvisibleParams = false;

protected:
  /// An imported row without a value in one of these is refused.
  std::vector<TVynPointer<TVynColumn>> NotNullColumns;
  /// Their nulls are parameters too.
  std::vector<TVynPointer<TVynColumn>> StoreNullColumns;
  /// Lookup columns that may stay empty in a file.
  std::vector<TVynPointer<TVynColumn>> AllowNullColumns;

private:
  void AddClick();
  void EditClick();
  void ShowDialog(TVynParams params, TVynRecord* row);
  void DeleteClick();
  void ClearClick();
  void SaveClick();
  void LoadClick();
  bool AcceptMarket(TVynRecord* row) const;

  TdlgBaseTE& fParent;
  const TTransactionDialogClass* fDialogClass;
  QString fTransName;
  TPacketImporterFactory fImporter;
  QStringList fColumns;
  TVynViewPtr fOwnView;
  TVynPointer<TVynColumn> fMarketIdColumn;
  TVynPointer<TVynTable> fTable;
};

/// The delimiter of the kind of packet file chosen by its 1-based index in a file dialog that offers CSV first and tab
/// separated text second: the list separator, or a TAB; none for any other kind.
std::optional<QChar> PacketDelimiter(int filterIndex);
/// Writes a packet's rows, leaving out those of the provision calculation.
void SavePacketFile(const QString& fileName, TVynView& view, const QStringList& columns, QChar delimiter);

}  // namespace salvent
