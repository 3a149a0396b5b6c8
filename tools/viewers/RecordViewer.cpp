#include "tools/viewers/RecordViewer.h"

#include "engine/UlmarManager.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {

namespace {
constexpr int UnmarkDelay = 500;
}  // namespace

int PositionOf(const TVynView* view, const TVynRecord* row) {
  if (!view || !row) return -1;
  const TVynViewRecords& records = view->Records();
  for (int i = 0; i < records.Count(); ++i)
    if (records[i] == row) return i;
  return -1;
}

TdlgViewRecord::TdlgViewRecord(QObject* owner) : TdlgBase(owner) {
  setObjectName("dlgViewRecord");
  SetCaption("Record");
  UnmarkTimer->setSingleShot(true);
  UnmarkTimer->setInterval(UnmarkDelay);
  On(UnmarkTimer, &QTimer::timeout, [this] {
    if (fInteractive) MarkAsRead(fCurrentRow);
  });
  WhenClicked(Back, [this] {
    GoInteractive();
    StepTo(GetPrevIndex(fIndexOfRow));
  });
  WhenClicked(Next, [this] {
    GoInteractive();
    StepTo(GetNextIndex(fIndexOfRow));
  });
  SetCancelButton(Close);
  fHandler.OnHandle = [this](TVynView*, const TVynEvent& event) { ProcessChanges(event); };
}

TdlgViewRecord::~TdlgViewRecord() {
  fHandler.OnHandle = nullptr;
  fHandler.SetView(nullptr);
}

void TdlgViewRecord::SetContent(const TLayoutItem& content, std::initializer_list<QWidget*> extraButtons) {
  TLayoutItems buttons(extraButtons.begin(), extraButtons.end());
  buttons.push_back(Stretch());
  for (QWidget* button : {Back, Next, Close}) buttons.push_back(button);
  SetLayout(Column{Grow(content), Buttons(buttons)});
}

void TdlgViewRecord::FormCreate() {
  TdlgBase::FormCreate();
  fSaveCaption = Caption();
  UpdateContents();
}

void TdlgViewRecord::Display(TVynRecord* row, bool interactive) {
  fInteractive = interactive;
  if (row) SetCurrentRow(row);
  if (fShowing) return;
  fShowing = true;
  QMetaObject::invokeMethod(this, &TdlgViewRecord::ShowPending, Qt::QueuedConnection);
}

void TdlgViewRecord::ShowPending() {
  if (IsModal()) return;
  ShowModal();
}

TModalResult TdlgViewRecord::ShowModal() {
  struct TShowingDone {
    bool& Showing;
    ~TShowingDone() { Showing = false; }
  } done{fShowing};
  if (Settings().Profile().ModalDialogs) return TdlgBase::ShowModal();
  Show();
  return mrNone;
}

void TdlgViewRecord::GoInteractive() {
  if (!fInteractive) MarkAsRead(fCurrentRow);
  fInteractive = true;
}

void TdlgViewRecord::StepTo(int index) {
  TVynView* view = GetSourceView();
  if (!view || index < 0 || index >= view->Records().Count()) return;
  SetCurrentRow(view->Records()[index]);
}

void TdlgViewRecord::SetCurrentRow(TVynRecord* row) {
  if (row == fCurrentRow) return;
  fCurrentRow = row;
  if (!row) {
    fIndexOfRow = -1;
  } else {
    if (!GetSourceView() && row->Table()) {
      TVynTable& table = *row->Table();
      fSourceView = table.Select(ViewOrderBy, ViewFilter);
      fHandler.SetView(fSourceView.get());
    }
    fIndexOfRow = GetSourceView() ? GetSourceView()->IndexOf(row) : -1;
  }
  try {
    UpdateContents();
  } catch (...) {
    // A row that can't be shown must leave nothing behind: its table's later changes would fail again, in the middle
    // of whatever delivered them.
    fCurrentRow = nullptr;
    fIndexOfRow = -1;
    fHandler.SetView(nullptr);
    fSourceView = nullptr;
    throw;
  }
  if (!UnmarkTimer->isActive()) UnmarkTimer->start();
}

void TdlgViewRecord::UpdateContents() {
  UpdateControls();
}

void TdlgViewRecord::UpdateControls() {
  TVynView* view = GetSourceView();
  if (fIndexOfRow < 0 || !view) {
    Back->setEnabled(false);
    Next->setEnabled(false);
    SetCaption(fSaveCaption);
    return;
  }
  const int count = view->Records().Count();
  Next->setEnabled(GetNextIndex(fIndexOfRow) < count);
  Back->setEnabled(GetPrevIndex(fIndexOfRow) >= 0);
  SetCaption(QString("%1 - %2/%3").arg(fSaveCaption).arg(fIndexOfRow + 1).arg(count));
}

void TdlgViewRecord::ProcessChanges(const TVynEvent& event) {
  TVynView* view = GetSourceView();
  switch (event.Reason) {
    case evSourceChange:
      if (!view) SetCurrentRow(nullptr);
      break;
    case evRecordDelete:
      // The deleted record is about to be freed: never keep it on screen.
      if (event.Origin && event.Origin == fCurrentRow) {
        SetCurrentRow(nullptr);
        break;
      }
      [[fallthrough]];
    case evStatusChange:
    case evRecordInsert: {
      // Found by address alone: after a reset the record may be gone.
      const int index = PositionOf(view, fCurrentRow);
      // A rebuild that leaves the record out may come from a reset that has freed it.
      if (event.Reason == evStatusChange && fCurrentRow && index < 0) {
        SetCurrentRow(nullptr);
        break;
      }
      fIndexOfRow = index;
      UpdateControls();
      break;
    }
    default: break;
  }
}

void TdlgViewRecord::DoClose(TCloseAction& action) {
  if (HasShellServices() && ShellServices().UlmarManager().State() != kcsDisconnected) GoInteractive();
  TdlgBase::DoClose(action);
  action = caFree;
}

void TdlgViewRecord::UpdateActions() {
  TdlgBase::UpdateActions();
  if (!IsModal() && ModalResult() != mrNone && isVisible()) TdlgBase::Close();
}

}  // namespace salvent
