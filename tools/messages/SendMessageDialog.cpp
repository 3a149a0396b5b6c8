#include "tools/messages/SendMessageDialog.h"

#include <optional>

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "engine/model/KelmaMessage.h"
#include "foundation/translation/Texts.h"
#include "platform/Exceptions.h"
#include "platform/Streams.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/TEProfile.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/transactions/framework/TransConfirmation.h"
#include "ui/transactions/packets/MultipleExecuteDialog.h"

namespace salvent {
namespace {

constexpr TText ConfirmSendMessage{"ConfirmSendMessage", "send message to %d %[firm;firms]"};
constexpr TText MessageTooLong{"MessageTooLong", "The message is too long: %d characters, while at most %d fit"};

constexpr int DefaultSplitThreshold = 256;
/// The room that a part's header "[01/02]" takes.
constexpr int PartHeaderLength = 7;
constexpr int MaxParts = 99;
constexpr int SearchDelay = 200;
const QColor LongTextColor = QColor::fromRgba(0xFF800000);

/// The firms checked for a group, kept for the whole run of the program.
std::optional<QStringList>& RememberedFirms() {
  static std::optional<QStringList> firms;
  return firms;
}

QString FullFirmNames(const TVynTable& firms, QString text) {
  if (firms.Columns().Find("FIRMNAMEFULL")) text.replace("FIRMNAME", "FIRMNAMEFULL", Qt::CaseInsensitive);
  return text;
}

bool Holds(const TVynRecord* row, const QStringList& fields, const QString& text) {
  return std::ranges::any_of(fields, [&](const QString& field) {
    const TVynColumn* column = row->Table()->Columns().Find(field.trimmed());
    return column && row->AsString(column).contains(text, Qt::CaseInsensitive);
  });
}

}  // namespace

TdlgSendMessage::TdlgSendMessage(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Send Message");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  Ok->setText("Send");
  Cancel->setText("Close");
  Firm->setChecked(true);
  lcTo->setPlaceholderText("Name or identifier...");
  lcTo->AutoDropDown = true;
  lcTo->SetSortable(true);
  edMessage->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  TextLength->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  WordWrap->setChecked(true);
  FirmFilter->setPlaceholderText("Search...");
  TTextLimit::SetForSearch(FirmFilter, 50);
  FirmList->SetOptions({tgoColLines, tgoRowLines, tgoHideFocus, tgoSearchable, tgoCheckboxes, tgoFitWidth,
                        tgoRowHilight, tgoMultiSelect, tgoDragOutHide});
  LoadFirmsButton->setToolTip("Load selected firm list from file");
  LoadFirmsButton->setIcon(Images().Icon(imgOpen));
  SaveFirmsButton->setToolTip("Save selected firm list to file");
  SaveFirmsButton->setIcon(Images().Icon(imgSave));
  for (TKelmaFileDialog* dialog : std::initializer_list<TKelmaFileDialog*>{SaveDialog, LoadDialog}) {
    dialog->DefaultExt = "txt";
    dialog->Filter = "Text files (*.txt)|*.txt";
  }
  SaveDialog->Title = "Save selected firm list";
  LoadDialog->Title = "Load selected firm list";
  SearchTimer->setSingleShot(true);
  SearchTimer->setInterval(SearchDelay);

  InstallLayout(pnFirmList,
                Column{FirmFilter, Grow(MinSize(FirmList, 40, 16)),
                       salvent::Row{SelFirmCount, lbSelFirmCount, Stretch(), LoadFirmsButton, SaveFirmsButton}},
                0);
  SetContent(salvent::Row{
      Grow(Column{Inside(Receiver, Column{salvent::Row{Firm, User, Exchange, All, GroupOfFirms, Stretch()}, lcTo}),
                  MsgText, Grow(MinSize(edMessage, 60, 12)), salvent::Row{Urgency, WordWrap, Stretch(), TextLength}}),
      pnFirmList});

  for (QRadioButton* radio : {Firm, User, Exchange, All, GroupOfFirms}) {
    On(radio, &QRadioButton::toggled, [this, radio](bool checked) {
      if (checked && ControlsInitialized()) PopulateToList(radio != GroupOfFirms);
    });
  }
  On(lcTo, &TVynLookupCombo::textChanged, [this] {
    if (!fToLocked) SearchTimer->start();
  });
  On(SearchTimer, &QTimer::timeout, &TdlgSendMessage::IncrementalFilter);
  On(lcTo, &TVynLookupCombo::OnCloseUp, [this] {
    fToSubstr.clear();
    if (fView) fView->Refresh();
  });
  On(edMessage, &QPlainTextEdit::textChanged, &TdlgSendMessage::UpdateTextLength);
  On(WordWrap, &QCheckBox::toggled,
     [this](bool wrap) { edMessage->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap); });
  On(FirmFilter, &QLineEdit::textChanged, [this] {
    fFirmSubstr = FirmFilter->text().trimmed();
    if (fView && GroupOfFirms->isChecked()) fView->Refresh();
  });
  On(FirmList, &TVynGrid::OnRowChecked, &TdlgSendMessage::UpdateSelFirmCount);
  On(FirmList, &TVynGrid::OnChecksChanged, &TdlgSendMessage::UpdateSelFirmCount);
  On(FirmList, &TVynGrid::OnRowNoChange, &TdlgSendMessage::UpdateSelFirmCount);
  On(SelFirmCount, &QCheckBox::toggled, &TdlgSendMessage::SelFirmCountClick);
  WhenClicked(SaveFirmsButton, &TdlgSendMessage::SaveFirmsButtonClick);
  WhenClicked(LoadFirmsButton, &TdlgSendMessage::LoadFirmsButtonClick);
}

