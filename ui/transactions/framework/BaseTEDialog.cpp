#include "ui/transactions/framework/BaseTEDialog.h"

#include <algorithm>

#include "engine/UlmarManager.h"
#include "engine/jobs/MessageJobs.h"
#include "engine/model/KelmaIface.h"
#include "engine/session/TransactionResult.h"
#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "settings/storage/NamedStorages.h"
#include "settings/valuesets/ExternalValueSet.h"
#include "settings/valuesets/ValueSets.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/InputNote.h"
#include "ui/transactions/frames/TransElemBuySellFrame.h"
#include "ui/transactions/framework/TransConfirmation.h"
#include "ui/transactions/framework/ValueSetEditors.h"
#include "ui/transactions/validation/LotSizeHistory.h"

namespace salvent {
namespace {

constexpr TText CpEditHintCpNotWd{"CpEditHintCpNotWd", "WARNING! Counterparty order is not withdrawn!"};
constexpr TText CpEditHintCpWd{"CpEditHintCpWd", "WARNING! Counterparty order is already withdrawn!"};
constexpr TText CpEditHintWd{"CpEditHintWd", "Counterparty order is withdrawn"};
constexpr TText NoOrderSecsMain{"NoOrderSecsMain", "There are no boards suitable for this operation"};
constexpr TText NoOrderSecsText{"NoOrderSecsText",
                                "Perhaps, the corresponding board is not selected on logon, or excluded from value "
                                "set, or you don't have permissions on it."};

constexpr TText ValueNotSent{"ValueNotSent", "The transaction was not sent: change %s"};
constexpr TText ValueDigitsLimit{"ValueDigitsLimit", "%s takes at most %d digits"};
constexpr TText ValueWholeDigitsLimit{"ValueWholeDigitsLimit", "%s takes at most %d digits before the decimal point"};

/// The decimals of a number's own, without its trailing zeros; none for a floating one, which has no decimals to lose.
int OwnDecimals(const Variant& value) {
  if (value.Type() != varCurrency && !VarIsFixed(value) && !IsIntegerType(value.Type())) return 0;
  return FixedCompact(value.ToFixed()).Scale;
}

/// The decimals that the field holds of a number; -1 for a field that holds no number.
int HeldDecimals(const TKelmaField& field, const TKelmaMessage& transaction, const TVynParams* params) {
  switch (field.Type) {
    case ftInteger: return 0;
    case ftFixed: return field.Decimals;
    case ftFloat: return transaction.GetDecimalsForParams(params);
    default: return -1;
  }
}

/// The box of the dialog that holds the value, as the user can change it; null when none does.
QWidget* BoxHolding(const QWidget* dialog, const Variant& value) {
  const QString text = Trim(VarToStr(value));
  for (QWidget* box : dialog->findChildren<QWidget*>()) {
    if (!box->isEnabled() || !box->isVisibleTo(dialog)) continue;
    if (auto* number = qobject_cast<TKelmaNumberEdit*>(box)) {
      if (!number->isReadOnly() && IsNumericType(value.Type()) && number->Valid() &&
          number->AsFixed() == value.ToFixed()) {
        return box;
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(box); edit && !edit->isReadOnly() && Trim(edit->text()) == text) {
      return box;
    }
  }
  return nullptr;
}

bool IsDealActive(const TVynStore& store, const Variant& dealNo) {
  const TVynTable* deals = store.Tables().Find("NEGDEALS");
  const TVynRecord* deal = deals ? deals->Records().Find({dealNo}) : nullptr;
  return deal && QStringView(u"EOQT").contains(deal->AsChar("STATUS"));
}

TPriceInput PriceInputOf(const TfrmBaseTransaction* frame) {
  const auto* element = qobject_cast<const TfrmBaseTransElem*>(frame);
  return element ? element->PriceInput() : TPriceInput();
}

}  // namespace

TdlgBaseTE::TdlgBaseTE(const TTransDialogArgs& args)
    : TdlgBaseTransaction(args), fManager(args.manager), fValueSets(args.valueSets) {
  IterationOrder = ioTabOrder;
}

TTransDialogOptions TdlgBaseTE::GetDialogOptions() {
  const TTEProfile& profile = Settings().Profile();
  TTransDialogOptions options;
  options.Set(tdoMultipleDialogs, profile.MultipleOrderDialog);
  options.Set(tdoBlendInactive, profile.BlendInactiveOrders);
  options.Set(tdoAsyncTransactions, profile.AsyncTransactions);
  options.Set(tdoConfirmTransactions, profile.ConfirmTransactions);
  return options;
}

int TdlgBaseTE::GetBlendingValue() {
  return Settings().Profile().BlendingValue;
}

bool TdlgBaseTE::ValueSetsUsed() {
  return Settings().Profile().UseValueSets;
}

void TdlgBaseTE::NoSuitableBoardsError() {
  MessageDlg(NoOrderSecsMain(), mtInformation, {mrClose}, {.contentText = NoOrderSecsText()});
}

TKelmaIface* TdlgBaseTE::Market() const {
  return fManager->Market();
}

bool TdlgBaseTE::IsConnected() const {
  return fManager->State() == kcsConnected;
}

bool TdlgBaseTE::HasTransactionField(const QString& name) const {
  const TKelmaMessage* transaction = fManager->FindTransaction(TransactionName);
  return transaction && transaction->Input.Find(name);
}

void TdlgBaseTE::FitToField(TKelmaNumberEdit* edit, const QString& transName, const QString& name) const {
  const TKelmaMessage* transaction = fManager->FindTransaction(transName);
  const TKelmaField* field = transaction ? transaction->Input.Find(name) : nullptr;
  if (!field || (field->Type != ftFixed && field->Type != ftInteger)) return;
  // The field holds the digits and a minus in its size, with its own decimals among them. The "+" of a box that shows
  // the sign of every number goes no further than the box, so the box makes room for it beside the field's digits.
  const int whole = field->Size - (field->Type == ftFixed ? field->Decimals : 0);
  const TNumberEditOptions options = edit->Options();
  const bool plus = options.Has(neoSignRequired);
  edit->SetMaxLength(std::clamp(whole + edit->Precision() + (plus ? 1 : 0), 1, edit->MaxLength()));
  // That room would let a negative number have one whole digit more than the field holds beside its minus.
  const int negativeDigits = edit->MaxLength() - 1 - edit->Precision();
  if (plus && options.Has(neoNegativeAllowed) && !edit->Least() && negativeDigits > whole - 1) {
    const int digits = std::max(whole - 1, 0) + edit->Precision();
    std::int64_t nines = 0;
    for (int i = 0; i < digits; ++i) nines = nines * 10 + 9;
    edit->SetLeast(TNumberEditValue{-nines, edit->Precision()});
  }
}

TVynMarketType TdlgBaseTE::GetMarketType() const {
  return SupportedMarketTypes.Count() < 2 ? mktAnything : TdlgBaseTransaction::GetMarketType();
}

QString TdlgBaseTE::WithMarketName(const QString& name) const {
  return GetMarketType() == mktAnything ? name : name + u':' + NameOfMarket(GetMarketType());
}

QString TdlgBaseTE::InstanceName() const {
  return WithMarketName(ClassName());
}

QString TdlgBaseTE::StorageName() const {
  const QString name = ClassName();
  return WithMarketName(name.endsWith(u'A') ? name.chopped(1) : name);
}

QString TdlgBaseTE::WindowMenuCaption() const {
  QString caption = TdlgBaseTransaction::WindowMenuCaption();
  for (const TfrmBaseTransaction* frame : Frames()) {
    const auto* element = qobject_cast<const TfrmBaseTransElem*>(frame);
    const QStringList texts = element ? element->WindowMenuTexts() : QStringList();
    for (const QString& text : texts) {
      if (!text.trimmed().isEmpty()) caption += " - " + text.trimmed();
    }
    if (!texts.isEmpty()) break;
  }
  return caption;
}

void TdlgBaseTE::NotifyElements(TFrameCode code, const std::function<void(TfrmBaseTransElem&)>& notify) const {
  NotifyFrames(code, [&](TfrmBaseTransaction& frame) {
    if (auto* element = qobject_cast<TfrmBaseTransElem*>(&frame)) notify(*element);
  });
}

TVynRecord* TdlgBaseTE::CurrentBoardRow() const {
  return fBoards ? fBoards->Records().Find({fCurrentBoard}) : nullptr;
}

TVynRecord* TdlgBaseTE::CurrentSecRow() const {
  return fSecurities ? fSecurities->Records().Find({fCurrentSecBoard, fCurrentSec}) : nullptr;
}

QString TdlgBaseTE::EffectiveBoard() const {
  const TVynRecord* row = EffectiveSecRow();
  return row ? row->AsString("SECBOARD") : QString();
}

QString TdlgBaseTE::EffectiveSec() const {
  const TVynRecord* row = EffectiveSecRow();
  return row ? row->AsString("SECCODE") : QString();
}

void TdlgBaseTE::BoardChanged(TVynRecord* boardRow) {
  if (boardRow ? boardRow == CurrentBoardRow() : fCurrentBoard.isEmpty()) return;
  fBoards = boardRow ? boardRow->Table() : nullptr;
  fCurrentBoard = boardRow ? boardRow->AsString("BOARDID") : QString();
  fCurrentOrderMethods = boardRow ? Market()->GetBoardOrderMethods(fCurrentBoard) : 0;
  NotifyElements(TFrameCode::BoardChanged, [&](auto& frame) { frame.BoardChanged(boardRow); });
}

void TdlgBaseTE::SecurityChanged(TVynRecord* secRow) {
  if (secRow ? secRow == CurrentSecRow() : fCurrentSec.isEmpty()) return;
  fSecurities = secRow ? secRow->Table() : nullptr;
  fCurrentSecBoard = secRow ? secRow->AsString("SECBOARD") : QString();
  fCurrentSec = secRow ? secRow->AsString("SECCODE") : QString();
  NotifyElements(TFrameCode::SecurityChanged,
                 [&](auto& frame) { frame.SecurityChanged(secRow, fCurrentOrderMethods); });
}

void TdlgBaseTE::SecurityModified() {
  NotifyElements(TFrameCode::SecurityModified, &TfrmBaseTransElem::SecurityModified);
}

void TdlgBaseTE::AnnounceBuySell(QChar direction) {
  fBuySell = direction;
  NotifyElements(TFrameCode::BuySellChanged, [&](auto& frame) { frame.BuySellChanged(direction); });
}

void TdlgBaseTE::ValueSetsChanged(bool used, TValueSetTypes types) {
  NotifyElements(TFrameCode::ValueSetChanged, [&](auto& frame) { frame.ValueSetChanged(used, types); });
}

bool TdlgBaseTE::FilterSecsByBoards(const TVynRecord* row) const {
  return row->AsString("SECBOARD") == fCurrentBoard;
}

bool TdlgBaseTE::MayEditValueSets() const {
  return ValueSetEditors && ValueSetsUsed() && !Settings().Datasets().ReadOnly();
}

void TdlgBaseTE::EditValueSet(TValueSet* valueSet) {
  if (!MayEditValueSets() || !valueSet || fCurrentBoard.isEmpty()) return;
  if (dynamic_cast<TExternalValueSet*>(valueSet)) return EditValueSets(valueSet);

  TBoardValues values;
  values.boards = {fCurrentBoard};
  if (const TValueList* list = valueSet->Values().GetList(fCurrentBoard)) {
    values.list = std::make_unique<TValueList>();
    values.list->Assign(*list);
    values.allowEmptyPrompt = list->Empty();
  }
  values.defaultValue = valueSet->Defaults().GetDefault(fCurrentBoard);

  TVynAcceptRecordEvent onBoard;
  if (valueSet->BoardDependent()) {
    onBoard = [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && FilterSecsByBoards(row); };
  }
  const TValueSetInfo& info = valueSet->Info();
  TVynTable* table = Store()->Tables().GetTable(info.table);
  TVynViewPtr offered = table->Select(info.displayFields.join(u','), info.filter, onBoard);
  TValueSets* valueSets = fValueSets;
  const QString board = fCurrentBoard;
  const TValueSetType type = valueSet->Id();
  if (!ValueSetEditors->EditList(this, *valueSets, *valueSet, std::move(offered), values)) return;
  // A session that ended meanwhile has taken the sets with it.
  valueSet = valueSets->GetSet(type);
  if (!valueSet) return;

  valueSet->Values().SetList(board, values.list.get());
  valueSet->Defaults().SetDefault(board, values.defaultValue);
  valueSet->CheckDefault(board);
  if (valueSets->Modified()) valueSets->Changed();
}

void TdlgBaseTE::EditValueSets(const TValueSet* valueSet) {
  if (!MayEditValueSets()) return;
  TVynParams params;
  if (!fCurrentBoard.isEmpty()) params.Put("BOARDID", fCurrentBoard);
  if (valueSet) params.Put("VALUESET", valueSet->IdAsText());
  ValueSetEditors->EditSets(this, *fValueSets, *fManager, *Store(), params);
}

bool TdlgBaseTE::KeyDown(const TKeyStroke& stroke) {
  const bool enter = stroke.Is(Qt::Key_Return) && !FindRefusedBox(this);
  if (!Executing() && (IsShortCut(stroke) || (enter && DispatchEnter()))) return true;
  return TdlgBaseTransaction::KeyDown(stroke);
}

bool TdlgBaseTE::IsShortCut(const TKeyStroke& stroke) {
  const TTEProfile& profile = Settings().Profile();
  if (profile.GrayPlusAddsPrice && !stroke.modifiers && (stroke.character == u'+' || stroke.character == u'-')) {
    TKelmaNumberEdit* edit = PriceEdit();
    if (edit) edit->HandleSpin({}, stroke.character == u'+' ? 1 : -1);
    return edit != nullptr;
  }
  if (profile.SpaceTogglesBuySell && stroke.character == u' ' && HasBuySell()) {
    if (CanToggleBuySell()) ToggleBuySell();
    return true;
  }
  return false;
}

TKelmaNumberEdit* TdlgBaseTE::PriceEdit() const {
  const auto enabledEdit = [this](const QWidget* start, TPriceInput::TKind kind) -> TKelmaNumberEdit* {
    const auto* frame = FindFrameWhere(start, [&](auto& candidate) { return PriceInputOf(&candidate).kind == kind; });
    TKelmaNumberEdit* edit = PriceInputOf(frame).edit;
    return edit && edit->isEnabled() ? edit : nullptr;
  };
  using enum TPriceInput::TKind;
  if (TKelmaNumberEdit* nearest = enabledEdit(focusWidget(), Price)) return nearest;
  for (const auto kind : {Price, Yield, Condition}) {
    if (TKelmaNumberEdit* edit = enabledEdit(nullptr, kind)) return edit;
  }
  return nullptr;
}

bool TdlgBaseTE::DispatchEnter() {
  for (QWidget* control = focusWidget(); control; control = control->parentWidget()) {
    if (auto* frame = qobject_cast<TfrmBaseTransElem*>(control)) return frame->EnterPressed(focusWidget());
  }
  return false;
}

bool TdlgBaseTE::HasBuySell() const {
  return FindFrame<TfrmTransElemBuySell>() != nullptr;
}

bool TdlgBaseTE::CanToggleBuySell() const {
  const auto* frame = FindFrame<TfrmTransElemBuySell>();
  return frame && frame->CanToggle();
}

void TdlgBaseTE::ToggleBuySell() {
  if (auto* frame = FindFrame<TfrmTransElemBuySell>()) frame->Toggle();
}

bool TdlgBaseTE::CanClose() const {
  return TdlgBaseTransaction::CanClose() || !IsConnected();
}

Variant TdlgBaseTE::GetOrderNumber(const TVynParams& params) const {
  for (const char* name : {"ORDERNO", "QUOTENO", "DEALNO", "TRADENO", "REPORTNO", "CPREPORTNO"}) {
    if (Variant number = params.Get(name); VarAssigned(number)) return number;
  }
  return Null;
}

QString TdlgBaseTE::PrepareAmend(TVynParams& params) {
  params.Put("ORDERNO", OrdinalNumber());
  return "AMEND_ORDER";
}

QString TdlgBaseTE::PrepareCpEdit(TVynParams& params) {
  params.Put("DEALNO", OriginalParams() ? OriginalParams()->Get("DEALNO") : Null);
  if (!HasShellServices() || !ShellServices().IsAdministrator()) params.Put("SENTRECV", "R").SetVisible(false);
  return "WD_NEGDEAL";
}

bool TdlgBaseTE::ValidateParams(TVynParams& params) {
  return TdlgBaseTransaction::ValidateParams(params) && LotSizeHistory().CheckLotSize(this, params);
}

bool TdlgBaseTE::Validate(TVynParams& params) {
  if (!TdlgBaseTransaction::Validate(params)) return false;
  return Mode() == dmPacket ||
         fManager->ValidateTransaction(this, TransactionName, params, tvmInteractive, false) == mrYes;
}

bool TdlgBaseTE::ValidateParameter(const QString& name, TFixed value, const TVynParams& params) {
  const TVynTable* table = Store()->Tables().Find("SYS_VALIDATION");
  TVynRecord* criteria = table ? table->Records().Find({fCurrentBoard, fCurrentSec, name}) : nullptr;
  const QChar direction = fBuySell.isNull() ? First(params.Get("BUYSELL")) : fBuySell;
  return fManager->ValidateParameter(this, TransactionName, name, value, direction, criteria, CurrentSecRow(), false,
                                     &params) == mrYes;
}

bool TdlgBaseTE::DoConfirmTransaction(const QString& prompt, const QString& transName, const TVynParams& params,
                                      TConfirmFlags flags) {
  return ConfirmTransaction(this, prompt, transName, params, flags);
}

void TdlgBaseTE::DoExecute(const QString& transName, const TVynParams& params, bool multi) {
  const auto done = [this, multi](TKelmaJob& job) {
    if (!IsDestroying()) multi ? OnMultiDone(job) : OnTransactionExecuted(job);
  };
  fManager->Execute(transName, params, {this, done}, 0, multi ? TKelmaJobFlags() : kjfEmergentRefresh);
}

void TdlgBaseTE::OnTransactionExecuted(TKelmaJob& job) {
  // One that may have run closes as if it had, lest it be sent twice; the terminal tells later what became of it.
  const bool unknown = OutcomeUnknown(job);
  const QPointer<TdlgBaseTE> alive = this;
  if (unknown) ShowResult(job);
  if (!alive || IsDestroying()) return;
  ExecuteDone(job.Success || unknown);
  const bool reportsSuccess = ShowSuccess && !DialogClass().GetDialogOptions().Has(tdoAsyncTransactions);
  if (!unknown && (job.Success ? reportsSuccess : IsConnected())) ShowResult(job);
}

void TdlgBaseTE::OnMultiDone(TKelmaJob& job) {
  const TVynParams& params = *job.As<TKelmaExecuteJob>().Params();
  if (Mode() == dmCpEdit) {
    const TText& failure = IsDealActive(*Store(), params.Get("DEALNO")) ? CpEditHintCpNotWd : CpEditHintCpWd;
    ShowHint(job.Success ? CpEditHintWd() : failure());
    SetMode(dmEdit);
  }
  if (!job.Success) {
    // The rest wait until the user knows what became of this one.
    if (!params.Find("$GoOnIfError") || OutcomeUnknown(job)) return OnTransactionExecuted(job);
    const QPointer<TdlgBaseTE> alive = this;
    if (!params.Find("$SilentError") && IsConnected()) ShowResult(job);
    if (!alive || IsDestroying()) return;
  }
  ExecuteNext();
}

void TdlgBaseTE::ShowResult(TKelmaJob& job) {
  raise();
  if (!ShowRefusedValue(job)) ShowTransactionResult(this, job, {});
}

bool TdlgBaseTE::ShowRefusedValue(const TKelmaJob& job) {
  const auto* execute = dynamic_cast<const TKelmaExecuteJob*>(&job);
  if (job.ErrorCode != QEL_CANCELLED || !execute || !execute->KelmaMsg) return false;
  const TVynParams* params = execute->Params();
  const auto [field, value] = execute->KelmaMsg->RefusedField(params);
  if (!field) return false;
  // The user is told in the words of the box they typed in, and then the engine's own words, which the report and the
  // log keep too.
  const QPointer<QWidget> box = BoxHolding(this, value);
  const QString name = box && !FieldName(box).isEmpty() ? FieldName(box) : field->DisplayName();
  const int decimals = HeldDecimals(*field, *execute->KelmaMsg, params);
  // A price of a security that the parameters don't name is no value to change.
  if (field->Type == ftFloat && decimals < 0) return false;
  QString change;
  if (decimals < 0) {
    change = LengthNote(name, field->Size);
  } else if (OwnDecimals(value) > decimals) {
    change = DecimalsNote(name, decimals);
  } else {
    // A number too long for its field has too many whole digits: those that the field holds, less its sign's place.
    const int whole = field->Size - decimals - (value.ToFixed() < TFixed() ? 1 : 0);
    change = decimals == 0 ? ValueDigitsLimit(name, whole) : ValueWholeDigitsLimit(name, whole);
  }
  UserPrompts().Show({.kind = mtError,
                      .message = ValueNotSent(name),
                      .content = change + "\n\n" + job.ErrorMsg,
                      .report = job.ErrorDetails(),
                      .activeButton = mrClose,
                      .parent = this});
  if (box && !IsDestroying() && CanFocus(box)) box->setFocus();
  return true;
}

}  // namespace salvent
