#pragma once

#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>

#include "store/criteria/VynParams.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/toolkit/forms/Frame.h"

namespace salvent {

class TVynFilter;
class TVynTable;

/// The editors of one criterion: how the column relates to the value, and the value (two for "between").
class TfrCriterion : public TFrame {
  Q_OBJECT

public:
  explicit TfrCriterion(QWidget* owner);

  void Display(const TVynParam* param);
  /// Adds the criterion to the list, unless it says nothing.
  void Gather(const QString& name, TVynParams& params) const;
  void Clear();

  QComboBox* Relation = Add<QComboBox>("Relation");
  QLineEdit* Value = Add<QLineEdit>("Value");
  QLineEdit* Upper = Add<QLineEdit>("Upper");

private:
  void RelationChanged();
  TVynRelation CurrentRelation() const;
};

/// Where the two filter editors find and keep the user's named filters of a table.
class TFilterPresets {
public:
  /// Asks for a name and stores the criteria under it. False when the user declines.
  static bool Save(QWidget* owner, const QString& code, const TVynFilter& filter);
  /// Asks which to load. False when the user declines.
  static bool Load(QWidget* owner, const QString& code, TVynFilter& filter);
};

/// Edits the criteria of a table window's filter on all its columns, and whether the filter is on.
class TdlgTableFilter : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  /// The columns are those of the store's table, by name, with the captions that the window gives them.
  TdlgTableFilter(QObject* owner, TVynTable& table, const std::vector<std::pair<QString, QString>>& columns);

  /// True when the user has changed the filter.
  bool Edit(TVynFilter& filter);

protected:
  void DoShow() override;
  bool CloseQuery() override;

private:
  void DisplayFilter(const TVynFilter& filter);
  void GatherFilter(TVynFilter& filter) const;
  void ClearAll();

  TVynTable& fTable;
  std::vector<std::pair<QString, TfrCriterion*>> fCriteria;

  QCheckBox* cbActive = Add<QCheckBox>("cbActive", "Filter &active");
  QScrollArea* Criteria = Add<QScrollArea>("Criteria");
  QWidget* CriteriaPanel = Add<QWidget>("CriteriaPanel");
  QPushButton* btnClear = AddButton("btnClear", "C&lear");
  QPushButton* btnSave = AddButton("btnSave", "&Save...");
  QPushButton* btnLoad = AddButton("btnLoad", "L&oad...");
};

/// Edits the criterion of one column: a condition, or the values that the column's rows hold, to be ticked.
class TdlgFieldFilter : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  /// `values` are those of the column's rows in the window, distinct, with their texts.
  TdlgFieldFilter(QObject* owner, TVynTable& table, const QString& column, const QString& caption,
                  const std::vector<std::pair<Variant, QString>>& values);

  /// True when the user has changed the filter, which the window then switches on.
  bool Edit(TVynFilter& filter);

protected:
  bool CloseQuery() override;

private:
  void SetAllChecked(bool checked);
  void Gather(TVynParams& params) const;

  TVynTable& fTable;
  QString fColumn;
  std::vector<Variant> fValues;

  QLabel* lbCondition = Add<QLabel>("lbCondition");
  TfrCriterion* frCondition = Add<TfrCriterion>("frCondition");
  QLabel* lbValues = Add<QLabel>("lbValues", "Or only the rows with these &values:");
  QListWidget* Values = Add<QListWidget>("Values");
  QPushButton* btnAll = AddButton("btnAll", "&All");
  QPushButton* btnNone = AddButton("btnNone", "&None");
  QPushButton* btnClear = AddButton("btnClear", "C&lear");
};

/// Turns the texts that stand for numbers into numbers; false, with the reason, for a text that is none.
bool NormalizeCriteria(TVynTable& table, TVynParams& params, QString& error);
/// Turns the texts that stand for numbers into numbers and leaves out each criterion that doesn't suit its column;
/// returns why the first one left out doesn't, in the user's language, or nothing when all suit.
QString DropUnusableCriteria(TVynTable& table, TVynParams& params);
/// Checks that the criteria suit the table's columns; otherwise tells the user why, and returns false.
bool CheckCriteria(QWidget* owner, TVynTable& table, const TVynParams& params);

}  // namespace salvent
