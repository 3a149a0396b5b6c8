#pragma once

#include <memory>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "settings/valuesets/ValueLists.h"
#include "store/model/VynPointer.h"
#include "store/views/VynView.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

class TValueSet;
class TValueSets;

/// Chooses the members of one value set on one board, or on several at once: the rows that may still be added on the
/// left, those of the set on the right, whether rows that appear later belong to the set, and the default value. It
/// works on a copy of the list, which the caller stores after OK.
class TdlgValueSetEdit : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  explicit TdlgValueSetEdit(QObject* owner);

  /// Takes the view of the rows that may be chosen. `boards` has one board id or more; `values` is the list to start
  /// from, null for boards that have none.
  void Setup(TVynViewPtr view, const TValueSet& set, const QStringList& boards, std::unique_ptr<TValueList> values,
             bool allowEmptyPrompt, const Variant& defaultValue);

  /// The edited list; null when the boards are to have none.
  const TValueList* Values() const { return fValues.get(); }
  std::unique_ptr<TValueList> TakeValues() { return std::move(fValues); }
  Variant GetDefaultValue() const;

  void UpdateActions() override;
  bool KeyDown(const TKeyStroke& stroke) override;

protected:
  void Localize() override;
  void DoShow() override;
  void BeforeDestruction() override;

private:
  void SetupCaptions(const QStringList& boards);
  bool ApplySavedFilter(TVynView* view, TVynRecord* row) const;
  bool SelectedFilter(TVynView* view, TVynRecord* row) const;
  bool NotSelectedFilter(TVynView* view, TVynRecord* row) const;
  QString GetRowKey(const TVynRecord* row) const;
  std::vector<TVynRecord*> ChosenRows(const TVynGrid* grid) const;
  bool AddValue(const TVynRecord* row);
  void EnsureValues();
  /// Without a filter every offered row is excluded; with one, every row that it accepts is included.
  void InitValueList(TValueList& list, bool (TdlgValueSetEdit::*filter)(TVynView*, TVynRecord*) const = nullptr);
  /// Shows the chosen rows or why there are none, and offers them for the default, which stays `defaultValue` while
  /// CheckDefault doesn't clear it.
  void UpdateControls(const Variant& defaultValue);
  void UpdateSelList();
  void CheckDefault();

  void AddClick();
  void DeleteClick();
  void AddAllClick();
  void DeleteAllClick();
  void ClearClick();
  void ExcludeModeClick();

  QLabel* Available = Add<QLabel>("Available", "Available:");
  TVynGrid* AllList = Add<TVynGrid>("AllList");
  QLabel* Selected = Add<QLabel>("Selected", "Selected:");
  TVynGrid* SelList = Add<TVynGrid>("SelList");
  QPlainTextEdit* InfoMemo = Add<QPlainTextEdit>("InfoMemo");
  QPushButton* btnAdd = AddButton("Add", "Select ->");
  QPushButton* Delete = AddButton("Delete", "<- Remove");
  QPushButton* AddAll = AddButton("AddAll", "Select All");
  QPushButton* DeleteAll = AddButton("DeleteAll", "Remove All");
  QPushButton* Clear = AddButton("Clear", "Clear");
  QWidget* DefaultPanel = Add<QWidget>("DefaultPanel");
  QLabel* DefaultValue = Add<QLabel>("DefaultValue", "Default value:");
  TVynLookupCombo* lcDefault = Add<TVynLookupCombo>("lcDefault");
  QPushButton* DeleteDefault = AddButton("DeleteDefault", "X");
  QCheckBox* ExcludeMode = Add<QCheckBox>("ExcludeMode", "Automatically add new records to data set");

  QString FStrMultiSelected;
  QString FStrNoSetPrompt;
  QString FStrEmptySetPrompt;

  TVynViewPtr FView;
  TVynViewPtr FSelectedView;
  TVynViewPtr fDefaultView;
  const TValueSet* FSet = nullptr;
  std::unique_ptr<TValueList> fValues;
  std::vector<const TVynColumn*> FKeyColumns;
  const TVynColumn* cExtSecurity = nullptr;
  TVynAcceptRecordEvent fSavedFilter;
  bool FAllowEmptyPrompt = false;
  int fAllRecordCount = 0;
};

/// A dialog for the set, or EAbort after a message when the set can't be edited now: client codes while broker
/// references come from a file.
TOwned<TdlgValueSetEdit> CreateValueSetEditor(QObject* owner, const TValueSets& sets, const TValueSet& set);

}  // namespace salvent