QString TdlgSendMessage::ConfirmPrompt() {
  return ConfirmSendMessage();
}

void TdlgSendMessage::Reset() {
  RememberedFirms().reset();
}

void TdlgSendMessage::FormCreate() {
  TdlgBaseTE::FormCreate();
  fTextLengthDefFontColor = TextLength->palette().color(QPalette::WindowText);
  TransactionName = Transaction();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
  Manager()->LoadTable("FIRMS");
  Manager()->LoadTable("USERS");

  if (const TKelmaMessage* messages = Manager()->FindTable("BCMESSAGES")) {
    if (const TKelmaField* text = messages->Output.Find("MSGTEXT")) fMessageSplitThreshold = text->Size;
  }
  if (fMessageSplitThreshold <= PartHeaderLength) fMessageSplitThreshold = DefaultSplitThreshold;
  const bool admin = AccessManager().HasGroup("Admins") && AccessManager().MemberOf("Admins");
  const bool longMessages =
      HasShellServices() && ShellServices().GUIBehaviour().Has(ibAllowLongBCMessages) && Mode() == dmEnter && admin;
  fMaxLength = longMessages ? MaxParts * (fMessageSplitThreshold - PartHeaderLength) : fMessageSplitThreshold;

  const bool exchanges = Manager()->FindTable("EXCHANGES") != nullptr;
  Exchange->setVisible(exchanges);
  const QString privileged = AccessManager().HasGroup("BCMsgToAll") ? "BCMsgToAll" : "Admins";
  if (AccessManager().HasGroup(privileged) && AccessManager().MemberOf(privileged)) {
    if (exchanges) Manager()->LoadTable("EXCHANGES");
  } else {
    const TVynMarketTypes markets = Manager()->MarketType();
    All->setVisible(markets.Has(mktFO) || markets.Has(mktCommodity));
    Exchange->hide();
    GroupOfFirms->hide();
  }
  fOrigGroupOfFirmsCaption = GroupOfFirms->text();
  UpdateTextLength();
  UpdateSelFirmCount();
}

void TdlgSendMessage::BeforeDestruction() {
  TdlgBaseTE::BeforeDestruction();
  SearchTimer->stop();
  lcTo->SetListSource(static_cast<TVynView*>(nullptr));
  FirmList->SetView(nullptr);
  fView.reset();
}

void TdlgSendMessage::DoShow() {
  TdlgBaseTE::DoShow();
  if (!fView) PopulateToList(true);
}

void TdlgSendMessage::SettingsChanged() {
  TdlgBaseTE::SettingsChanged();
  if (ControlsInitialized()) PopulateToList(true);
}

QString TdlgSendMessage::FirmOrder(bool showName) const {
  return showName ? "FIRMNAME" : Settings().Profile().ShortFirmID ? "FIRMCODE" : "FIRMID";
}

