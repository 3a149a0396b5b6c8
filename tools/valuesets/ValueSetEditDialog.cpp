#include "tools/valuesets/ValueSetEditDialog.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "settings/valuesets/ExternalValueSet.h"
#include "settings/valuesets/ValueSetRows.h"
#include "settings/valuesets/ValueSets.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tools/valuesets/DefaultLookup.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/desktop/shell/DefaultGridStyler.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {
namespace {

constexpr TText BrokerRefsCaption{"ValueSetConsts", "BrokerRefsCaption", "Can't define \"%s\" data set"};
constexpr TText BrokerRefsMessage{"ValueSetConsts", "BrokerRefsMessage",
                                  "\"%s\" data set is already loaded from file.\r\n"
                                  "You should unload \"%0:s\" data set to define \"%s\" data set."};
constexpr TText MultiSelected{"ValueSetConsts", "MultiSelected", "Selected (common for %d boards):"};
constexpr TText NoSetShortPrompt{"ValueSetConsts", "NoSetShortPrompt",
                                 "\r\nData set is not configured\r\nAll available records will be shown\r\n\r\n"
                                 "Press \"Add\" or \"Add All\" button to choose records"};
constexpr TText EmptySetShortPrompt{"ValueSetConsts", "EmptySetShortPrompt",
                                    "\r\nData set contains 0 records\r\nNo records will be shown\r\n\r\n"
                                    "Press \"Clear\" button to use all available record\r\n\r\n"
                                    "Press \"Delete\" or \"Delete All\" button to choose records"};

constexpr QRgb MemoTextColor = 0xFF808080;

void SetGridColumns(TVynGrid* grid, const QStringList& fields) {
  grid->BatchLayout([&] {
    grid->Columns().Clear();
    for (const QString& field : fields) grid->Columns().Add(field);
    TTavroGridHeader header = grid->Header();
    if (fields.size() > 1) {
      header.Options.Include(thoVisible);
    } else {
      header.Options.Exclude(thoVisible);
    }
    grid->SetHeader(header);
  });
}

}  // namespace

TOwned<TdlgValueSetEdit> CreateValueSetEditor(QObject* owner, const TValueSets& sets, const TValueSet& set) {
  if (set.Id() == vstClientCodes) {
    const auto* brokerRefs = dynamic_cast<const TExternalValueSet*>(sets.GetSet(vstBrokerRefs));
    if (brokerRefs && !brokerRefs->FileName().isEmpty()) {
      const QString client = set.Info().name;
      MessageDlg(qobject_cast<QWidget*>(owner), BrokerRefsCaption(client), mtInformation, {mrClose},
                 {.contentText = BrokerRefsMessage(brokerRefs->Info().name, client)});
      throw EAbort();
    }
  }
  return CreateOwned<TdlgValueSetEdit>(owner);
}

