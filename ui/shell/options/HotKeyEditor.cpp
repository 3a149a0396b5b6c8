#include "ui/shell/options/HotKeyEditor.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "foundation/translation/Texts.h"
#include "ui/toolkit/actions/Action.h"
#include "ui/toolkit/forms/KeyStroke.h"

namespace salvent {
namespace {

constexpr int NameRole = Qt::UserRole;
const QColor ReservedColor(0xFF, 0, 0);
const QColor ConflictColor(0, 0xFF, 0);
const QColor ConflictTextColor(0, 0x80, 0);

constexpr TText SheetsResShortcut{"SheetsResShortcut", "Hot key already used for sheet switching"};
constexpr TText CommandColumn{"KeyMapEditor", "CommandColumn", "Command"};
constexpr TText HotKeyColumn{"KeyMapEditor", "HotKeyColumn", "Hot Key"};
constexpr TText ShortCutConflict{"KeyMapEditor", "ShortCutConflict", "Hot key already assigned to \"%s\""};
constexpr TText ShortCutReserved{"KeyMapEditor", "ShortCutReserved", "Hot key reserved by operating system"};
constexpr TText ShortCutInvalid{"KeyMapEditor", "ShortCutInvalid", "Incomplete hot key"};

struct TReserved {
  TShortCut shortCut;
  std::function<QString()> reason;
};

std::vector<TReserved>& Reserved() {
  static std::vector<TReserved> reserved;
  return reserved;
}

Qt::KeyboardModifiers Modifiers(const QKeyEvent& event) {
  return event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

}  // namespace

void RegisterReservedShortCut(TShortCut shortCut, std::function<QString()> reason) {
  for (const TReserved& entry : Reserved()) {
    if (entry.shortCut == shortCut) return;
  }
  Reserved().push_back({shortCut, std::move(reason)});
}

std::optional<QString> ValidateReservedShortCut(TShortCut shortCut) {
  for (const TReserved& entry : Reserved()) {
    if (entry.shortCut == shortCut) return entry.reason();
  }
  return std::nullopt;
}

TShortCutEditHook::TShortCutEditHook(QLineEdit* editor) : QObject(editor), fEditor(editor) {
  editor->setReadOnly(true);
  editor->installEventFilter(this);
}

void TShortCutEditHook::SetShortCut(TShortCut shortCut) {
  fOriginal = shortCut;
  fModified = false;
  UpdateShortCut(shortCut, true);
}

bool TShortCutEditHook::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fEditor) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto& key = static_cast<const QKeyEvent&>(*event);
      const bool press = event->type() == QEvent::KeyPress;
      // Tab leads on to the buttons, so that a hot key can be assigned without the mouse.
      if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
          !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        return false;
      }
      if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        fEditor->selectAll();
      } else if (key.key() == Qt::Key_Escape) {
        UpdateShortCut(fShortCut, true);
      } else if (IsModifierKey(key.key())) {
        // A released modifier is still in the event's state; the shown modifiers follow the keys that stay held.
        Qt::KeyboardModifiers held = Modifiers(key);
        if (!press) {
          if (fComplete) return true;
          if (key.key() == Qt::Key_Shift) held &= ~Qt::ShiftModifier;
          if (key.key() == Qt::Key_Control) held &= ~Qt::ControlModifier;
          if (key.key() == Qt::Key_Alt) held &= ~Qt::AltModifier;
        }
        UpdateShortCut(QKeyCombination(held, Qt::Key(0)), false);
      } else if (press && key.key() != 0 && key.key() != Qt::Key_unknown) {
        // A hot key is the key's place, not its letter: one captured while the keyboard types Cyrillic must work with
        // either layout.
        UpdateShortCut(QKeyCombination(Modifiers(key), Qt::Key(LatinKeyOf(key.key()))), true);
      }
      // Every other key is the field's: none may reach the dialog's buttons or the window's short-cuts.
      return true;
    }
    case QEvent::ShortcutOverride: event->accept(); return true;
    case QEvent::FocusOut: UpdateShortCut(fShortCut, true); return false;
    default: return false;
  }
}