QString TdlgSendMessage::FirmFields() const {
  const bool showName = Settings().Profile().ShowCpFirmName;
  const QString id = FirmOrder(false);
  return showName ? "FIRMNAME;" + id : id + ";FIRMNAME";
}

bool TdlgSendMessage::FirmVisible(const TVynRecord* row) const {
  const TVynColumn* type = row->Table()->Columns().Find("TYPE");
  return !type || row->GetIsNullC(type) || (row->AsInt64(type) & DefaultCpFirmTypeNotMask) == 0;
}

bool TdlgSendMessage::AcceptToSubstr(const TVynRecord* row) const {
  if (!lcTo->ListSource() || !(fToLocked || lcTo->IsDropped()) || fToSubstr.isEmpty()) return true;
  return Holds(row, lcTo->ListFields().split(QRegularExpression("[;,]")), fToSubstr);
}

bool TdlgSendMessage::AcceptGroupOfFirms(const TVynRecord* row) const {
  if (!FirmVisible(row)) return false;
  if (fFirmSubstr.isEmpty() || (FirmList->VynCheckList() && FirmList->VynCheckList()->Contains(row))) return true;
  QStringList fields;
  for (TVynGridColumn* column : FirmList->Columns().Items()) fields << column->Mapping();
  return Holds(row, fields, fFirmSubstr);
}

void TdlgSendMessage::PopulateToList(bool preserveSelectedFirms) {
  if (preserveSelectedFirms) SaveSelectedFirms();
  fToLocked = true;
  lcTo->SetKeyValue({});
  fToLocked = false;
  lcTo->SetListSource(static_cast<TVynView*>(nullptr));
  FirmList->SetView(nullptr);
  fView.reset();

  lcTo->setEnabled(!All->isChecked() && !GroupOfFirms->isChecked());
  pnFirmList->setVisible(GroupOfFirms->isChecked());

  TVynStore& store = *Store();
  const bool showName = Settings().Profile().ShowCpFirmName;
  if (GroupOfFirms->isChecked()) {
    TVynTable& firms = *store.Tables().GetTable("FIRMS");
    FirmFilter->clear();
    fView = firms.Select(FullFirmNames(firms, FirmOrder(showName)), {},
                         [this](TVynView*, TVynRecord* row, bool& accept) { accept = AcceptGroupOfFirms(row); });
    FirmList->Columns().Clear();
    TVynGridColumn* first = FirmList->Columns().Add(FullFirmNames(firms, FirmOrder(showName)));
    TVynGridColumn* second = FirmList->Columns().Add(FullFirmNames(firms, FirmOrder(!showName)));
    first->SetWidth(showName ? 200 : 140);
    second->SetWidth(showName ? 140 : 200);
  } else if (Exchange->isChecked()) {
    const QString field = showName ? "EXCHANGENAME" : "EXCHANGE";
    fView = store.Tables().GetTable("EXCHANGES")->Select(field, {}, [this](TVynView*, TVynRecord* row, bool& accept) {
      accept = !row->AsString("EXCHANGE").isEmpty() && AcceptToSubstr(row);
    });
    lcTo->SetKeyField("EXCHANGE");
    lcTo->SetListFields(field);
  } else if (Firm->isChecked()) {
    TVynTable& firms = *store.Tables().GetTable("FIRMS");
    fView = firms.Select(
        FullFirmNames(firms, FirmOrder(showName)), {},
        [this](TVynView*, TVynRecord* row, bool& accept) { accept = FirmVisible(row) && AcceptToSubstr(row); });
    lcTo->SetKeyField("FIRMID");
    lcTo->SetListFields(FullFirmNames(firms, FirmFields()));
  } else if (User->isChecked()) {
    fView = store.Tables().GetTable("USERS")->Select(
        "USERID", {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = AcceptToSubstr(row); });
    lcTo->SetKeyField("USERID");
    lcTo->SetListFields("USERID;USERNAME");
  }
  if (GroupOfFirms->isChecked() && fView) {
    FirmList->SetView(fView.get());
    FirmList->SetOption(tgoFitWidth, false);
    FirmList->SetOption(tgoFitWidth, true);
    LoadSelectedFirms();
  } else if (fView) {
    lcTo->SetListSource(fView.get());
    int length = 0;
    for (const QString& field : lcTo->ListFields().split(u';')) {
      if (const TVynColumn* column = fView->Table()->Columns().Find(field)) length = std::max(length, column->Length());
    }
    TTextLimit::Set(lcTo, length);
  }
  UpdateSelFirmCount();
}

