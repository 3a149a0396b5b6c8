#include "edition/dialogs/elements/TransElemSecCFrame.h"

#include <QEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/storage/ParamsStorage.h"
#include "store/VynData.h"
#include "store/model/VynStore.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemSettleInfoFrame.h"

namespace salvent {
namespace {

constexpr TText ToggleModeHint{"TransElemSecC", "ToggleMode.Hint", "Toggle selection mode"};

constexpr int PairLength = 9;

bool Assigned(const Variant& value) {
  return VarAssigned(value) && !VarToStr(value).isEmpty();
}

bool HasRow(const TVynLookupCombo* lookup) {
  return lookup->RowIndex() >= 0;
}

}  // namespace

TCurrencyPairAdapter::TCurrencyPairAdapter(QObject* owner)
    : QObject(owner),
      fLocalStore(std::make_unique<TVynStore>(Format("TCurrencyPairAdapter_%x", reinterpret_cast<quintptr>(this)))) {
  fPairTable = fLocalStore->Tables().Add("PAIRS");
  fPairTable->Columns().Add("PAIR", dtChar)->SetLength(PairLength);
  fPairTable->SetPrimaryKey("PAIR");
}

TCurrencyPairAdapter::~TCurrencyPairAdapter() {
  fCodeView.reset();
}

void TCurrencyPairAdapter::Analyze(TVynView* securities) {
  fSecView = securities;
  if (!fSecView) return;
  if (!fSecsTable) {
    fSecsTable = fSecView->Table();
    cSecBoard = NeedColumn(fSecsTable, "SECBOARD");
    cSecPaper = NeedColumn(fSecsTable, "SECCODE");
    cSecDate = FindColumn(fSecsTable, "SETTLEDATE");
    if (!cSecDate) cSecDate = NeedColumn(fSecsTable, "SETTLEDATE1");
    cSecPair = NeedColumn(fSecsTable, "PAIR_CODE");
    cSecSuffix = NeedColumn(fSecsTable, "PAIR_SUFFIX");
  }
  fPairTable->FreezeControls();
  const auto thaw = qScopeGuard([this] { fPairTable->UnlockControls(); });
  fPairTable->Clear();
  for (const TVynRecord* row : fSecView->Records()) {
    const Variant pair = row->GetDataC(cSecPair);
    if (Assigned(pair) && !fPairTable->Records().Find({pair})) fPairTable->Insert({pair});
  }
  if (fCodeView) fCodeView->Refresh();
}

TVynView* TCurrencyPairAdapter::GetPairView() const {
  return fPairTable->PrimaryView();
}

TVynView* TCurrencyPairAdapter::GetCodeView() {
  if (!fCodeView && fSecsTable) {
    fCodeView = fSecsTable->Select(cSecDate->Name(), {}, [this](TVynView*, TVynRecord* row, bool& accept) {
      accept = accept && !DetectPaperFor(fCurrentBoard, fCurrentPair, row).IsEmpty();
    });
  }
  return fCodeView.get();
}

QString TCurrencyPairAdapter::GetCurrencyPair(const TVynRecord* security) const {
  return security && cSecPair ? security->AsString(cSecPair) : QString();
}

QString TCurrencyPairAdapter::GetSettleAlias(const TVynRecord* security) const {
  return security && cSecSuffix ? security->AsString(cSecSuffix) : QString();
}

Variant TCurrencyPairAdapter::DetectPaperFor(const Variant& board, const Variant& pair,
                                             const TVynRecord* security) const {
  if (!Assigned(board) || !Assigned(pair) || !security || !fSecView) return {};
  if (security->AsString(cSecBoard) != VarToStr(board) || security->AsString(cSecPair) != VarToStr(pair)) return {};
  if (fSecView->IndexOf(security) < 0) return {};
  return security->GetDataC(cSecPaper);
}

bool TCurrencyPairAdapter::HasPairOnBoard(const Variant& board, const Variant& pair) const {
  if (!Assigned(pair) || !fSecView) return false;
  const QString boardText = VarToStr(board);
  const QString pairText = VarToStr(pair);
  return std::ranges::any_of(fSecView->Records(), [&](const TVynRecord* row) {
    return row->AsString(cSecBoard) == boardText && row->AsString(cSecPair) == pairText;
  });
}

void TCurrencyPairAdapter::SetCurrentBoard(const Variant& board) {
  if (VarToStr(board) != VarToStr(fCurrentBoard)) fCurrentBoard = board;
}

void TCurrencyPairAdapter::SetCurrentPair(const Variant& pair) {
  if (VarToStr(pair) == VarToStr(fCurrentPair)) return;
  fCurrentPair = pair;
  if (fCodeView) fCodeView->Refresh();
}

TfrmTransElemSecC::TfrmTransElemSecC(QWidget* owner)
    : TfrmTransElemSec(owner), fAdapter(new TCurrencyPairAdapter(this)) {
  ToggleMode->setIcon(LoadIcon("selection-mode"));
  ToggleMode->setAutoRaise(true);
  ToggleMode->setFocusPolicy(Qt::NoFocus);
  ToggleMode->setToolTip(ToggleModeHint());
  for (TVynLookupCombo* lookup : {lcPair, lcCode}) {
    lookup->SetStyle(lcsDropDownList);
    lookup->SetColumnsHeader(false);
    lookup->AutoDropDownCount = true;
  }
  lcPair->SetKeyField("PAIR");
  lcPair->SetListFields("PAIR");
  lcCode->SetKeyField("PAIR_SUFFIX");
  lcCode->SetListFields("PAIR_SUFFIX");
  Pair->setBuddy(lcPair);
  Pair->hide();
  lcPair->hide();
  lcCode->hide();
  SetLayout(Column{Field(Board, Row{Width(lcBoard, 20), ToggleMode}), Field(Sec, Width(lcSec, 20)),
                   Field(Pair, Row{Width(lcPair, 9), Width(lcCode, 8), Stretch()})});
  WhenClicked(ToggleMode, [this] {
    SetSecuritySelectionMode(fSecuritySelectionMode == ssmSecurityList ? ssmCurrencyPair : ssmSecurityList);
  });
  WhenChanged({lcPair}, [this] { lcPairChange(); });
  WhenChanged({lcCode}, [this] { lcCodeChange(); });
  lcPair->OnKeyDown = [this](const TKeyStroke& key) { return lcPairKeyDown(key); };
  On(lcPair, &TVynLookupCombo::OnCloseUp, [this](bool accepted) {
    if (accepted) TryAssignBoard();
  });
  lcPair->installEventFilter(this);
}

void TfrmTransElemSecC::InitializeControls() {
  TfrmTransElemSec::InitializeControls();
  fTransElemSettleInfo = Dialog()->FindFrame<TfrmTransElemSettleInfo>();
  const TKelmaStorageItem& stored = Settings().Storage().Find(Dialog()->StorageName());
  SetSecuritySelectionMode(stored.Options.Has(ksoAlternativeSecuritySelectionMode) ? ssmCurrencyPair : ssmSecurityList);
  lcPair->SetListSource(fAdapter->GetPairView());
  UpdateList(lcPair, false);
  lcCode->SetListSource(fAdapter->GetCodeView());
  UpdateList(lcCode, false);
}

void TfrmTransElemSecC::FinalizeControls() {
  TKelmaStorageOptions& options = Settings().Storage().Find(Dialog()->StorageName()).Options;
  if (fSecuritySelectionMode == ssmCurrencyPair) {
    options.Include(ksoAlternativeSecuritySelectionMode);
  } else {
    options.Exclude(ksoAlternativeSecuritySelectionMode);
  }
  lcCode->SetListSource(static_cast<TVynView*>(nullptr));
  lcPair->SetListSource(static_cast<TVynView*>(nullptr));
  TfrmTransElemSec::FinalizeControls();
}

void TfrmTransElemSecC::SetSecuritySelectionMode(TSecuritySelectionMode mode) {
  if (std::exchange(fSecuritySelectionMode, mode) == mode) return;
  const bool pairs = mode == ssmCurrencyPair;
  lcSec->setVisible(!pairs);
  Sec->setVisible(!pairs);
  lcPair->setVisible(pairs);
  Pair->setVisible(pairs);
  lcCode->setVisible(pairs);
  if (fTransElemSettleInfo) fTransElemSettleInfo->SetReplaceSettleCodeWithSecurityName(pairs);
}

bool TfrmTransElemSecC::UpdateList(TVynLookupCombo* lookup, bool refresh) {
  const bool updated = TfrmTransElemSec::UpdateList(lookup, refresh);
  if (!updated || lookup != lcSec) return updated;
  fAdapter->Analyze(lcSec->ListSource());
  if (lcPair->ListSource()) {
    const int pairs = ListCount(lcPair);
    lcPair->setEnabled(SelfEnabled() && pairs > 0 && (pairs != 1 || SingleSecLookupEnabled()));
    if (!HasRow(lcPair) && pairs == 1) lcPair->SetKeyValue(OnlyKey(lcPair));
  }
  UpdateSettleCodeCombo();
  return updated;
}

void TfrmTransElemSecC::UpdateSettleCodeCombo() {
  if (!HasRow(lcPair)) {
    lcCode->setEnabled(false);
    lcCode->SetKeyValue({});
    return;
  }
  const int aliases = ListCount(lcCode);
  const bool lonely = aliases == 0 || (aliases == 1 && !SingleSecLookupEnabled());
  // Without a board the aliases of every board are meant, so the list stays open whatever it holds.
  lcCode->setEnabled(SelfEnabled() && !(HasRow(lcBoard) && lonely));
  if (!HasRow(lcCode) && aliases == 1) lcCode->SetKeyValue(OnlyKey(lcCode));
}

TSecBoardSelectionMode TfrmTransElemSecC::UpdateSelectionMode() {
  const TSecBoardSelectionMode old = TfrmTransElemSec::UpdateSelectionMode();
  if (fSecuritySelectionMode == ssmCurrencyPair && !HasRow(lcBoard) && HasRow(lcPair)) SetSelectionMode(smSecThenBoard);
  return old;
}

void TfrmTransElemSecC::BoardAccepted(TVynView* view, TVynRecord* row, bool& accept) {
  if (fSecuritySelectionMode != ssmCurrencyPair) return TfrmTransElemSec::BoardAccepted(view, row, accept);
  accept = accept && BoardAcceptedModeless(view, row);
  if (accept && SelectionMode() == smSecThenBoard)
    accept = fAdapter->HasPairOnBoard(row->GetDataN("BOARDID"), lcPair->KeyValue());
}

void TfrmTransElemSecC::lcPairChange() {
  fAdapter->SetCurrentPair(lcPair->KeyValue());
  UpdateSettleCodeCombo();
  if (fSecuritySelectionMode != ssmCurrencyPair) return;
  UpdateSelectedPaper();
  DoSecurityChanged();
}

void TfrmTransElemSecC::lcCodeChange() {
  if (fSecuritySelectionMode == ssmCurrencyPair) UpdateSelectedPaper();
}

void TfrmTransElemSecC::UpdateSelectedPaper() {
  const QScopedValueRollback explicitChange(fIsExplicitComboChange, true);
  lcSec->SetKeyValue(fAdapter->DetectPaperFor(lcBoard->KeyValue(), lcPair->KeyValue(), lcCode->CurrentRow()));
}

void TfrmTransElemSecC::lcBoardChange() {
  const Variant pair = lcPair->KeyValue();
  const Variant code = lcCode->KeyValue();
  fAdapter->SetCurrentBoard(lcBoard->KeyValue());
  TfrmTransElemSec::lcBoardChange();
  // The board's change may empty the pair and its settlement; a choice made before stands.
  if (!Assigned(lcPair->KeyValue()) && Assigned(pair)) lcPair->SetKeyValue(pair);
  if (!Assigned(lcCode->KeyValue()) && Assigned(code)) lcCode->SetKeyValue(code);
}

void TfrmTransElemSecC::lcSecChange() {
  TfrmTransElemSec::lcSecChange();
  if (!fIsExplicitComboChange && !Dialog()->CurrentSecRow()) UpdateSelectedPair(lcSec->CurrentRow());
}

void TfrmTransElemSecC::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmTransElemSec::SecurityChanged(secRow, orderMethods);
  if (fIsExplicitComboChange) return;
  UpdateSelectedPair(secRow);
  lcCode->SetKeyValue(secRow ? Variant(fAdapter->GetSettleAlias(secRow)) : Variant());
}

void TfrmTransElemSecC::UpdateSelectedPair(const TVynRecord* security) {
  lcPair->SetKeyValue(security ? Variant(fAdapter->GetCurrencyPair(security)) : Variant());
}

bool TfrmTransElemSecC::lcPairKeyDown(const TKeyStroke& key) {
  if (key.character.isNull()) return false;
  const qsizetype slash = lcPair->text().indexOf(u'/');
  if (slash < 0) return false;
  const int caret = lcPair->cursorPosition();
  return (key.character == u'/' && caret < slash) || (key.character.isLetter() && caret == slash);
}

bool TfrmTransElemSecC::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lcPair && event->type() == QEvent::FocusOut && !lcPair->IsDropped()) TryAssignBoard();
  return TfrmTransElemSec::eventFilter(watched, event);
}

}  // namespace salvent