TdlgValueSetEdit::TdlgValueSetEdit(QObject* owner) : TdlgBaseOkCancel(owner) {
  SetCaption("Edit Data Set");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  const TTavroGridOptions gridOptions{tgoIndicator,  tgoColLines,    tgoRowLines,
                                      tgoSearchable, tgoMultiSelect, tgoColRibbon};
  AllList->SetOptions(gridOptions);
  SelList->SetOptions(gridOptions + tgoHideSort);
  new TDefaultGridStyler(AllList);
  new TDefaultGridStyler(SelList);
  InfoMemo->setReadOnly(true);
  InfoMemo->setEnabled(false);
  InfoMemo->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  InfoMemo->hide();
  SetTextColor(InfoMemo, QColor::fromRgba(MemoTextColor));
  lcDefault->SetStyle(lcsDropDownList);
  DeleteDefault->setToolTip("Delete default value");
  DeleteDefault->setAutoDefault(false);
  DeleteDefault->setFixedWidth(DeleteDefault->fontMetrics().horizontalAdvance(u'X') * 4);
  for (QPushButton* button : {btnAdd, Delete, AddAll, DeleteAll, Clear}) button->setAutoDefault(false);

  InstallLayout(DefaultPanel, salvent::Row{DefaultValue, Grow(MinWidth(lcDefault, 16)), DeleteDefault}, 0);
  const TLayoutItem commands =
      Column{Stretch(), btnAdd, Delete, Space(16), AddAll, DeleteAll, Space(16), Clear, Stretch()};
  SetContent(Column{Grow(salvent::Row{Grow(Column{Available, Grow(MinSize(AllList, 36, 14))}), commands,
                                      Grow(Column{Selected, Grow(MinSize(SelList, 36, 12)),
                                                  Grow(MinSize(InfoMemo, 36, 12)), DefaultPanel})}),
                    ExcludeMode});

  WhenClicked(btnAdd, &TdlgValueSetEdit::AddClick);
  WhenClicked(Delete, &TdlgValueSetEdit::DeleteClick);
  WhenClicked(AddAll, &TdlgValueSetEdit::AddAllClick);
  WhenClicked(DeleteAll, &TdlgValueSetEdit::DeleteAllClick);
  WhenClicked(Clear, &TdlgValueSetEdit::ClearClick);
  WhenClicked(DeleteDefault, [this] { lcDefault->SetKeyValue({}); });
  On(ExcludeMode, &QCheckBox::toggled, &TdlgValueSetEdit::ExcludeModeClick);
  On(AllList, &TVynGrid::OnDblClick, [this] {
    if (btnAdd->isEnabled()) AddClick();
  });
  On(SelList, &TVynGrid::OnDblClick, [this] {
    if (Delete->isEnabled()) DeleteClick();
  });
  for (TVynGrid* grid : {AllList, SelList}) {
    grid->OnKeyDown = [grid](const TKeyStroke& key) {
      if (!CtrlAPressed(key.key, key.modifiers)) return false;
      grid->SelectAll();
      return true;
    };
  }
}

void TdlgValueSetEdit::Localize() {
  TdlgBaseOkCancel::Localize();
  FStrMultiSelected = MultiSelected();
  FStrNoSetPrompt = NoSetShortPrompt();
  FStrEmptySetPrompt = EmptySetShortPrompt();
}

void TdlgValueSetEdit::Setup(TVynViewPtr view, const TValueSet& set, const QStringList& boards,
                             std::unique_ptr<TValueList> values, bool allowEmptyPrompt, const Variant& defaultValue) {
  const TValueSetInfo& info = set.Info();
  if (TUlmarManager* manager = TUlmarManager::Instance()) manager->LoadTable(info.table);
  fValues = std::move(values);
  ExcludeMode->blockSignals(true);
  ExcludeMode->setChecked(!fValues || fValues->ExcludeMode());
  ExcludeMode->blockSignals(false);
  FView = std::move(view);
  FSet = &set;
  FAllowEmptyPrompt = allowEmptyPrompt;
  TVynTable& table = *FView->Table();
  cExtSecurity = table.Columns().Find("SYS_EXTERNALSECURITY");
  SetupCaptions(boards);

  SetGridColumns(AllList, info.choiceFields.isEmpty() ? info.displayFields : info.choiceFields);
  fSavedFilter = FView->OnAccept();
  AllList->SetView(FView.get());
  AllList->SetOption(tgoFitWidth, true);
  fAllRecordCount = FView->Records().Count();

  SetGridColumns(SelList, info.displayFields);
  FKeyColumns = ValueSetKeyColumns(table, info.idFields);
  FSelectedView = table.Select(info.displayFields.join(u','), info.filter,
                               [this](TVynView* v, TVynRecord* row, bool& accept) { accept = SelectedFilter(v, row); });
  SelList->SetView(FSelectedView.get());
  SelList->SetOption(tgoFitWidth, true);
  FView->SetOnAccept([this](TVynView* v, TVynRecord* row, bool& accept) { accept = NotSelectedFilter(v, row); });

  if (DefaultIsTyped(set)) {
    lcDefault->SetStyle(lcsDropDown);
    TTextLimit::Set(lcDefault, 12);
  }
  DefaultPanel->setVisible(set.HasDefaults());
  if (set.HasDefaults()) ListDefaultsOf(*lcDefault, info);
  UpdateControls(defaultValue);
  CheckDefault();
}

