#include "ui/transactions/framework/BaseTransDialog.h"

#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScopedValueRollback>

#include "foundation/translation/Texts.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/layout/ReadingOrder.h"

namespace salvent {
namespace {

constexpr TText StockEditHint{"EditHint", "Your order is withdrawn. Click \"Restore\" to restore it"};
constexpr TText CpEditHintActive{"CpEditHintActive", "Counterparty order is still active"};
constexpr TText ToPacketButton{"ToPacketButton", "To packet"};
constexpr TText EditCaption{"EditCaption", "Change %s # %s"};
constexpr TText AcceptCaption{"AcceptCaption", "Accept %s # %s"};
constexpr TText AmendCaption{"AmendCaption", "Amend %s # %s"};

const TTransactionDialogClass& RequireClass(const TTransDialogArgs& args) {
  if (!args.dialogClass) throw EInvalidOperation("A transaction dialog must be opened through its class");
  return *args.dialogClass;
}

/// "Enter Order" gives "Change Order # 12", or without a number "Change Order".
QString OrderCaption(const TText& pattern, const QString& caption, const Variant& number) {
  const QString trimmed = caption.trimmed();
  const QString text = pattern(trimmed.mid(trimmed.indexOf(u' ') + 1).trimmed(), VarToStr(number));
  if (!number.IsNull()) return text;
  return text.section(text.contains(u'#') ? u'#' : u'№', 0, 0).trimmed();
}

void CollectDeclared(const TComponentOwner& owner, std::vector<TfrmBaseTransaction*>& frames) {
  for (QObject* component : owner.Components()) {
    if (auto* frame = qobject_cast<TfrmBaseTransaction*>(component)) frames.push_back(frame);
    if (const auto* nested = qobject_cast<TFrame*>(component)) CollectDeclared(*nested, frames);
  }
}

void CollectLaidOut(const QWidget* container, std::vector<TfrmBaseTransaction*>& frames) {
  for (QWidget* control : ChildControls(container)) {
    if (auto* frame = qobject_cast<TfrmBaseTransaction*>(control)) frames.push_back(frame);
    if (!control->children().isEmpty()) CollectLaidOut(control, frames);
  }
}

}  // namespace

TdlgBaseTransaction::TdlgBaseTransaction(const TTransDialogArgs& args)
    : TdlgBase(args.owner), fClass(RequireClass(args)), fStore(args.store), fMode(args.mode), fMarketType(args.market) {
  TransactionName = fClass.DefaultTransName();
  SetDefaultButton(Ok);
  SetCancelButton(Cancel);
  Ok->installEventFilter(this);
  WhenClicked(Ok, &TdlgBaseTransaction::AcceptInput);
  WhenClicked(Cancel, &TdlgBaseTransaction::CancelClick);
}

void TdlgBaseTransaction::SetContent(const TLayoutItem& content) {
  SetLayout(MinWidth(Column{content, Buttons{Ok, Cancel}}, MinWidthInDigits));
}

ITransactionDialogHost* TdlgBaseTransaction::Host() const {
  return dynamic_cast<ITransactionDialogHost*>(Owner());
}

void TdlgBaseTransaction::AfterConstruction() {
  if (auto* host = Host()) host->DialogConstructed(*this);
  TdlgBase::AfterConstruction();
}

void TdlgBaseTransaction::FormCreate() {
  TdlgBase::FormCreate();
  if (fMode == dmEdit) {
    fOrderWithdrawn = true;
    ShowHint(EditHint.isEmpty() ? StockEditHint() : EditHint);
  }
  if (fMode == dmCpEdit) ShowHint(CpEditHintActive());
  if (fMode == dmPacket) Ok->setText(ToPacketButton());
  if (auto* host = Host()) host->DialogCreated(*this);
  NotifyFrames(TFrameCode::InitializeControls, &TfrmBaseTransaction::InitializeControls);
  fFormCreated = true;
}

void TdlgBaseTransaction::BeforeDestruction() {
  TdlgBase::BeforeDestruction();
  NumberOnClosing();
  // What a frame lets go of must not be announced to those that are finalised already.
  fFormCreated = false;
  NotifyFrames(TFrameCode::FinalizeControls, [](auto& frame) { Guarded([&] { frame.FinalizeControls(); }); });
}

void TdlgBaseTransaction::ShowHint(const QString& text) {
  if (!HintControl) return;
  HintControl->setText(text);
  HintControl->show();
}

std::vector<TfrmBaseTransaction*> TdlgBaseTransaction::Frames() const {
  std::vector<TfrmBaseTransaction*> frames;
  IterationOrder == ioCreate ? CollectDeclared(*this, frames) : CollectLaidOut(this, frames);
  return frames;
}

bool TdlgBaseTransaction::IterateFrames(TFrameCode code, const std::function<bool(TfrmBaseTransaction&)>& visit) const {
  if (!fFormCreated && code != TFrameCode::InitializeControls && code != TFrameCode::FinalizeControls) return false;
  const auto frames = Frames();
  const std::vector<QPointer<TfrmBaseTransaction>> watched(frames.begin(), frames.end());
  return std::ranges::all_of(
      watched, [&](TfrmBaseTransaction* frame) { return !frame || !ShouldIterate(*frame, code) || visit(*frame); });
}

void TdlgBaseTransaction::NotifyFrames(TFrameCode code, const std::function<void(TfrmBaseTransaction&)>& notify) const {
  IterateFrames(code, [&](TfrmBaseTransaction& frame) {
    notify(frame);
    return true;
  });
}

TfrmBaseTransaction* TdlgBaseTransaction::FindFrameWhere(
    const QWidget* start, const std::function<bool(TfrmBaseTransaction&)>& matches) const {
  auto frames = Frames();
  std::erase_if(frames, [&](TfrmBaseTransaction* frame) { return !matches(*frame); });
  for (const QWidget* level = start; level; level = level->parentWidget()) {
    const auto found = std::ranges::find(frames, level, &QWidget::parentWidget);
    if (found != frames.end()) return *found;
  }
  return frames.empty() ? nullptr : frames.front();
}

void TdlgBaseTransaction::DiscardFrame(TfrmBaseTransaction* frame) {
  if (frame && fFormCreated) frame->FinalizeControls();
  Free(frame);
}

void TdlgBaseTransaction::RestoreParams(TVynParams params) {
  if (Executing()) return;
  BeforeDisplayParams();
  {
    const QScopedValueRollback initializing(fInitializing, true);
    DisplayParams(params);
  }
  AfterDisplayParams();
  SetupFocus();
}

void TdlgBaseTransaction::RepeatParams(TVynParams params) {
  const QScopedValueRollback repeating(fRepeating, true);
  RestoreParams(std::move(params));
}

void TdlgBaseTransaction::BeforeDisplayParams() {
  NotifyFrames(TFrameCode::BeforeDisplayParams, &TfrmBaseTransaction::BeforeDisplayParams);
}

void TdlgBaseTransaction::DisplayParams(TVynParams& params) {
  if (auto* host = Host()) host->DisplayParams(*this, params);
  if (fOrdinalNumber.IsEmpty()) TakeOrder(params);
  NotifyFrames(TFrameCode::DisplayParams, [&](auto& frame) { frame.DisplayParams(params); });
}

void TdlgBaseTransaction::TakeOrder(const TVynParams& params) {
  fOrdinalNumber = GetOrderNumber(params);
  if (IsEntering()) return;
  const TText& pattern = fMode == dmAccept ? AcceptCaption : fMode == dmAmend ? AmendCaption : EditCaption;
  SetCaption(OrderCaption(pattern, Caption(), fOrdinalNumber));
  if (fMode != dmAccept) SetCopyOfParams(params);
}

void TdlgBaseTransaction::AfterDisplayParams() {
  NotifyFrames(TFrameCode::AfterDisplayParams, &TfrmBaseTransaction::AfterDisplayParams);
  if (auto* host = Host()) host->AfterDisplayParams(*this);
}

void TdlgBaseTransaction::SetupFocus() {
  NotifyFrames(TFrameCode::SetupFocus, &TfrmBaseTransaction::SetupFocus);
  if (!focusWidget() && !isVisible()) SelectNext(this, Cancel);
}

void TdlgBaseTransaction::GatherParams(TVynParams& params) {
  NotifyFrames(TFrameCode::GatherParams, [&](auto& frame) { frame.GatherParams(params); });
  if (auto* host = Host()) host->GatherParams(*this, params);
}

bool TdlgBaseTransaction::InputAccepted() const {
  return !Executing() && !FindRefusedBox(this) &&
         IterateFrames(TFrameCode::InputAccepted, &TfrmBaseTransaction::InputAccepted);
}

bool TdlgBaseTransaction::Validate(TVynParams& params) {
  return IterateFrames(TFrameCode::Validate, [&](auto& frame) { return frame.Validate(params); });
}

bool TdlgBaseTransaction::CanShow() {
  return IterateFrames(TFrameCode::CanShow, &TfrmBaseTransaction::CanShow);
}

void TdlgBaseTransaction::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  if (frame) NotifyFrames(TFrameCode::FrameChanged, [&](auto& other) { other.FrameChanged(frame, sender); });
}

