#include "ui/transactions/dialogs/TimeSetDialog.h"

#include <QEvent>
#include <QTime>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Dates.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {
namespace {

/// How long an event that needs a confirmation waits for it, in seconds.
constexpr int ConfirmationDelay = 900;

constexpr TText EventEditHint{"EventEditHint", "Event reset. Click \"Restore\" to restore it"};
// The captions of the grid's columns when the event kinds come from the enumeration, which has none of its own.
constexpr TText EventTypeID{"EventTypeID", "Event type"};
constexpr TText EventDescription{"EventDescription", "Event description"};
/// Added to the confirmation of an event that no market, board or instrument limits.
constexpr TText SetMarketWide{"SetMarketWide", "FOR ALL MARKETS"};

}  // namespace

TdlgTimeSet::TdlgTimeSet(const TTransDialogArgs& args) : TdlgBaseTERepeat(args) {
  SetCaption("New Time Event");
  Ok->setText("OK");
  Cancel->setText("Cancel");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  dtTime->setDisplayFormat("HH:mm:ss");
  TPlus5->setFocusPolicy(Qt::NoFocus);
  GroupTypes->SetCheckBoxes(true);
  GroupTypes->setPlaceholderText("(All)");
  GroupTypes->SetKeyField("TYPE");
  GroupTypes->SetListFields("NAME");
  GroupTypes->ChangeDelay = 200;
  GroupTypes->setFocusPolicy(Qt::ClickFocus);
  TTextLimit::SetForSearch(EventFilter, 50);
  EventFilter->setPlaceholderText("Search...");
  EventFilter->setFocusPolicy(Qt::ClickFocus);
  mgEvent->SetOptions({tgoColLines, tgoRowLines, tgoHideFocus, tgoFitWidth, tgoRowHilight, tgoColRibbon});
  const std::pair<const char*, int> columns[] = {
      {"GROUPTYPE.TEXT", 175}, {"DESCRIPTION", 262}, {"TYPE", 48}, {"CONFIRMATION.TEXT", 101}};
  for (const auto& [mapping, width] : columns) mgEvent->Columns().Add(mapping)->SetWidth(width);

  InstallLayout(pnTime, salvent::Row{dtTime, TPlus5, Stretch()}, 0);
  SetContent(Column{Field(EventTime, salvent::Row{pnTime, lbConfirmation, Stretch()}), frmMBISec,
                    salvent::Row{GroupTypes, Grow(EventFilter)}, Grow(MinSize(mgEvent, 70, 10))});
  lbConfirmation->hide();

  On(TPlus5, &QCheckBox::toggled, [this](bool checked) { dtTime->setEnabled(!checked); });
  On(GroupTypes, &TVynLookupCombo::textChanged, &TdlgTimeSet::GroupTypesChange);
  On(EventFilter, &QLineEdit::textChanged, &TdlgTimeSet::EventFilterChange);
  On(mgEvent, &TVynGrid::OnFocusCell, &TdlgTimeSet::UpdateTimePanel);
  On(mgEvent, &TVynGrid::OnClickCell, [this] {
    fAwaitedType.reset();
    EventEntered();
  });
  On(mgEvent, &TVynGrid::OnDblClick, [this] {
    if (Ok->isEnabled()) Ok->click();
  });
  mgEvent->installEventFilter(this);
}

void TdlgTimeSet::FormCreate() {
  EditHint = EventEditHint();
  TdlgBaseTERepeat::FormCreate();
  TransactionName = DefaultTransName();
  CloseOnSuccess = Mode() == dmEdit;
  SaveLastUsedParams = false;

  TVynTableList& tables = Store()->Tables();
  if (TVynTable* types = tables.Find("TRDTIMETYPES")) {
    fTable = types;
    cEventTypeID = types->Columns().GetName("TYPE");
    Manager()->LoadTable("TRDTIMETYPES");
  } else {
    for (int index = 0; index < tables.Count() && !fTable; ++index) {
      TVynTable* table = tables[index];
      if (table->Name().startsWith("ENUM_", Qt::CaseInsensitive) &&
          table->Name().endsWith("TimeEventType", Qt::CaseInsensitive)) {
        fTable = table;
      }
    }
    if (!fTable) throw Exception("TimeEventType enumeration is not defined");
    cEventTypeID = fTable->Columns().GetName("ID");
    TVynGridColumn* type = mgEvent->Columns().Find("TYPE");
    type->SetMapping("ID");
    type->SetCaption(EventTypeID());
    mgEvent->Columns().Find("DESCRIPTION")->SetCaption(EventDescription());
  }
  cGroupType = fTable->Columns().Find("GROUPTYPE");
  cConfirmation = fTable->Columns().Find("CONFIRMATION");

  fView = fTable->Select(cGroupType ? "GROUPTYPE.TEXT,DESCRIPTION" : "DESCRIPTION", {},
                         [this](TVynView*, TVynRecord* row, bool& accept) { accept = AcceptGroup(row); });
  mgEvent->SetView(fView.get());
  // After the grid has heard of the rows too.
  fTypesArrival.OnHandle = [this](TVynView*, const TVynEvent&) {
    if (!fAwaitedType) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
          Guarded([this] {
            if (fAwaitedType) FocusEvent(*fAwaitedType);
          });
        },
        Qt::QueuedConnection);
  };
  fTypesArrival.SetView(fView.get());
  if (cGroupType && tables.Find("TRDTIMEGROUPS")) {
    Manager()->LoadTable("TRDTIMEGROUPS");
    TVynViewPtr groups = tables.GetTable("TRDTIMEGROUPS")->Select("NAME");
    GroupTypes->SetDropDownCount(std::max(groups->Records().Count(), 8));
    GroupTypes->SetListSource(std::move(groups));
  } else {
    GroupTypes->hide();
  }
  for (int index = mgEvent->Columns().Count() - 1; index >= 0; --index) {
    if (!mgEvent->Columns()[index]->Binding()) mgEvent->Columns().Delete(index);
  }
}