void TShortCutEditHook::UpdateShortCut(TShortCut value, bool complete) {
  if (complete == fComplete && value == (complete ? fShortCut : fProposed)) {
    UpdateEditText();
    return;
  }
  if (complete) {
    fShortCut = value;
  } else {
    fProposed = value;
    fShortCut = fOriginal;
  }
  fComplete = complete;
  UpdateEditText();
  fModified = fShortCut != fOriginal;
  if (OnChange) OnChange();
}

void TShortCutEditHook::UpdateEditText() {
  if (fEditor) fEditor->setText(ShortCutCaption(fComplete ? fShortCut : fProposed));
}

TfrKeyMapEditor::TfrKeyMapEditor(QWidget* owner) : TfrBase(owner), fEditHook(new TShortCutEditHook(edCombination)) {
  // The desktop turns to a sheet by its number with these whatever the key map says. The keys of the sheet commands
  // (Alt+Left and the like) are the commands' own, which a conflict names.
  for (int digit = Qt::Key_0; digit <= Qt::Key_9; ++digit)
    RegisterReservedShortCut(QKeyCombination(Qt::AltModifier, Qt::Key(digit)), SheetsResShortcut);
  // Table windows fit their columns to their texts with it.
  RegisterReservedShortCut(QKeyCombination(Qt::ControlModifier, Qt::Key_W),
                           [] { return TranslateConst("ReservedCtrlW"); });
  // Windows and dialogs close and confirm with these, whatever a command would do with them.
  for (const TShortCut reserved :
       {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter),
        QKeyCombination(Qt::ControlModifier, Qt::Key_Escape), QKeyCombination(Qt::AltModifier, Qt::Key_F4),
        QKeyCombination(Qt::ControlModifier, Qt::Key_F4)}) {
    RegisterReservedShortCut(reserved, ShortCutReserved);
  }
  Commands->setBuddy(cbCommands);
  Combination->setBuddy(edCombination);
  cbCommands->setMaxVisibleItems(50);
  vtCommands->setColumnCount(2);
  vtCommands->setHeaderLabels({CommandColumn(), HotKeyColumn()});
  vtCommands->setAllColumnsShowFocus(true);
  vtCommands->setUniformRowHeights(true);
  vtCommands->header()->setStretchLastSection(false);
  vtCommands->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  vtCommands->header()->setSectionResizeMode(1, QHeaderView::Fixed);
  vtCommands->header()->resizeSection(1, fontMetrics().horizontalAdvance("Shift+Ctrl+Alt+F12") + 16);
  // A style sheet for the items takes the selection's colours from the palette only where it names them: the chosen
  // command would otherwise lose its highlight, and its text, once the focus moves to the key field.
  vtCommands->setStyleSheet(
      "QTreeView::item { border-bottom: 1px solid palette(midlight); }"
      "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
  Description->setWordWrap(true);
  // The note keeps its room while hidden, so that the buttons stay under the mouse as one combination after another is
  // tried.
  QSizePolicy kept = Description->sizePolicy();
  kept.setRetainSizeWhenHidden(true);
  Description->setSizePolicy(kept);
  Description->hide();
  KeepRoomForNotes();

  SetLayout(Column{Row{Commands, Grow(cbCommands)}, Grow(MinSize(vtCommands, 52, 14)),
                   Row{Combination, Grow(MinWidth(edCombination, 18)), Assign, Clear}, Description,
                   Row{Stretch(), ResetAll}});

  On(cbCommands, &QComboBox::currentIndexChanged, [this] { FillTree(); });
  On(vtCommands, &QTreeWidget::currentItemChanged, [this] { RowFocused(); });
  fEditHook->OnChange = [this] { ValidateShortCut(fKeyMap.Find(fTarget), fEditHook->ShortCut(), true); };
  WhenClicked(Assign, [this] { AssignCombination(fEditHook->ShortCut()); });
  WhenClicked(Clear, [this] {
    fEditHook->SetShortCut({});
    AssignCombination({});
  });
  WhenClicked(ResetAll, [this] {
    if (!fDefaults) return;
    fModified = true;
    // The designed keys, on the commands as they show now: those that the user's role shows were hidden when the
    // designed keys were taken, and a hidden key would be neither applied nor checked for conflicts.
    for (TKey& key : fKeyMap.Keys()) {
      if (const TKey* designed = fDefaults->Find(key.name)) key.shortCut = designed->shortCut;
    }
    FillTree();
  });
}