void TdlgBaseTransaction::SettingsChanged() {
  NotifyFrames(TFrameCode::SettingsChanged, &TfrmBaseTransaction::SettingsChanged);
}

TModalResult TdlgBaseTransaction::ShowModal() {
  if (ModalResult() == mrNone && fShowCount++ == 0 && !CanShow()) SetModalResult(mrCancel);
  if (const TModalResult result = ModalResult(); result != mrNone) {
    Close();
    return result;
  }
  UpdateActions();
  if (fClass.ModalStateRequired(fMode)) return TdlgBase::ShowModal();
  if (!isVisible()) NumberOnOpening();
  Show();
  return mrNonModal;
}

void TdlgBaseTransaction::SetModalResult(TModalResult result) {
  TdlgBase::SetModalResult(result);
  if (result != mrNone) Ok->setEnabled(false);
}

void TdlgBaseTransaction::UpdateActions() {
  TdlgBase::UpdateActions();
  const bool finished = ModalResult() != mrNone;
  Ok->setEnabled(!finished && InputAccepted());
  if (finished && !IsModal() && !TopModalForm() && CanClose()) CallLater(this, [this] { Close(); });
}

void TdlgBaseTransaction::CancelClick() {
  if (!Executing()) SetModalResult(mrCancel);
}