void TdlgTimeSet::BeforeDestruction() {
  TdlgBaseTERepeat::BeforeDestruction();
  fTypesArrival.SetView(nullptr);
  mgEvent->SetView(nullptr);
  fView.reset();
  FreeVynLookup(GroupTypes);
}

bool TdlgTimeSet::AcceptGroup(const TVynRecord* row) const {
  return fGroups.isEmpty() || (cGroupType && fGroups.contains(row->AsString(cGroupType.get())));
}

void TdlgTimeSet::GroupTypesChange() {
  fGroups.clear();
  if (const TVynGridBookmarks* checked = GroupTypes->CheckList()) {
    for (int index = 0; index < checked->Count(); ++index) fGroups << checked->GetItem(index)->AsString("TYPE");
  }
  if (fView) fView->Refresh();
}

void TdlgTimeSet::EventFilterChange() {
  const QString text = EventFilter->text().toUpper();
  fView->SetFilter(text.isEmpty() ? QString() : Format("Pos(%s, Upper(DESCRIPTION)) > 0", QuotedStr(text)));
}

bool TdlgTimeSet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mgEvent && event->type() == QEvent::FocusIn) EventEntered();
  return TdlgBaseTERepeat::eventFilter(watched, event);
}

void TdlgTimeSet::EventEntered() {
  fEventSelected = true;
  mgEvent->SetOption(tgoHideFocus, false);
}

bool TdlgTimeSet::NeedsConfirmation() const {
  const TVynRecord* row = mgEvent->FocusedRow();
  return cConfirmation && row && row->AsChar(cConfirmation.get()) == u'Y';
}

void TdlgTimeSet::UpdateTimePanel() {
  // The words take the place of the time, as tall as it, so that nothing below them moves as events are picked.
  lbConfirmation->setMinimumHeight(pnTime->sizeHint().height());
  pnTime->setVisible(!NeedsConfirmation());
  lbConfirmation->setVisible(NeedsConfirmation());
}

void TdlgTimeSet::DisplayParams(TVynParams& params) {
  TdlgBaseTERepeat::DisplayParams(params);
  if (const TVynParam* type = params.Find("TYPE")) {
    FocusEvent(type->Value());
    EventEntered();
  } else if (fView->Records().Count() > 0) {
    mgEvent->MoveFocusTo({0, 0});
  }
  UpdateTimePanel();
  if (NeedsConfirmation()) return;
  if (const TVynParam* time = params.Find("TIME")) {
    const QString text = VarToStr(time->Value());
    if (text.startsWith(u'C') || text.startsWith(u'U')) {
      TPlus5->setChecked(true);
    } else {
      dtTime->setTime(ToQTime(time->Value().ToDouble()));
    }
  } else {
    dtTime->setTime(ToQTime(RoundTimeToMinutes(Manager()->SystemDateTime())));
  }
}

/// The event types may come after the event to change: its row is focused once it is there, and until then the dialog
/// can't be confirmed, which would send the type of whichever row came first.
void TdlgTimeSet::FocusEvent(const Variant& type) {
  const Variant key[] = {type};
  const int row = fView->Find(key, cEventTypeID->Name());
  fAwaitedType = row < 0 ? std::optional(type) : std::nullopt;
  if (row < 0) return;
  mgEvent->FocusRow(row);
  UpdateTimePanel();
  UpdateActions();
}

bool TdlgTimeSet::InputAccepted() const {
  return TdlgBaseTERepeat::InputAccepted() && mgEvent->FocusedRow() && fEventSelected && !fAwaitedType;
}

void TdlgTimeSet::GatherParams(TVynParams& params) {
  if (!TPlus5->isChecked() && !NeedsConfirmation()) {
    params.Put("TIME", ToDateTime({}, dtTime->time()));
  } else {
    params.Put("TIME", TPlus5->isChecked() ? QString("C") : Format("C%.5d", ConfirmationDelay));
  }
  if (const TVynRecord* row = mgEvent->FocusedRow()) params.Put("TYPE", row->GetDataC(cEventTypeID.get()));
  TdlgBaseTERepeat::GatherParams(params);

  if (!fOriginalMessage) fOriginalMessage = ConfirmMessage;
  const bool scoped =
      std::ranges::any_of(std::initializer_list<const char*>{"MARKETID", "BOARDID", "INSTRID", "SECCODE"},
                          [&](const char* name) { return params.Find(name) != nullptr; });
  SetConfirmFlags(scoped ? TConfirmFlags() : TConfirmFlags{cfForce, cfConfirm});
  ConfirmMessage = scoped ? *fOriginalMessage : Format("%s %s", *fOriginalMessage, SetMarketWide());
}

}  // namespace salvent