void TfrKeyMapEditor::Loaded() {
  TfrBase::Loaded();
  BindTarget({});
}

void TfrKeyMapEditor::resizeEvent(QResizeEvent* event) {
  TfrBase::resizeEvent(event);
  KeepRoomForNotes();
}

/// The room of the note is that of the tallest note that the page can show at the note's width, the name of the
/// longest command among them, so that no note moves the buttons whether it wraps or not.
void TfrKeyMapEditor::KeepRoomForNotes() {
  QStringList notes = {ShortCutInvalid()};
  for (const TReserved& entry : Reserved()) notes << entry.reason();
  for (const TKey& key : fKeyMap.Keys()) {
    if (key.visible) notes << ShortCutConflict(key.Caption());
  }
  const QMargins margins = Description->contentsMargins();
  const int spare = 2 * Description->margin();
  const QRect room(0, 0, std::max(Description->width() - margins.left() - margins.right() - spare, 1), QWIDGETSIZE_MAX);
  int tallest = Description->fontMetrics().height();
  for (const QString& note : notes) {
    tallest = std::max(tallest, Description->fontMetrics().boundingRect(room, Qt::TextWordWrap, note).height());
  }
  Description->setMinimumHeight(tallest + margins.top() + margins.bottom() + spare);
}

void TfrKeyMapEditor::SetMainMenu(QMenuBar* menuBar) {
  fMainMenu = menuBar;
  fModified = false;
  fKeyMap = {};
  const QSignalBlocker blocker(cbCommands);
  cbCommands->clear();
  if (menuBar) {
    BuildKeyMap(*menuBar, fKeyMap);
    for (QAction* item : menuBar->actions()) {
      if (item->isVisible() && !item->isSeparator()) cbCommands->addItem(StripHotkey(item->text()));
    }
  }
  cbCommands->setCurrentIndex(cbCommands->count() > 0 ? 0 : -1);
  FillTree();
  KeepRoomForNotes();
}

void TfrKeyMapEditor::FillTree() {
  const QString target = fTarget;
  vtCommands->clear();
  BindTarget({});
  if (!fMainMenu) return;
  const QString chosen = cbCommands->currentText();
  for (QAction* item : fMainMenu->actions()) {
    if (!item->isVisible() || item->isSeparator() || StripHotkey(item->text()) != chosen) continue;
    if (QMenu* menu = item->menu()) {
      AddItems(nullptr, menu->actions());
    } else {
      AddItems(nullptr, {item});
    }
    break;
  }
  vtCommands->expandAll();
  bool nested = false;
  for (int index = 0; index < vtCommands->topLevelItemCount(); ++index) {
    nested = nested || vtCommands->topLevelItem(index)->childCount() > 0;
  }
  vtCommands->setRootIsDecorated(nested);
  for (QTreeWidgetItemIterator row(vtCommands); *row; ++row) {
    if ((*row)->data(0, NameRole).toString() == target && !target.isEmpty()) vtCommands->setCurrentItem(*row);
  }
}

