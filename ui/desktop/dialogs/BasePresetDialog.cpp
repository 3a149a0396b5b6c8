#include "ui/desktop/dialogs/BasePresetDialog.h"

#include <algorithm>

#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "platform/Text.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/desktop/dialogs/ActionButton.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {
namespace {

constexpr TText OverwritePreset{"OverwritePreset", "'%s' already exists. Do you want to replace it?"};
constexpr TText DeletePreset{"DeletePreset", "Delete '%s'?"};
constexpr TText RenamePreset{"RenamePreset", "Rename"};
constexpr TText PresetExists{"PresetExists", "The name '%s' is already in use"};
constexpr int MaxNameLength = 64;

bool Confirm(QWidget* dialog, const QString& question) {
  return MessageDlg(dialog, question, mtConfirmation, {mrYes, mrNo}, {.activeButton = mrNo}) == mrYes;
}

}  // namespace

TdlgBasePresets::TdlgBasePresets(QObject* owner)
    : TdlgBase(owner),
      btnAppend(AddActionButton(*this, Append)),
      btnSelect(AddActionButton(*this, Select)),
      btnRename(AddActionButton(*this, Rename)),
      btnRemove(AddActionButton(*this, Remove)) {
  SetCancelButton(btnClose);
  TTextLimit::Set(Preset, MaxNameLength);
  // The label stands above the box, and has no mnemonic to tie it there.
  Prompt->setBuddy(Preset);
  On(Presets, &QListWidget::currentTextChanged, [this](const QString& name) { Preset->setText(name); });
  On(Presets, &QListWidget::itemDoubleClicked, [this] {
    UpdateActions();
    (SaveMode ? Append : Select)->Execute();
  });
}

void TdlgBasePresets::SetContent(const TLayoutItems& moreButtons) {
  TLayoutItems buttons{btnAppend, btnSelect, btnRename, btnRemove, Space(2 * ControlSpacing)};
  buttons.insert(buttons.end(), moreButtons.begin(), moreButtons.end());
  buttons.insert(buttons.end(), {Stretch(), btnClose});
  SetLayout(Row{Grow(Column{Prompt, Preset, Names, Grow(MinSize(Presets, 42, 14))}), Space(),
                Column{Space(fontMetrics().height() + ControlSpacing), Grow(Column(buttons))}});
}

void TdlgBasePresets::DoShow() {
  SetCaption(ExtractStrHalf(Caption(), SaveMode));
  Prompt->setVisible(SaveMode);
  Preset->setVisible(SaveMode);
  Append->setVisible(SaveMode);
  Select->setVisible(!SaveMode);
  SetDefaultButton(SaveMode ? btnAppend : btnSelect);
  FillList({}, SaveMode ? -1 : 0);
  if (SaveMode) {
    Preset->setFocus();
  } else {
    Presets->setFocus();
  }
  UpdateActions();
  TdlgBase::DoShow();
}

void TdlgBasePresets::UpdateActions() {
  TdlgBase::UpdateActions();
  const int current = Presets->currentRow();
  const int namesake = IndexOf(EnteredName());
  Append->setEnabled(!EnteredName().isEmpty() && (namesake < 0 || CanUpdate(namesake)) && !FindRefusedBox(this));
  Select->setEnabled(current >= 0 && CanSelect(current));
  Rename->setEnabled(current >= 0 && CanRename(current));
  Remove->setEnabled(current >= 0 && CanDelete(current));
}

bool TdlgBasePresets::KeyDown(const TKeyStroke& stroke) {
  // The name is asked for only where it is shown, when saving.
  return EnterGoesToRefusal(this, stroke) || EnterGoesToEmptyBox(this, stroke, Preset) || TdlgBase::KeyDown(stroke);
}

void TdlgBasePresets::SortItems(QStringList& names) const {
  std::ranges::sort(names, [](const QString& a, const QString& b) { return AnsiCompareText(a, b) < 0; });
}

void TdlgBasePresets::RunRename(const QString& oldName, const QString& newName) {
  if (OnRename) OnRename(oldName, newName);
}

bool TdlgBasePresets::RunSelect(const QString& name) {
  return !OnSelect || OnSelect(name);
}

void TdlgBasePresets::FillList(const QString& currentName, int currentRow) {
  QStringList names = EnumItems();
  SortItems(names);
  Presets->clear();
  Presets->addItems(names);
  const int named = IndexOf(currentName);
  Presets->setCurrentRow(named >= 0 ? named : std::min(currentRow, Presets->count() - 1));
}

int TdlgBasePresets::IndexOf(const QString& name) const {
  for (int index = 0; index < Presets->count(); ++index) {
    if (AnsiSameText(Presets->item(index)->text(), name)) return index;
  }
  return -1;
}

QString TdlgBasePresets::CurrentName() const {
  return Presets->currentItem()->text();
}

QString TdlgBasePresets::EnteredName() const {
  return Trim(Preset->text());
}

void TdlgBasePresets::AppendExecute() {
  const int namesake = IndexOf(EnteredName());
  const QString name = namesake < 0 ? EnteredName() : Presets->item(namesake)->text();
  if (namesake >= 0 && !Confirm(this, OverwritePreset(name))) return;
  if (!OnAppend || OnAppend(name)) SetModalResult(mrOk);
}

void TdlgBasePresets::SelectExecute() {
  if (RunSelect(CurrentName())) SetModalResult(mrOk);
}

void TdlgBasePresets::RenameExecute() {
  const QString oldName = CurrentName();
  QString newName = oldName;
  if (!InputQuery(this, RenamePreset(), Prompt->text(), newName)) return;
  newName = Trim(newName);
  // An entry without a name can't be found by it again: an empty answer leaves the name as it was.
  if (newName.isEmpty()) return;
  if (const int namesake = IndexOf(newName); namesake >= 0 && namesake != Presets->currentRow()) {
    MessageDlg(this, PresetExists(newName), mtError, {mrClose});
  } else if (newName != oldName) {
    RunRename(oldName, newName);
    FillList(newName);
  }
}

void TdlgBasePresets::RemoveExecute() {
  const QString name = CurrentName();
  if (Confirm(this, DeletePreset(name)) && OnDelete && OnDelete(name)) FillList({}, Presets->currentRow());
}

}  // namespace salvent
