#include "ui/tables/dialogs/FilterDialogs.h"

#include <QScrollBar>

#include "foundation/translation/Texts.h"
#include "platform/Format.h"
#include "settings/Settings.h"
#include "settings/storage/NamedStorages.h"
#include "store/VynData.h"
#include "store/criteria/ParamsXml.h"
#include "store/criteria/VynFilter.h"
#include "store/filters/VynFilters.h"
#include "ui/desktop/dialogs/BasePresetDialog.h"
#include "ui/framework/dialogs/TaskDialogs.h"

namespace salvent {
namespace {

constexpr TText TableFilterCaption{"TableFilter", "CaptionOf", "Filter: %s"};
constexpr TText FieldFilterCaption{"FieldFilter", "CaptionOf", "Column Filter: %s"};

constexpr TText BadCriterion{"BadCriterion", "The value of \"%s\" doesn't suit the column:\r%s"};
constexpr TText NoRelation{"NoRelation", "(any)"};
/// Beyond this many values a column is filtered by a condition only.
constexpr int MostValues = 2000;

constexpr std::array OfferedRelations{prEQ, prNE, prGT, prGE, prLT, prLE, prCS, prNS, prBW, prEN, prNN};

bool TakesValue(TVynRelation relation) {
  return relation != prEN && relation != prNN;
}

/// The user's named filters of one table.
class TdlgFilterPresets final : public TdlgBasePresets {
  Q_OBJECT

public:
  TdlgFilterPresets(QObject* owner, const QString& code) : TdlgBasePresets(owner), fCode(code) {
    SetCaption("Load Filter|Save Filter");
    Prompt->setText("Filter name:");
    SetContent();
    OnDelete = [this](const QString& name) {
      Settings().Filters().Drop(fCode, name);
      Settings().Filters().Save();
      return true;
    };
    OnRename = [this](const QString& oldName, const QString& newName) {
      if (const TXmlNode node = Settings().Filters().Find(fCode, oldName, false)) node.SetAttr("Name", newName);
      Settings().Filters().Save();
    };
  }

protected:
  QStringList EnumItems() override { return Settings().Filters().Enum(fCode); }

private:
  QString fCode;
};

}  // namespace

TfrCriterion::TfrCriterion(QWidget* owner) : TFrame(owner) {
  Relation->addItem(NoRelation(), -1);
  for (const TVynRelation relation : OfferedRelations) Relation->addItem(RelationName(relation), int(relation));
  Relation->setCurrentIndex(0);
  Upper->setVisible(false);
  SetLayout(Row{Width(Relation, 12), Grow(MinWidth(Value, 20)), MinWidth(Upper, 12)});
  On(Relation, &QComboBox::currentIndexChanged, [this] { RelationChanged(); });
  On(Value, &QLineEdit::textEdited, [this] {
    if (Relation->currentIndex() == 0 && !Value->text().isEmpty()) Relation->setCurrentIndex(1);
  });
  RelationChanged();
}

TVynRelation TfrCriterion::CurrentRelation() const {
  return static_cast<TVynRelation>(std::max(Relation->currentData().toInt(), 0));
}

void TfrCriterion::RelationChanged() {
  const bool any = Relation->currentIndex() == 0;
  Value->setEnabled(any || TakesValue(CurrentRelation()));
  Upper->setVisible(!any && CurrentRelation() == prBW);
}

void TfrCriterion::Display(const TVynParam* param) {
  if (!param || !param->Enabled() || !param->Items().empty()) return Clear();
  Relation->setCurrentIndex(Relation->findData(int(param->Relation())));
  Value->setText(VarToStr(param->Value()));
  Upper->setText(VarToStr(param->Addon()));
}

void TfrCriterion::Gather(const QString& name, TVynParams& params) const {
  const QString value = Value->text().trimmed();
  // A value without a relation stands for that value.
  if (Relation->currentIndex() <= 0 && value.isEmpty()) return;
  const TVynRelation relation = Relation->currentIndex() <= 0 ? prEQ : CurrentRelation();
  if (TakesValue(relation) && value.isEmpty()) return;
  TVynParam& param = params.Add(name, TakesValue(relation) ? Variant(value) : Variant());
  param.SetRelation(relation);
  if (relation == prBW) param.SetAddon(Upper->text().trimmed());
}

void TfrCriterion::Clear() {
  Relation->setCurrentIndex(0);
  Value->clear();
  Upper->clear();
}

namespace {

constexpr TText NotANumber{"NotANumber", "\"%s\" is not a number"};
constexpr TText NotAColumnValue{"NotAColumnValue", "\"%s\" can't be a value of the column"};

/// A number as the user may write it: grouped as the tables show it, or bare with either decimal mark.
bool ReadNumber(const Variant& value, double& number) {
  if (!value.IsString()) return true;
  const std::optional<QString> text = FormatSettings().TypedNumber(VarToStr(value));
  bool ok = false;
  if (text) number = text->toDouble(&ok);
  return ok;
}

/// Numbers, and prices whose values are objects, are compared as numbers.
bool IsNumberColumn(const TVynColumn* column) {
  return column && (VynNumericTypes.Has(column->DataType()) || column->DataType() == dtCustomData);
}

}  // namespace

bool NormalizeCriteria(TVynTable& table, TVynParams& params, QString& error) {
  for (TVynParam& param : params) {
    const TVynColumn* column = table.Columns().Find(param.Name());
    if (!IsNumberColumn(column) || !param.Items().empty()) continue;
    for (const bool upper : {false, true}) {
      const Variant& value = upper ? param.Addon() : param.Value();
      double number = 0;
      if (!VarAssigned(value)) continue;
      if (!ReadNumber(value, number)) {
        error = BadCriterion(column->DisplayLabel(), NotANumber(VarToStr(value)));
        return false;
      }
      if (!value.IsString()) continue;
      upper ? param.SetAddon(number) : param.SetValue(number);
    }
  }
  return true;
}

QString DropUnusableCriteria(TVynTable& table, TVynParams& params) {
  QString fault;
  TVynParams usable;
  for (const TVynParam& param : params) {
    TVynParams one;
    one.Add().Assign(param);
    QString error;
    if (NormalizeCriteria(table, one, error)) {
      try {
        TParamsFilter(&table).Setup(one);
        usable.Add().Assign(one[0]);
        continue;
      } catch (const Exception&) {
        const TVynColumn* column = table.Columns().Find(param.Name());
        error = BadCriterion(column ? column->DisplayLabel() : param.Name(), NotAColumnValue(VarToStr(param.Value())));
      }
    }
    if (fault.isEmpty()) fault = error;
  }
  params = usable;
  return fault;
}

bool CheckCriteria(QWidget* owner, TVynTable& table, const TVynParams& criteria) {
  TVynParams params = criteria;
  const QString fault = DropUnusableCriteria(table, params);
  if (!fault.isEmpty()) MessageDlg(owner, fault, mtError, {mrClose});
  return fault.isEmpty();
}

bool TFilterPresets::Save(QWidget* owner, const QString& code, const TVynFilter& filter) {
  const TOwned<TdlgFilterPresets> dialog = CreateOwned<TdlgFilterPresets>(owner, code);
  dialog->SaveMode = true;
  dialog->OnAppend = [&](const QString& name) {
    const TXmlNode node = Settings().Filters().Find(code, name, true);
    node.RemoveAllChildren();
    SaveFilter(node, {}, filter, false);
    Settings().Filters().Save();
    return true;
  };
  return dialog->ShowModal() == mrOk;
}

bool TFilterPresets::Load(QWidget* owner, const QString& code, TVynFilter& filter) {
  const TOwned<TdlgFilterPresets> dialog = CreateOwned<TdlgFilterPresets>(owner, code);
  dialog->OnSelect = [&](const QString& name) {
    const TXmlNode node = Settings().Filters().Find(code, name, false);
    if (node) LoadFilter(node, {}, filter, true);
    return bool(node);
  };
  return dialog->ShowModal() == mrOk;
}

TdlgTableFilter::TdlgTableFilter(QObject* owner, TVynTable& table,
                                 const std::vector<std::pair<QString, QString>>& columns)
    : TdlgBaseOkCancel(owner), fTable(table) {
  SetCaption(TableFilterCaption(table.Caption()));
  std::vector<TLayoutItems> rows;
  for (const auto& [name, caption] : columns) {
    auto* label = Add<QLabel>("Caption" + name, caption);
    auto* criterion = Add<TfrCriterion>("Criterion" + name);
    label->setBuddy(criterion->Relation);
    fCriteria.emplace_back(name, criterion);
    rows.push_back({label, criterion});
  }
  InstallLayout(CriteriaPanel, Grid(rows), ControlSpacing);
  Criteria->setWidget(CriteriaPanel);
  Criteria->setWidgetResizable(true);
  Criteria->setFrameShape(QFrame::NoFrame);
  SetContent(Column{cbActive, Grow(MinSize(Criteria, 64, std::min<int>(std::ssize(columns), 16) * 2)),
                    Row{btnClear, btnSave, btnLoad}});
  WhenClicked(btnClear, &TdlgTableFilter::ClearAll);
}

bool TdlgTableFilter::Edit(TVynFilter& filter) {
  const QString code = fTable.Name();
  WhenClicked(btnSave, [this, code] {
    TVynFilter named;
    GatherFilter(named);
    TFilterPresets::Save(this, code, named);
  });
  WhenClicked(btnLoad, [this, code] {
    TVynFilter named;
    if (TFilterPresets::Load(this, code, named)) DisplayFilter(named);
  });
  DisplayFilter(filter);
  if (ShowModal() != mrOk) return false;
  filter.Batch([&] { GatherFilter(filter); });
  return true;
}

void TdlgTableFilter::DisplayFilter(const TVynFilter& filter) {
  cbActive->setChecked(filter.Active() || !filter.Filled());
  for (const auto& [name, criterion] : fCriteria) criterion->Display(filter.Params().Find(name));
}

void TdlgTableFilter::GatherFilter(TVynFilter& filter) const {
  TVynParams params;
  for (const auto& [name, criterion] : fCriteria) criterion->Gather(name, params);
  QString error;
  NormalizeCriteria(fTable, params, error);
  // Criteria on columns that the dialog doesn't show stay as they were.
  for (const TVynParam& kept : filter.Params()) {
    if (std::ranges::none_of(fCriteria, [&](const auto& entry) { return entry.first == kept.Name(); })) {
      params.Add().Assign(kept);
    }
  }
  filter.SetParams(params);
  filter.SetActive(cbActive->isChecked() && params.Enabled());
}

void TdlgTableFilter::ClearAll() {
  for (const auto& [name, criterion] : fCriteria) criterion->Clear();
}

void TdlgTableFilter::DoShow() {
  TdlgBaseOkCancel::DoShow();
  // The criteria scroll only down: the list is as wide as its captions and editors need, and the bar down, when the
  // list is too long to show whole, takes its own room beside them.
  const QSize needed = CriteriaPanel->minimumSizeHint();
  const int bar = needed.height() > Criteria->minimumHeight() ? Criteria->verticalScrollBar()->sizeHint().width() : 0;
  Criteria->setMinimumWidth(std::max(Criteria->minimumWidth(), needed.width() + bar + 2 * Criteria->frameWidth()));
}

bool TdlgTableFilter::CloseQuery() {
  if (ModalResult() != mrOk) return true;
  TVynParams params;
  for (const auto& [name, criterion] : fCriteria) criterion->Gather(name, params);

  return CheckCriteria(this, fTable, params);
}

TdlgFieldFilter::TdlgFieldFilter(QObject* owner, TVynTable& table, const QString& column, const QString& caption,
                                 const std::vector<std::pair<Variant, QString>>& values)
    : TdlgBaseOkCancel(owner), fTable(table), fColumn(column) {
  SetCaption(FieldFilterCaption(caption));
  lbCondition->setText(caption + ':');
  lbCondition->setBuddy(frCondition->Relation);
  for (const auto& [value, text] : values) {
    if (std::ssize(fValues) >= MostValues) break;
    auto* item = new QListWidgetItem(text.isEmpty() ? QString("(empty)") : text, Values);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    fValues.push_back(value);
  }
  lbValues->setBuddy(Values);
  SetContent(Column{Field(lbCondition, frCondition), Space(), lbValues,
                    Row{Grow(MinSize(Values, 40, 12)), Column{btnAll, btnNone, Stretch()}}, Row{btnClear}});
  WhenClicked(btnAll, [this] { SetAllChecked(true); });
  WhenClicked(btnNone, [this] { SetAllChecked(false); });
  WhenClicked(btnClear, [this] {
    frCondition->Clear();
    SetAllChecked(false);
  });
}

void TdlgFieldFilter::SetAllChecked(bool checked) {
  for (int row = 0; row < Values->count(); ++row)
    Values->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool TdlgFieldFilter::Edit(TVynFilter& filter) {
  const TVynParam* present = filter.Params().Find(fColumn);
  frCondition->Display(present);
  if (present && present->Enabled()) {
    for (const TVynValue& item : present->Items()) {
      const auto found = std::ranges::find(fValues, item.Value);
      if (found != fValues.end()) Values->item(int(found - fValues.begin()))->setCheckState(Qt::Checked);
    }
  }
  if (ShowModal() != mrOk) return false;
  TVynParams params = filter.Params();
  params.Delete(fColumn);
  Gather(params);
  QString error;
  NormalizeCriteria(fTable, params, error);
  filter.Batch([&] {
    filter.SetParams(params);
    filter.SetActive(params.Enabled());
  });
  return true;
}

void TdlgFieldFilter::Gather(TVynParams& params) const {
  TVynValues ticked;
  for (int row = 0; row < Values->count(); ++row) {
    if (Values->item(row)->checkState() == Qt::Checked) ticked.push_back({fValues[row]});
  }
  if (ticked.empty()) return frCondition->Gather(fColumn, params);
  TVynParam& param = params.Add(fColumn, Variant());
  param.SetItems(std::move(ticked));
}

bool TdlgFieldFilter::CloseQuery() {
  if (ModalResult() != mrOk) return true;
  TVynParams params;
  Gather(params);
  return CheckCriteria(this, fTable, params);
}

}  // namespace salvent

#include "FilterDialogs.moc"