void TfrKeyMapEditor::AddItems(QTreeWidgetItem* parent, const QList<QAction*>& items) {
  for (QAction* item : items) {
    if (item->isSeparator() || !item->isVisible()) continue;
    QMenu* menu = item->menu();
    auto* action = qobject_cast<TAction*>(item);
    if (!menu && !action) continue;
    auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(vtCommands);
    row->setText(0, StripHotkey(item->text()));
    if (menu) {
      for (int column = 0; column < 2; ++column) row->setBackground(column, QColor(0xF5, 0xF5, 0xF5));
      AddItems(row, menu->actions());
      if (row->childCount() == 0) delete row;
      continue;
    }
    row->setData(0, NameRole, action->objectName());
    PaintRow(row);
  }
}

void TfrKeyMapEditor::PaintRow(QTreeWidgetItem* row) {
  const TKey* key = fKeyMap.Find(row->data(0, NameRole).toString());
  if (!key) return;
  const bool valid = IsShortCutValid(key->shortCut);
  row->setText(1, valid ? ShortCutCaption(key->shortCut) : QString());
  const QColor color = valid ? ValidateShortCut(key, key->shortCut, false) : QColor();
  row->setForeground(1, color.isValid() ? QBrush(color) : QBrush());
}

void TfrKeyMapEditor::RowFocused() {
  const QTreeWidgetItem* row = vtCommands->currentItem();
  BindTarget(row ? row->data(0, NameRole).toString() : QString());
}

void TfrKeyMapEditor::BindTarget(const QString& name) {
  const TKey* key = name.isEmpty() ? nullptr : &fKeyMap.Need(name);
  fTarget = key ? name : QString();
  for (QWidget* control : std::initializer_list<QWidget*>{Assign, Clear, Combination, edCombination}) {
    control->setEnabled(key != nullptr);
  }
  if (key) {
    fEditHook->SetShortCut({});
    fEditHook->SetShortCut(key->shortCut);
  } else {
    edCombination->clear();
    Description->hide();
  }
}

QColor TfrKeyMapEditor::ValidateShortCut(const TKey* key, TShortCut value, bool show) {
  QColor result;
  if (IsShortCutEmpty(value)) {
    if (show) Description->hide();
    return result;
  }
  if (!IsShortCutValid(value)) {
    if (show) {
      Description->setText(ShortCutInvalid());
      Description->setStyleSheet({});
      Description->show();
    }
    return result;
  }
  if (const auto reason = ValidateReservedShortCut(value)) {
    result = ReservedColor;
    if (show) {
      Description->setText(*reason);
      Description->setStyleSheet(QString("color: %1").arg(ReservedColor.name()));
    }
  } else {
    for (const TKey& other : fKeyMap.Keys()) {
      if (&other == key || !other.visible || !IsShortCutValid(other.shortCut) || other.shortCut != value) continue;
      result = ConflictColor;
      if (show) {
        Description->setText(ShortCutConflict(other.Caption()));
        Description->setStyleSheet(QString("color: %1").arg(ConflictTextColor.name()));
      }
      break;
    }
  }
  if (show) Description->setVisible(result.isValid());
  return result;
}

void TfrKeyMapEditor::AssignCombination(TShortCut value) {
  if (TKey* key = fKeyMap.Find(fTarget)) {
    key->shortCut = value;
    for (QTreeWidgetItemIterator row(vtCommands); *row; ++row) PaintRow(*row);
  }
  UpdateModified();
  edCombination->setFocus();
}

void TfrKeyMapEditor::UpdateModified() {
  if (fModified || !fMainMenu) return;
  const TKey* key = fKeyMap.Find(fTarget);
  const TAction* action = key ? FindKeyAction(*fMainMenu, key->name) : nullptr;
  if (!action) return;
  const TShortCut live = action->shortcut().isEmpty() ? TShortCut() : action->shortcut()[0];
  fModified = live != key->shortCut;
}

bool TfrKeyMapEditor::Save() {
  if (!fModified || !fMainMenu) return false;
  ApplyKeyMap(*fMainMenu, fKeyMap);
  fModified = false;
  return true;
}

}  // namespace salvent