void TdlgSendMessage::IncrementalFilter() {
  if (!lcTo->ListSource() || fToLocked || lcTo->Selecting()) return;
  fToLocked = true;
  const QString text = lcTo->text();
  fToSubstr = (lcTo->hasSelectedText() ? text.left(lcTo->selectionStart()) : text).trimmed();
  lcTo->ListSource()->Refresh();
  // The search runs a moment after the typing: by then the user may have gone on to another control or window.
  if (!fToSubstr.isEmpty() && !lcTo->IsDropped() && lcTo->hasFocus()) lcTo->DropDown();
  fToLocked = false;
}

void TdlgSendMessage::UpdateTextLength() {
  const int length = static_cast<int>(edMessage->toPlainText().length());
  const bool tooLong = length > fMessageSplitThreshold;
  const int limit = fMaxLength;
  TextLength->setText(Format("%d/%d", length, tooLong ? limit : fMessageSplitThreshold));
  SetTextColor(TextLength, tooLong ? LongTextColor : fTextLengthDefFontColor);
  // A text that comes with the parameters is kept whole, so that nothing of it is lost unseen.
  if (limit > 0 && length > limit && !Initializing()) {
    QTextCursor cursor = edMessage->textCursor();
    edMessage->setPlainText(edMessage->toPlainText().left(limit));
    cursor.setPosition(limit);
    edMessage->setTextCursor(cursor);
  }
}

int TdlgSendMessage::CheckedFirmCount() const {
  return FirmList->View() && FirmList->VynCheckList() ? FirmList->VynCheckList()->Count() : 0;
}

std::vector<TVynRecord*> TdlgSendMessage::CheckedFirms() const {
  std::vector<TVynRecord*> firms;
  for (int index = 0; index < CheckedFirmCount(); ++index) firms.push_back(FirmList->VynCheckList()->GetItem(index));
  return firms;
}

void TdlgSendMessage::UpdateSelFirmCount() {
  if (fLocked) return;
  fLocked = true;
  const int count = CheckedFirmCount();
  lbSelFirmCount->setNum(count);
  GroupOfFirms->setText(GroupOfFirms->isChecked() ? Format("%s (%d)", fOrigGroupOfFirmsCaption, count)
                                                  : fOrigGroupOfFirmsCaption);
  SelFirmCount->SetState(count == 0 ? cbUnchecked : count == FirmList->RowCount() ? cbChecked : cbGrayed);
  fLocked = false;
}

void TdlgSendMessage::SelFirmCountClick() {
  if (fLocked) return;
  fLocked = true;
  if (SelFirmCount->State() != cbGrayed) {
    const bool checked = SelFirmCount->State() == cbChecked;
    for (int row = 0; row < FirmList->RowCount(); ++row) FirmList->SetChecked(row, checked);
  }
  FirmList->update();
  fLocked = false;
  UpdateSelFirmCount();
}

void TdlgSendMessage::SaveSelectedFirms() {
  if (!FirmList->View()) return;
  QStringList& firms = RememberedFirms().emplace();
  for (const TVynRecord* row : CheckedFirms()) firms << row->AsString("FIRMID");
}

void TdlgSendMessage::LoadSelectedFirms() {
  if (!RememberedFirms() || !FirmList->View()) return;
  FirmFilter->clear();
  const bool locked = std::exchange(fLocked, true);
  FirmList->VynCheckList()->Clear();
  const TVynViewRecords& records = FirmList->View()->Records();
  for (int row = 0; row < records.Count(); ++row) {
    if (RememberedFirms()->contains(records[row]->AsString("FIRMID"))) FirmList->SetChecked(row, true);
  }
  fLocked = locked;
  FirmList->update();
  UpdateSelFirmCount();
}

