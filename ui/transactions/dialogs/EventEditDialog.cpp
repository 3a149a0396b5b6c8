#include "ui/transactions/dialogs/EventEditDialog.h"

#include "engine/UlmarManager.h"
#include "foundation/utils/Dates.h"
#include "platform/DateTime.h"
#include "store/tables/VynTable.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/forms/KeyStroke.h"

namespace salvent {
namespace {

constexpr int MaxMessageLength = 128;

}  // namespace

TdlgEventEdit::TdlgEventEdit(QObject* owner) : TdlgBaseOkCancel(owner) {
  SetCaption("Davuzi Event");
  edTime->setDisplayFormat("HH:mm:ss");
  meMessage->setTabChangesFocus(true);
  Ok->setEnabled(false);
  SetContent(Column{Field(Time, salvent::Row{edTime, Stretch()}), Field(Message, Grow(MinSize(meMessage, 30, 5))),
                    Field(nullptr, Urgent)});
  On(meMessage, &QPlainTextEdit::textChanged, [this] {
    if (meMessage->toPlainText().size() > MaxMessageLength) {
      QTextCursor cursor = meMessage->textCursor();
      meMessage->setPlainText(meMessage->toPlainText().left(MaxMessageLength));
      cursor.movePosition(QTextCursor::End);
      meMessage->setTextCursor(cursor);
    }
    UpdateActions();
  });
}

bool TdlgEventEdit::Execute(TVynTable& table, TVynRecord* row) {
  const auto dialog = CreateOwned<TdlgEventEdit>(MainForm());
  dialog->SetTable(&table);
  dialog->SetRow(row);
  const TModalResult result = dialog->ShowModal();
  return result == mrOk || result == mrYes;
}

void TdlgEventEdit::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  Ok->setEnabled(!ReadOnly() && !meMessage->toPlainText().trimmed().isEmpty());
}

bool TdlgEventEdit::KeyDown(const TKeyStroke& stroke) {
  // The memo would keep the key for itself.
  if (stroke.Is(Qt::Key_Escape) && meMessage->hasFocus()) {
    SetModalResult(mrCancel);
    return true;
  }
  // Within a message Enter starts a new line; in an empty one it tells what OK waits for.
  return EnterGoesToEmptyBox(this, stroke, meMessage) || TdlgBaseOkCancel::KeyDown(stroke);
}

void TdlgEventEdit::DoShow() {
  TdlgBaseOkCancel::DoShow();
  if (const TUlmarManager* manager = TUlmarManager::Instance()) {
    edTime->setTime(ToQTime(RoundTimeToMinutes(manager->SystemDateTime())));
  }
  for (QWidget* control : std::initializer_list<QWidget*>{edTime, meMessage, Urgent}) {
    control->setEnabled(!ReadOnly());
  }
  meMessage->setReadOnly(ReadOnly());
  Ok->setVisible(!ReadOnly());
  if (fRow) Load();
  UpdateActions();
}

bool TdlgEventEdit::CloseQuery() {
  const bool ok = ModalResult() == mrOk || ModalResult() == mrYes;
  if (ok && PointAtRefusal(FindRefusedBox(this))) return false;
  return TdlgBaseOkCancel::CloseQuery();
}

void TdlgEventEdit::Load() {
  edTime->setTime(ToQTime(fRow->GetDataN("FireTime").ToDouble()));
  meMessage->setPlainText(fRow->AsString("Message"));
  Urgent->setChecked(fRow->AsChar("Urgent") == u'Y');
}

void TdlgEventEdit::DoHide() {
  TdlgBaseOkCancel::DoHide();
  if ((ModalResult() != mrOk && ModalResult() != mrYes) || !fTable) return;
  if (!fRow) {
    std::unique_ptr<TVynRecord> fresh = fTable->NewRow();
    Save(*fresh, true);
    fTable->Records().Add(std::move(fresh));
    return;
  }
  fRow->Modify([&] { Save(*fRow, false); });
}

void TdlgEventEdit::Save(TVynRecord& row, bool fresh) const {
  row.SetDataN("FireTime", ToDateTime(edTime->time()));
  row.SetDataN("Message", meMessage->toPlainText());
  row.SetDataN("Urgent", Urgent->isChecked() ? "Y" : "N");
  if (fresh) row.SetDataN("Status", "A");
}

}  // namespace salvent
