#include "ui/transactions/dialogs/ChangeEventTimeDialog.h"

#include <algorithm>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/QELTables.h"
#include "foundation/translation/Texts.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/transactions/framework/TransConfirmation.h"

namespace salvent {
namespace {

constexpr int SecondsPerDay = 24 * 60 * 60;
constexpr const char* EventKey[] = {"TYPE", "MARKETID", "BOARDID", "INSTRID", "SECCODE"};

/// The event is the one that the parameters name: a null parameter stands for an empty column.
bool Matches(const TVynRecord* row, const TVynParams& params) {
  return std::ranges::all_of(EventKey, [&](const char* name) {
    const TVynColumn* column = row->Table()->Columns().Find(name);
    const TVynParam* param = params.Find(name);
    return !column || !param || VarToStr(param->Value()).trimmed() == row->AsString(column).trimmed();
  });
}

}  // namespace

TdlgChangeEventTime::TdlgChangeEventTime(QObject* owner) : TdlgBaseOkCancel(owner) {
  SetCaption("Change Time/Sequence for Events");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  dtNewTime->setDisplayFormat("HH:mm:ss");
  TPlus5->setFocusPolicy(Qt::NoFocus);
  btMoveTop->setToolTip("Top");
  btMoveUp->setToolTip("Up");
  btMoveDn->setToolTip("Down");
  btMoveBtm->setToolTip("Bottom");
  EventList->SetOptions(
      {tgoColLines, tgoRowLines, tgoHideFocus, tgoHideSort, tgoFitWidth, tgoMultiSelect, tgoDragOutHide});
  const std::pair<const char*, int> columns[] = {{"TIME", 67},          {"TYPE.TEXT", 252},    {"MARKETID.TEXT", 130},
                                                 {"BOARDID.TEXT", 130}, {"INSTRID.TEXT", 130}, {"SECCODE.TEXT", 130}};
  for (const auto& [mapping, width] : columns) EventList->Columns().Add(mapping)->SetWidth(width);
  // The time must never be shortened to stars, also where the columns are fitted to a narrower list.
  TVynGridColumn* time = EventList->Columns()[0];
  time->SetMinWidth(EventList->fontMetrics().horizontalAdvance("00:00:00") + 16);
  time->SetWidth(std::max(67, time->MinWidth()));
  EventList->OnGetText = [this](TVynGridColumn* column, TVynRecord* row, QString& text) {
    if (fSchedule && column->Binding() == fSchedule->cTime && fSchedule->IsEventWithoutTime(row)) text.clear();
  };
  EventInfo->setWordWrap(true);

  SetLayout(Column{
      EventInfo,
      Grow(salvent::Row{Grow(MinSize(EventList, 90, 16)), Column{btMoveTop, btMoveUp, btMoveDn, btMoveBtm, Stretch()}}),
      Field(NewTime, salvent::Row{dtNewTime, TPlus5, Stretch()}), Buttons{Ok, Cancel}});
  for (QPushButton* button : {btMoveTop, btMoveUp, btMoveDn, btMoveBtm})
    button->setFixedWidth(button->sizeHint().height());
  On(TPlus5, &QCheckBox::toggled, [this](bool checked) { dtNewTime->setEnabled(!checked); });
  WhenClicked(btMoveTop, [this] { MoveSelection(-1); });
  WhenClicked(btMoveUp, [this] { MoveSelection(FirstSelected() - 1); });
  WhenClicked(btMoveDn, [this] { MoveSelection(FinalSelected() + 2); });
  WhenClicked(btMoveBtm, [this] { MoveSelection(EventList->RowCount()); });
  dtNewTime->setFocus();
}

void TdlgChangeEventTime::BeforeDestruction() {
  EventList->SetView(nullptr);
  vEvents.reset();
  TdlgBaseOkCancel::BeforeDestruction();
}

void TdlgChangeEventTime::SetEvents(TUlmarManager& manager, const std::list<TVynParams>& events) {
  fManager = &manager;
  fList = &events;
  const int count = static_cast<int>(events.size());
  EventInfo->setText(Format(Pluralize(EventInfo->text(), count), count));
  fSchedule = manager.Market()->TradeTimeTable.get();
  if (!events.empty()) {
    fOldTime = events.front().Get(fSchedule->cTime->Name()).ToDouble();
    dtNewTime->setTime(ToQTime(fOldTime));
  }
  TVynTable& table = *fSchedule->Table();
  cRecID = table.Columns().Find("RECID");
  vEvents = table.SelectEx(
      {}, [this](const TVynRecord* a, const TVynRecord* b) { return CompareEvents(a, b); }, {},
      [this](TVynView*, TVynRecord* row, bool& accept) { accept = AcceptEvent(row); });
  UpdateSequence();
  EventList->SetView(vEvents.get());
  for (int index = EventList->Columns().Count() - 1; index >= 0; --index) {
    if (!EventList->Columns()[index]->Binding()) EventList->Columns().Delete(index);
  }
  // Where the list is fitted narrower than its columns, as on a laptop's screen, each column keeps the room that its
  // events' texts need, up to its own width: the empty columns give way before the event or its market is cut.
  for (TVynGridColumn* column : EventList->Columns().Items())
    column->SetMinWidth(std::max(column->MinWidth(), std::min(column->OptimalWidth(0), column->Width())));
}

bool TdlgChangeEventTime::AcceptEvent(TVynRecord* row) {
  if (std::lround(row->AsTime(fSchedule->cTime) * SecondsPerDay) != std::lround(fOldTime * SecondsPerDay)) return false;
  if (!std::ranges::any_of(*fList, [&](const TVynParams& params) { return Matches(row, params); })) return false;
  if (fSchedule->EventMustBeConfirmed(row)) TPlus5->hide();
  return true;
}

int TdlgChangeEventTime::CompareEvents(const TVynRecord* a, const TVynRecord* b) const {
  const auto position = [&](const TVynRecord* row) {
    const auto found = std::ranges::find(fSequence, row);
    return found == fSequence.end() ? -1 : static_cast<int>(found - fSequence.begin());
  };
  const int ia = position(a);
  const int ib = position(b);
  if (ia >= 0 && ib >= 0) return ia - ib;
  if (ia >= 0) return -1;
  if (ib >= 0) return 1;
  if (cRecID) return a->Compare(cRecID.get(), b);
  return a->RowID() < b->RowID() ? -1 : a->RowID() > b->RowID() ? 1 : 0;
}

void TdlgChangeEventTime::UpdateSequence() {
  fSequence.clear();
  for (const TVynRecord* row : vEvents->Records()) fSequence.push_back(row);
}

int TdlgChangeEventTime::FirstSelected() const {
  for (int row = 0; row < EventList->RowCount(); ++row) {
    if (EventList->Selected(row)) return row;
  }
  return -1;
}

int TdlgChangeEventTime::FinalSelected() const {
  for (int row = EventList->RowCount() - 1; row >= 0; --row) {
    if (EventList->Selected(row)) return row;
  }
  return -1;
}

void TdlgChangeEventTime::MoveSelection(int target) {
  target = std::clamp(target, 0, EventList->RowCount());
  UpdateSequence();
  std::vector<const TVynRecord*> taken;
  for (int row = EventList->RowCount() - 1; row >= 0; --row) {
    if (!EventList->Selected(row)) continue;
    taken.insert(taken.begin(), fSequence[row]);
    fSequence.erase(fSequence.begin() + row);
    if (row <= target) --target;
  }
  target = std::max(target, 0);
  fSequence.insert(fSequence.begin() + std::min<std::size_t>(target, fSequence.size()), taken.begin(), taken.end());
  vEvents->Refresh();
}

void TdlgChangeEventTime::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  const int first = FirstSelected();
  const int last = FinalSelected();
  const int count = EventList->VynSelection() ? EventList->VynSelection()->Count() : 0;
  const int rows = EventList->RowCount();
  const bool up = count >= 1 && (first > 0 || (first == 0 && last >= count));
  const bool down = count >= 1 && (last < rows - 1 || last - count >= first);
  btMoveUp->setEnabled(up);
  btMoveTop->setEnabled(up);
  btMoveDn->setEnabled(down);
  btMoveBtm->setEnabled(down);
}

Variant TdlgChangeEventTime::Time() const {
  if (TPlus5->isChecked()) return QString("C");
  return Variant::Date(ToDateTime({}, dtNewTime->time()));
}

std::vector<TVynRecord*> TdlgChangeEventTime::Events() const {
  std::vector<TVynRecord*> events;
  for (TVynRecord* row : vEvents->Records()) events.push_back(row);
  return events;
}

bool TdlgChangeEventTime::CloseQuery() {
  if (ModalResult() != mrOk) return true;
  // A time that the box refuses leaves the one shown before, which is not the user's.
  if (PointAtRefusal(FindRefusedBox(this))) return false;
  const int count = fList ? static_cast<int>(fList->size()) : 0;
  const QString prompt = Format(Pluralize(Confirmation, count), count);
  // Declined while the session is down, the dialog closes without a change, so that nothing goes on.
  if (ConfirmTransaction(this, prompt, "OPR_TIME_SET", {}, {})) return true;
  if (fManager && fManager->State() != kcsConnected) {
    SetModalResult(mrCancel);
    return true;
  }
  SetModalResult(mrNone);
  return false;
}

}  // namespace salvent