void TdlgSendMessage::SaveFirmsButtonClick() {
  if (!SaveDialog->Execute()) return;
  SaveSelectedFirms();
  QStringList firms = RememberedFirms().value_or(QStringList());
  firms.sort();
  QSaveFile file(SaveDialog->FileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) throw EFCreateError(file.errorString());
  for (const QString& firm : firms) file.write(firm.toUtf8() + '\n');
  if (!file.commit()) throw EFCreateError(file.errorString());
}

void TdlgSendMessage::LoadFirmsButtonClick() {
  if (!LoadDialog->Execute()) return;
  QStringList firms;
  for (const QByteArray& line : ReadFile(LoadDialog->FileName).split('\n')) {
    if (const QString firm = QString::fromUtf8(line).trimmed(); !firm.isEmpty()) firms << firm;
  }
  RememberedFirms() = firms;
  LoadSelectedFirms();
}

void TdlgSendMessage::InitRecipient(QRadioButton* radio, const Variant& value) {
  if (radio->isChecked()) {
    PopulateToList(radio != GroupOfFirms);
  } else {
    radio->setChecked(true);
    PopulateToList(radio != GroupOfFirms);
  }
  fToLocked = true;
  lcTo->SetKeyValue(value);
  fToLocked = false;
}

void TdlgSendMessage::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  const bool packet = Mode() == dmPacket;
  const auto found = [&](const char* name, const char* packetName) {
    const TVynParam* param = params.Find(name);
    return param || !packet ? param : params.Find(packetName);
  };
  if (const TVynParam* user = found("TOUSER", "USERIDTO")) {
    const QString id = VarToStr(user->Value()).trimmed();
    if (packet || (id != Manager()->UserID() && id != "System")) InitRecipient(User, id);
  } else if (const TVynParam* firm = found("TOFIRM", "FIRMIDTO")) {
    const QString id = VarToStr(firm->Value()).trimmed();
    const TVynTable* firms = Store()->Tables().Find("FIRMS");
    const TVynRecord* row = firms ? firms->Records().Find({id}) : nullptr;
    if ((packet || id != Manager()->FirmID()) && (!row || FirmVisible(row))) InitRecipient(Firm, id);
  } else if (packet) {
    if (const TVynParam* exchange = params.Find("EXCHANGE");
        exchange && OwnVisible(Exchange) && Exchange->isEnabled()) {
      InitRecipient(Exchange, exchange->Value());
    } else if (OwnVisible(All) && All->isEnabled()) {
      InitRecipient(All, {});
    }
  } else if (const TVynParam* group = params.Find("GROUPOFFIRMS"); group && OwnVisible(GroupOfFirms)) {
    QStringList firms;
    for (const TVynValue& item : group->Items()) firms << VarToStr(item.Value);
    RememberedFirms() = firms;
    GroupOfFirms->setEnabled(true);
    InitRecipient(GroupOfFirms, {});
  }
  if (const TVynParam* message = params.Find("MESSAGE")) edMessage->setPlainText(VarToStr(message->Value()));
  if (packet) {
    Urgency->setChecked(VarToStr(params.Get("URGENCY")) == "U");
    if (params.Count() > 0) GroupOfFirms->setEnabled(false);
  }
}

void TdlgSendMessage::SetupFocus() {
  TdlgBaseTE::SetupFocus();
  if (!VarToStr(Recipient()).isEmpty()) edMessage->setFocus();
}

bool TdlgSendMessage::InputAccepted() const {
  if (!TdlgBaseTE::InputAccepted() || edMessage->toPlainText().isEmpty()) return false;
  if (All->isChecked()) return true;
  if (GroupOfFirms->isChecked()) return CheckedFirmCount() > 0;
  return !VarToStr(Recipient()).isEmpty();
}

Variant TdlgSendMessage::Recipient() const {
  const Variant key = lcTo->KeyValue();
  return key.IsNull() || VarToStr(key).isEmpty() ? Variant(TTextLimit::Value(VarToStr(lcTo->Value()))) : key;
}

