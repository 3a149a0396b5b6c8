#include "ui/controls/gridedit/ColumnEditor.h"

#include "foundation/translation/Texts.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "store/VynData.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {
namespace {

constexpr TText ValueDoesNotFit{"GridEdit", "ValueDoesNotFit", "%s is out of range. %s."};

QLineEdit* CreateNumberEdit(const TVynColumn& column, QWidget* parent) {
  auto* edit = new TKelmaNumberEdit(parent);
  if (!VynIntegerTypes.Has(column.DataType())) {
    edit->SetFormat(column.Decimals() < 0 ? nefFloat : nefFixed);
    if (column.Decimals() >= 0) edit->SetIncrement(ValueToDouble({1, column.Decimals()}));
  }
  // The digits of the exchange's field, decimals among them: what it can't hold is refused as it is typed.
  if (column.Length() > 0) edit->SetMaxLength(column.Length());
  // An amount is written as the grid writes it; a column with a mask of its own, as a number that identifies, is not.
  edit->SetThousands(column.DisplayMask().isEmpty());
  return edit;
}

QLineEdit* CreateCombo(const TVynColumn& column, QWidget* parent, const TVynAcceptRecordEvent& accept) {
  const TVynColumn* key = column.SourceField() ? column.SourceField() : &column;
  TVynTable& master = *key->MasterTable();
  QStringList fields{key->MasterField()->Name()};
  if (column.SourceField()) {
    fields.prepend(column.TargetField()->Name());
  } else if (column.TargetField()) {
    fields.append(column.TargetField()->TargetField()->Name());
  }

  auto* combo = new TVynLookupCombo(parent);
  const bool isEnumeration = StartsText(u"ENUM_", master.Name());
  combo->AutoDropDownCount = true;
  combo->SetSortable(!isEnumeration);
  combo->SetColumnsHeader(!isEnumeration);
  combo->SetStyle(SameText(column.Name(), "CLIENTCODE") ? lcsDropDown : lcsDropDownList);
  combo->SetKeyField(key->MasterField()->Name());
  combo->SetListFields(fields.join(u';'));
  combo->SetListSource(master.Select(fields.first(), {}, accept));
  return combo;
}

QLineEdit* CreateEdit(const TVynColumn& column, QWidget* parent, const TVynAcceptRecordEvent& accept) {
  if (VynNumericTypes.Has(column.DataType())) return CreateNumberEdit(column, parent);
  QLineEdit* edit =
      column.SourceField() || column.MasterField() ? CreateCombo(column, parent, accept) : new QLineEdit(parent);
  if (column.Length() > 0) TTextLimit::Set(edit, column.Length());
  return edit;
}

}  // namespace

TColumnEditor::TColumnEditor(TVynColumn* column, QWidget* parent, const TVynAcceptRecordEvent& accept)
    : fColumn(column), fEdit(CreateEdit(*column, parent, accept)) {
  // The caption names the box in its notes, and is its prompt where the box is wide enough to show it whole.
  fEdit->setAccessibleName(column->DisplayLabel());
  fEdit->setPlaceholderText(column->DisplayLabel());
}

bool TColumnEditor::Refused() const {
  return Number() ? Number()->Refused() : TTextLimit::Exceeded(fEdit);
}

void TColumnEditor::PointAtRefusal() const {
  salvent::PointAtRefusal(fEdit);
}

TVynColumn* TColumnEditor::Target() const {
  return fColumn && fColumn->SourceField() ? fColumn->SourceField() : fColumn.get();
}

TKelmaNumberEdit* TColumnEditor::Number() const {
  return qobject_cast<TKelmaNumberEdit*>(fEdit);
}

TVynLookupCombo* TColumnEditor::Combo() const {
  return qobject_cast<TVynLookupCombo*>(fEdit);
}

Variant TColumnEditor::Value() const {
  if (Number()) return Number()->Valid() ? Variant(Number()->AsFixed()) : Variant();
  const Variant value = Combo() ? Combo()->Value() : Variant(fEdit->text());
  return VarToStr(value).isEmpty() ? Variant() : value;
}

void TColumnEditor::Load(const TVynRecord& row) const {
  const Variant value = row.GetDataC(Combo() ? Target() : Column());
  if (Combo()) {
    Combo()->SetKeyValue(value);
  } else if (Number()) {
    // In the language's marks, however the store holds the number.
    Number()->PutValueOrClear(value);
  } else {
    fEdit->setText(VarToStr(value));
  }
}

void TColumnEditor::Store(TVynRecord& row) const {
  const TVynColumn* target = Target();
  if (target->ReadOnly()) return;
  const bool isTextKey = target->IsPrimaryKey() && VynTextTypes.Has(target->DataType());
  try {
    row.SetDataC(target, IsEmpty() && isTextKey ? Variant(QString()) : Value());
  } catch (const Exception&) {
    // The store's own words name neither the field nor what it takes.
    if (!Number()) throw;
    throw Exception(ValueDoesNotFit(Number()->text(), Number()->LimitsText()));
  }
}

}  // namespace salvent
