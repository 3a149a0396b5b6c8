#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include "store/model/VynPointer.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

/// Chooses items of a store table between two lists: those available on the left, those chosen on the right. A
/// search box above each list narrows it to the rows that contain a text. A descendant says which rows belong to each
/// side and what a move changes.
class TdlgDualList : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgDualList(const TTransDialogArgs& args);

  void UpdateActions() override;

protected:
  enum class TUpdateSelectionMode : std::uint8_t { umAppend, umRemove };

  void BeforeDestruction() override;

  virtual bool IsAvailable(const TVynRecord* row) const = 0;
  virtual bool IsSelection(const TVynRecord* row) const = 0;
  /// Moves the marked rows of the grid, or all of them, to the other side.
  virtual void ModifySelection(TVynGrid& grid, TUpdateSelectionMode mode, bool all) = 0;

  /// Both sides show views of `table` in that order, one column of each field, separated by ";".
  void SetupViews(TVynTable& table, const QString& order, const QString& fields);
  void RefreshViews();
  /// The rows that a move takes: all that the grid shows, or the marked ones.
  static std::vector<TVynRecord*> RowsOf(const TVynGrid& grid, bool all);

  QLabel* Available = Add<QLabel>("Available", "Available:");
  QLabel* Selection = Add<QLabel>("Selection", "Selected:");
  QLineEdit* edAvailable = Add<QLineEdit>("edAvailable");
  QLineEdit* edSelection = Add<QLineEdit>("edSelection");
  TVynGrid* grAvailable = Add<TVynGrid>("grAvailable");
  TVynGrid* grSelection = Add<TVynGrid>("grSelection");
  QPushButton* Append = AddButton("Append", "Select ->");
  QPushButton* AppendAll = AddButton("AppendAll", "Select All");
  QPushButton* Remove = AddButton("Remove", "<- Remove");
  QPushButton* RemoveAll = AddButton("RemoveAll", "Remove All");
  /// Between the lists and the buttons of the dialog.
  QWidget* Options = Add<QWidget>("Options");

private:
  /// Whether any column that the grid shows holds the upper-cased text.
  static bool ContainsText(const TVynGrid& grid, const TVynRecord* row, const QString& text);
  void SearchChanged(QLineEdit* edit, QString& text, TVynView* view);

  TVynViewPtr fAvailableView;
  TVynViewPtr fSelectionView;
  QString fAvailableText;
  QString fSelectionText;
};

/// The firms of the main window's firm filter, kept in the user's profile.
class TdlgFirmFilter : public TdlgDualList {
  Q_OBJECT

public:
  explicit TdlgFirmFilter(const TTransDialogArgs& args);

  void UpdateActions() override;

protected:
  void FormCreate() override;
  void OkClick() override;
  bool IsAvailable(const TVynRecord* row) const override;
  bool IsSelection(const TVynRecord* row) const override;
  void ModifySelection(TVynGrid& grid, TUpdateSelectionMode mode, bool all) override;

private:
  bool Contains(const QString& firm) const { return fFirms.contains(firm); }

  QCheckBox* FilterEnabled = Add<QCheckBox>("FilterEnabled", "Use selected firms for filtering");

  TVynPointer<TVynTable> fTable;
  TVynPointer<TVynColumn> FirmID;
  QSet<QString> fFirms;
};

}  // namespace salvent
