#include "tools/valuesets/ValueSetEditors.h"

#include "settings/valuesets/ValueSets.h"
#include "tools/valuesets/ValueSetEditDialog.h"
#include "tools/valuesets/ValueSetsDialog.h"
#include "ui/transactions/framework/ValueSetEditors.h"

namespace salvent {
namespace {

class TValueSetEditors final : public IValueSetEditors {
public:
  bool EditList(QWidget* form, const TValueSets& valueSets, const TValueSet& valueSet, TVynViewPtr offered,
                TBoardValues& values) override {
    TOwned<TdlgValueSetEdit> editor;
    try {
      editor = CreateValueSetEditor(form, valueSets, valueSet);
    } catch (const EAbort&) {
      return false;
    }
    editor->Setup(std::move(offered), valueSet, values.boards, std::move(values.list), values.allowEmptyPrompt,
                  values.defaultValue);
    if (editor->ShowModal() != mrOk) return false;
    values.list = editor->TakeValues();
    values.defaultValue = editor->GetDefaultValue();
    return true;
  }

  void EditSets(QWidget* form, TValueSets& valueSets, TUlmarManager& manager, TVynStore& store,
                const TVynParams& params) override {
    EditValueSets(form, valueSets, manager, store, params);
  }
};

}  // namespace

TModalResult EditValueSets(QWidget* form, TValueSets& valueSets, TUlmarManager& manager, TVynStore& store,
                           const TVynParams& params) {
  const auto dialog = CreateOwned<TdlgValueSets>(form, valueSets, manager, store, params);
  const TModalResult result = dialog->ShowModal();
  const TValueSets& edited = dialog->ValueSets();
  if (!edited.Modified()) return result;
  if (result == mrOk) {
    valueSets.CopyFrom(edited);
    valueSets.Changed();
  } else {
    // Files that the dialog loaded or unloaded have changed the shared tables already.
    valueSets.Refresh(form, store, edited);
  }
  return result;
}

void RegisterValueSetEditors() {
  static TValueSetEditors editors;
  ValueSetEditors = &editors;
}

}  // namespace salvent