void TdlgValueSetEdit::SetupCaptions(const QStringList& boards) {
  TVynTable* boardTable = FView->Table()->Store()->Tables().Find("BOARDS");
  if (!boardTable || boardTable->Records().Count() < 2) {
    SetCaption(Format("%s - %s", Caption(), FSet->Info().name));
    return;
  }
  QStringList names;
  for (const QString& board : boards) {
    const TVynRecord* row = boardTable->Records().Find({board});
    names << (row ? row->AsString("BOARDNAME") : board);
  }
  SetCaption(Format("%s - %s - %s", Caption(), FSet->Info().name, names.join(", ")));
  if (boards.size() > 1) Selected->setText(Format(FStrMultiSelected, static_cast<int>(boards.size())));
}

bool TdlgValueSetEdit::ApplySavedFilter(TVynView* view, TVynRecord* row) const {
  bool accept = !cExtSecurity || row->GetIsNullC(cExtSecurity);
  if (accept && fSavedFilter) fSavedFilter(view, row, accept);
  return accept;
}

bool TdlgValueSetEdit::SelectedFilter(TVynView* view, TVynRecord* row) const {
  return fValues && ApplySavedFilter(view, row) && fValues->Contains(GetRowKey(row));
}

bool TdlgValueSetEdit::NotSelectedFilter(TVynView* view, TVynRecord* row) const {
  return ApplySavedFilter(view, row) && (!fValues || !fValues->Contains(GetRowKey(row)));
}

QString TdlgValueSetEdit::GetRowKey(const TVynRecord* row) const {
  return ValueSetRowId(*row, FKeyColumns);
}

Variant TdlgValueSetEdit::GetDefaultValue() const {
  return DefaultIn(*lcDefault);
}

std::vector<TVynRecord*> TdlgValueSetEdit::ChosenRows(const TVynGrid* grid) const {
  std::vector<TVynRecord*> rows;
  const TVynGridBookmarks* marks = grid->VynSelection();
  if (marks && marks->Count() > 0) {
    for (int index = 0; index < marks->Count(); ++index) rows.push_back(marks->GetItem(index));
  } else if (TVynRecord* focused = grid->FocusedRow()) {
    rows.push_back(focused);
  }
  return rows;
}

bool TdlgValueSetEdit::AddValue(const TVynRecord* row) {
  EnsureValues();
  return fValues->Include(GetRowKey(row));
}

void TdlgValueSetEdit::EnsureValues() {
  if (fValues) return;
  fValues = std::make_unique<TValueList>();
  fValues->SetExcludeMode(ExcludeMode->isChecked());
  if (fValues->ExcludeMode()) InitValueList(*fValues);
}

void TdlgValueSetEdit::InitValueList(TValueList& list, bool (TdlgValueSetEdit::*filter)(TVynView*, TVynRecord*) const) {
  for (TVynRecord* row : FView->Table()->Records()) {
    if (!filter) {
      if (ApplySavedFilter(FView.get(), row)) list.Exclude(GetRowKey(row));
    } else if ((this->*filter)(FView.get(), row)) {
      list.Include(GetRowKey(row));
    }
  }
}

void TdlgValueSetEdit::AddClick() {
  bool changed = false;
  for (const TVynRecord* row : ChosenRows(AllList)) changed = AddValue(row) || changed;
  if (changed) UpdateSelList();
}

void TdlgValueSetEdit::DeleteClick() {
  if (!fValues) return;
  bool changed = false;
  for (const TVynRecord* row : ChosenRows(SelList)) changed = fValues->Exclude(GetRowKey(row)) || changed;
  if (changed) UpdateSelList();
}

void TdlgValueSetEdit::AddAllClick() {
  const TWaitCursor wait;
  EnsureValues();
  for (const TVynRecord* row : FView->Records()) AddValue(row);
  UpdateSelList();
}

void TdlgValueSetEdit::DeleteAllClick() {
  EnsureValues();
  if (fValues->ExcludeMode()) {
    InitValueList(*fValues);
  } else {
    fValues->Clear();
  }
  UpdateSelList();
}

void TdlgValueSetEdit::ClearClick() {
  fValues.reset();
  UpdateSelList();
}

void TdlgValueSetEdit::ExcludeModeClick() {
  if (!fValues || fValues->ExcludeMode() == ExcludeMode->isChecked()) return;
  std::unique_ptr<TValueList> chosen = std::move(fValues);
  EnsureValues();
  std::unique_ptr<TValueList> rebuilt = std::move(fValues);
  fValues = std::move(chosen);
  InitValueList(*rebuilt, &TdlgValueSetEdit::SelectedFilter);
  fValues = std::move(rebuilt);
  UpdateControls(GetDefaultValue());
}