void TdlgSendMessage::GatherParams(TVynParams& params) {
  TdlgBaseTE::GatherParams(params);
  if (Exchange->isChecked()) params.Put("EXCHANGE", Recipient());
  if (GroupOfFirms->isChecked() && CheckedFirmCount() == 1) {
    params.Put("FIRMIDTO", CheckedFirms().front()->GetDataN("FIRMID"));
  }
  if (Firm->isChecked()) params.Put("FIRMIDTO", Recipient());
  if (User->isChecked()) params.Put("USERIDTO", Recipient());
  params.Put("MESSAGE", edMessage->toPlainText());
  if (Urgency->isChecked()) params.Put("URGENCY", "U");
}

QStringList TdlgSendMessage::SplitMessage(const QString& text, int threshold) {
  if (text.length() <= threshold) return {text};
  const int partLength = threshold - PartHeaderLength;
  const int count = static_cast<int>((text.length() + partLength - 1) / partLength);
  QStringList parts;
  for (int index = 0; index < count; ++index) {
    QString part = text.mid(static_cast<qsizetype>(index) * partLength, partLength);
    if (index < count - 1 && part.endsWith(u' ')) part.back() = QChar(0x00A0);
    parts << Format("[%2.2d/%2.2d]%s", index + 1, count, part);
  }
  return parts;
}

bool TdlgSendMessage::SplitMessageIfNeeded(QStringList& texts) {
  texts = SplitMessage(edMessage->toPlainText(), fMessageSplitThreshold);
  TTEProfile& profile = Settings().Profile();
  if (texts.size() == 1 || !profile.ConfirmLongMessages) return true;
  bool dontAsk = false;
  const bool yes = ConfirmTransactionEx(this, LongMessageConfirmation, Transaction(), {}, {cfForce, cfConfirm},
                                        {.dontShow = &dontAsk}) == mrYes;
  if (yes && dontAsk) profile.ConfirmLongMessages = false;
  return yes;
}

void TdlgSendMessage::OkClick() {
  const int length = static_cast<int>(edMessage->toPlainText().length());
  if (Mode() == dmPacket && length > fMessageSplitThreshold) {
    MessageDlg(this, MessageTooLong(length, fMessageSplitThreshold), mtWarning, {mrClose});
    return;
  }
  QStringList texts;
  if (!SplitMessageIfNeeded(texts)) return;
  const int group = GroupOfFirms->isChecked() ? CheckedFirmCount() : 0;
  if (group < 2 && texts.size() == 1) return TdlgBaseTE::OkClick();

  TVynParams params;
  GatherParams(params);
  if (group > 0) params.Put("FIRMIDTO", "%FIRMID");
  const std::vector<TVynRecord*> firms = CheckedFirms();

  if (Mode() == dmPacket) {
    for (TVynRecord* firm : firms) {
      TVynParams row = params;
      row.Put("FIRMIDTO", firm->GetDataN("FIRMID"));
      MakeRecord(row);
    }
    SetModalResult(mrOk);
    return;
  }

  const auto sender = CreateOwned<TdlgMultipleExecute>(this, *Manager());
  if (texts.size() == 1) {
    for (TVynRecord* firm : firms) sender->Add(params, nullptr, firm);
  } else {
    const std::vector<TVynRecord*> targets = firms.empty() ? std::vector<TVynRecord*>{nullptr} : firms;
    for (TVynRecord* firm : targets) {
      for (const QString& part : texts) {
        params.Put("MESSAGE", part);
        sender->Add(params, nullptr, firm);
      }
    }
  }
  if (group >= 2 && !ConfirmTransaction(this, ConfirmSendMessage.Plural(group), Transaction(), {}, {})) return;
  sender->Execute(Transaction(), true);
}

void TdlgSendMessage::MakeRecord(const TVynParams& params) {
  TVynTable& table = *Store()->Tables().GetTable(PacketTable());
  std::unique_ptr<TVynRecord> row = table.NewRow();
  for (TVynColumn* column : table.Columns()) {
    if (const TVynParam* param = params.Find(column->Name())) {
      row->SetDataC(column, param->Value());
    } else if (!column->IsReference()) {
      row->SetNullC(column);
    }
  }
  table.Records().Add(std::move(row));
}

bool TdlgSendMessage::KeyDown(const TKeyStroke& stroke) {
  if (stroke.Is(Qt::Key_Escape) && edMessage->hasFocus()) {
    CancelClick();
    return true;
  }
  return TdlgBaseTE::KeyDown(stroke);
}

}  // namespace salvent