void TdlgBaseTransaction::DoClose(TCloseAction& action) {
  if (ModalResult() == mrNone) SetModalResult(mrCancel);
  action = fAccepting ? caHide : caFree;
}

bool TdlgBaseTransaction::eventFilter(QObject* watched, QEvent* event) {
  // The answer may unlock the dialog before the second click of a double one.
  if (watched == Ok && event->type() == QEvent::MouseButtonDblClick) return true;
  return TdlgBase::eventFilter(watched, event);
}

bool TdlgBaseTransaction::SameDialog(const TdlgBaseTransaction& other, TDialogMode mode, TVynMarketType market) {
  return other.fMode == mode && other.fMarketType == market;
}

QString TdlgBaseTransaction::GetCaption() const {
  static const QRegularExpression copyNumber(R"(: ?\d+$)");
  const QString plain = Caption().remove(copyNumber);
  return fInstanceIndex > 0 ? Format("%s: %d", plain, fInstanceIndex) : plain;
}

void TdlgBaseTransaction::SetInstanceIndex(int index) {
  if (std::exchange(fInstanceIndex, index) != index) SetCaption(GetCaption());
}

std::vector<TdlgBaseTransaction*> TdlgBaseTransaction::OtherVisibleCopies() const {
  auto copies = fClass.Copies(fMode, fMarketType);
  std::erase_if(copies, [this](const TdlgBaseTransaction* copy) { return copy == this || !copy->isVisible(); });
  return copies;
}

void TdlgBaseTransaction::NumberOnOpening() {
  const auto others = OtherVisibleCopies();
  if (others.size() == 1) others.front()->SetInstanceIndex(1);
  SetInstanceIndex(others.empty() ? 0 : static_cast<int>(others.size()) + 1);
}

void TdlgBaseTransaction::NumberOnClosing() {
  if (fInstanceIndex == 0) return;
  const auto others = OtherVisibleCopies();
  for (TdlgBaseTransaction* copy : others) {
    if (copy->fInstanceIndex > fInstanceIndex) copy->SetInstanceIndex(copy->fInstanceIndex - 1);
  }
  if (others.size() == 1) others.front()->SetInstanceIndex(0);
}

}  // namespace salvent