void TdlgValueSetEdit::UpdateControls(const Variant& defaultValue) {
  const bool showList = fValues && (!fValues->Empty() || !FAllowEmptyPrompt);
  SelList->setVisible(showList);
  InfoMemo->setVisible(!showList);
  if (!showList) InfoMemo->setPlainText(fValues ? FStrEmptySetPrompt : FStrNoSetPrompt);
  FAllowEmptyPrompt = true;

  if (!FSet || !FSet->HasDefaults()) return;
  lcDefault->SetListSource(nullptr);
  fDefaultView.reset();
  if (fValues) {
    lcDefault->SetListSource(FSelectedView.get());
  } else {
    fDefaultView = FView->Table()->Select(
        FSet->Info().displayFields.join(u','), FSet->Info().filter,
        [this](TVynView* view, TVynRecord* row, bool& accept) { accept = accept && ApplySavedFilter(view, row); });
    lcDefault->SetListSource(fDefaultView.get());
  }
  lcDefault->SetKeyValue(defaultValue);
}

void TdlgValueSetEdit::UpdateSelList() {
  // The views change only under the grids; the focus stays where it was, or on the last row when that has gone.
  const QPoint allFocus = AllList->Current();
  const QPoint selFocus = SelList->Current();
  // The combo would drop a default that its list doesn't show until it is rebuilt.
  const Variant defaultValue = GetDefaultValue();
  FView->Refresh();
  FSelectedView->Refresh();
  UpdateControls(defaultValue);
  for (const auto& [grid, cell] : {std::pair{AllList, allFocus}, {SelList, selFocus}}) {
    if (grid->RowCount() == 0 || cell.y() < 0) continue;
    grid->MoveFocusTo({std::max(cell.x(), 0), std::min(cell.y(), grid->RowCount() - 1)});
  }
  CheckDefault();
}

void TdlgValueSetEdit::CheckDefault() {
  if (!FSet || !FSet->HasDefaults()) return;
  const Variant value = GetDefaultValue();
  if (fValues && !value.IsEmpty() && !fValues->Contains(VarToStr(value))) lcDefault->SetKeyValue({});
  FitDefaultsList(*lcDefault);
}

void TdlgValueSetEdit::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  Ok->setEnabled(!FindRefusedBox(this));
  if (!FView) return;
  const bool anyAvailable = !ChosenRows(AllList).empty();
  const bool anyChosen = SelList->isVisible() && !ChosenRows(SelList).empty();
  btnAdd->setEnabled(anyAvailable);
  Delete->setEnabled(fValues && anyChosen);
  AddAll->setEnabled(FView->Records().Count() > 0);
  DeleteAll->setEnabled(!fValues || (!fValues->ExcludeMode() && !fValues->Empty()) ||
                        (fValues->ExcludeMode() && SelList->RowCount() > 0));
  Clear->setEnabled(fValues != nullptr);
  DeleteDefault->setEnabled(!GetDefaultValue().IsEmpty());
}

bool TdlgValueSetEdit::KeyDown(const TKeyStroke& stroke) {
  if (stroke.Is(Qt::Key_Return)) {
    if (AllList->hasFocus() && btnAdd->isEnabled()) {
      AddClick();
      return true;
    }
    if (SelList->hasFocus() && Delete->isEnabled()) {
      DeleteClick();
      return true;
    }
  }
  return TdlgBaseOkCancel::KeyDown(stroke);
}

void TdlgValueSetEdit::DoShow() {
  TdlgBaseOkCancel::DoShow();
  const int wanted = AllList->GetDesiredHeight(fAllRecordCount) - AllList->height();
  if (wanted <= 0) return;
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const int limit = screen ? screen->availableGeometry().height() * 4 / 5 : height();
  resize(width(), std::max(height(), std::min(height() + wanted, limit)));
}

void TdlgValueSetEdit::BeforeDestruction() {
  lcDefault->SetListSource(nullptr);
  AllList->SetView(nullptr);
  SelList->SetView(nullptr);
  fDefaultView.reset();
  FSelectedView.reset();
  FView.reset();
  TdlgBaseOkCancel::BeforeDestruction();
}

}  // namespace salvent
