#include "tools/valuesets/ValueSetEditors.h"

#include "tools/valuesets/ValueSetEditDialog.h"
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

  void EditSets(QWidget*, TValueSets&, TUlmarManager&, TVynStore&, const TVynParams&) override {}
};

}  // namespace

void RegisterValueSetEditors() {
  static TValueSetEditors editors;
  ValueSetEditors = &editors;
}

}  // namespace salvent
