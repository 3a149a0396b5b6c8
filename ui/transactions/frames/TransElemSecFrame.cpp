#include "ui/transactions/frames/TransElemSecFrame.h"

#include <QEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSet>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/model/KelmaMessage.h"
#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "settings/storage/NamedStorages.h"
#include "settings/valuesets/ValueSets.h"
#include "store/VynData.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

constexpr TText NoSecsAtAllMain{"NoSecsAtAllMain", "There are no securities"};
constexpr TText NoSecsAtAllText{"NoSecsAtAllText", "Perhaps, securities table is not loaded yet. Try again later."};
constexpr TText NoFilterSecsMain{"NoFilterSecsMain", "There are no securities suitable for this operation"};
constexpr TText NoFilterSecsText{"NoFilterSecsText",
                                 "Perhaps, the corresponding security is excluded from value set, or you don't have "
                                 "permissions on it."};

constexpr char DefaultSecsOrder[] = "SHORTNAME";

bool HasRow(const TVynLookupCombo* lookup) {
  return lookup->RowIndex() >= 0;
}

QString KeyText(const TVynLookupCombo* lookup) {
  return VarToStr(lookup->KeyValue());
}

bool UsesFoSecTypes(const TUlmarManager& manager) {
  if (!manager.Market()) return false;
  const TVynMarketTypes types = manager.MarketType();
  return types.Has(mktFO) || types.Has(mktCommodity);
}

}  // namespace

TfrmTransElemSec::TfrmTransElemSec(QWidget* owner) : TfrmBaseTransElem(owner) {
  fOrderMethods.OnUpdate = [this] { UpdateList(lcBoard, true); };
  fBoardsParams.OnUpdate = [this](TVynParam*) { FilterChanged(); };
  for (TVynLookupCombo* lookup : {lcBoard, lcSec}) {
    lookup->SetStyle(lcsDropDownList);
    lookup->SetSortable(true);
  }
  lcBoard->SetKeyField("BOARDID");
  lcBoard->SetListFields("BOARDNAME;BOARDID");
  lcSec->SetKeyField("SECCODE");
  lcSec->SetListFields("SHORTNAME;SECCODE;SYS_CHECKMARK.TEXT");
  lcSec->installEventFilter(this);
  SetLayout(Column{Field(Board, Width(lcBoard, 20)), Field(Sec, Width(lcSec, 20))});

  WhenChanged({lcBoard}, [this] { lcBoardChange(); });
  WhenChanged({lcSec}, [this] { lcSecChange(); });
  On(lcBoard, &TVynLookupCombo::OnDblClick, [this] { Dialog()->EditValueSets(ValueSet); });
  On(lcSec, &TVynLookupCombo::OnDblClick, [this] {
    if (ValueSet) Dialog()->EditValueSet(ValueSet);
  });
  On(lcSec, &TVynLookupCombo::OnCloseUp, [this](bool accepted) {
    if (accepted) TryAssignBoard();
  });
}

void TfrmTransElemSec::lcBoardChange() {
  if (fListUnderUpdate != lcBoard) Dialog()->BoardChanged(lcBoard->CurrentRow());
}

TfrmTransElemSec::~TfrmTransElemSec() {
  if (fObserved && fObserver) fObserved->RemoveObserver(fObserver);
}

void TfrmTransElemSec::NoSuitableBoardsError() {
  TdlgBaseTE::NoSuitableBoardsError();
}

TVynTable* TfrmTransElemSec::Securities() const {
  return Dialog()->Store()->Tables().Find("SECURITIES");
}

QString TfrmTransElemSec::CurrentSettleCode() const {
  const TVynRecord* row = Dialog()->CurrentSecRow();
  return row && cSecsSettleCode ? row->AsString(cSecsSettleCode) : QString();
}

void TfrmTransElemSec::InitializeControls() {
  TdlgBaseTE* dialog = Dialog();
  if (const TVynMarketType market = dialog->GetMarketType(); market != mktAnything) {
    TVynParam& param = fBoardsParams.Put("SYS_MARKETID", NameOfMarket(market));
    param.SetOptions({});
    param.SetVisible(false);
  }
  TfrmBaseTransElem::InitializeControls();
  TUlmarManager& manager = *dialog->Manager();
  manager.LoadTable("BOARDS");
  manager.LoadTable("SECURITIES");
  if (TValueSets* sets = dialog->ValueSets())
    ValueSet = sets->GetSet(UsesFoSecTypes(manager) ? vstFoSecTypes : vstSecs);

  TVynTable* boards = NeedTable(*dialog->Store(), "BOARDS");
  cBoardsID = NeedColumn(boards, "BOARDID");
  fBoardsFilter = std::make_unique<TParamsFilter>(boards);
  fBoardsFilter->Setup(fBoardsParams);
  lcBoard->SetListSource(boards->Select(
      "BOARDNAME", {}, [this](TVynView* view, TVynRecord* row, bool& accept) { BoardAccepted(view, row, accept); }));
  UpdateList(lcBoard, false);

  TVynTable* securities = NeedTable(*dialog->Store(), "SECURITIES");
  cSecsSettleCode = FindColumn(securities, "SETTLECODE");
  cSecsSettleDate1 = FindColumn(securities, "SETTLEDATE1");
  if (!cSecsSettleDate1) cSecsSettleDate1 = FindColumn(securities, "SETTLEDATE");
  cSecsSettleDate2 = FindColumn(securities, "SETTLEDATE2");
  if (!cSecsSettleDate2) cSecsSettleDate2 = cSecsSettleDate1;
  cSecsInValueSet = NeedColumn(securities, "SYS_INVALUESET");
  cSecsSecCode = NeedColumn(securities, "SECCODE");
  ValueSetColumn = cSecsSecCode;
  if (!securities->Columns().Find("SYS_CHECKMARK.TEXT")) lcSec->SetListFields("SHORTNAME;SECCODE");
  fSecBoardFilter = std::make_unique<TParamsFilter>(securities);
  UpdateSecurityFilter();

  QString& order = Settings().Profile().SecsSortOrder;
  if (order.isEmpty()) order = DefaultSecsOrder;
  const TVynAcceptRecordEvent accept = [this](TVynView*, TVynRecord* row, bool& accepted) {
    accepted = accepted && ValueSetFilter(row);
  };
  try {
    lcSec->SetListSource(securities->Select(order, {}, accept));
  } catch (const EVynError&) {
    fUniqueSecs.clear();
    lcSec->SetListSource(securities->Select(DefaultSecsOrder, {}, accept));
  }
  UpdateList(lcSec, false);

  fObserved = ObservableSecs ? ObservableSecs : manager.FindTable("SECURITIES");
  if (fObserved) {
    fObserver =
        std::make_shared<TMessageObserver>([this](TKelmaMessage*, TVynRecord* row, TUpdateReason, TUpdateMoment moment,
                                                  std::uint32_t) { SecsRowUpdated(row, moment); },
                                           true);
    fObserved->AppendObserver(fObserver);
  }

  fSelfEnabled = dialog->IsEntering();
  SetEnabled(fSelfEnabled);
  fUseValueSets = TdlgBaseTE::ValueSetsUsed() && (Enabled() || Settings().Datasets().ReadOnly()) && ValueSet;
}

void TfrmTransElemSec::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcBoard);
  fBoardsFilter.reset();
  if (const TVynView* view = lcSec->ListSource(); view && !view->OrderBy().isEmpty()) {
    Settings().Profile().SecsSortOrder = view->OrderBy();
  }
  FreeVynLookup(lcSec);
  if (fObserved && fObserver) fObserved->RemoveObserver(fObserver);
  fObserved = nullptr;
  fObserver.reset();
  fSecBoardFilter.reset();
  fUniqueSecs.clear();
}

bool TfrmTransElemSec::BoardAcceptedModeless(TVynView*, TVynRecord* row) {
  const TKelmaIface* market = Dialog()->Market();
  if (!market || !fOrderMethods.Match(market->GetBoardOrderMethods(row))) return false;
  if (ValueSet && TdlgBaseTE::ValueSetsUsed()) {
    const TValueList* list = ValueSet->Values().GetList(row->AsString(cBoardsID));
    if (list && list->Empty()) return false;
  }
  if (fBoardsFilter && fBoardsFilter->Active() && !fBoardsFilter->Match(row)) return false;
  bool accept = true;
  if (BoardsAccept) BoardsAccept(nullptr, row, accept);
  return accept;
}

void TfrmTransElemSec::BoardAccepted(TVynView* view, TVynRecord* row, bool& accept) {
  accept = accept && BoardAcceptedModeless(view, row);
  if (accept && fSelectionMode == smSecThenBoard) {
    const TVynTable* securities = Securities();
    accept = securities && securities->Records().Find({row->GetDataC(cBoardsID), lcSec->KeyValue()});
  }
}

bool TfrmTransElemSec::ValueSetFilter(const TVynRecord* row) {
  if (!fSecBoardFilter || !fSecBoardFilter->Active() || !fSecBoardFilter->Match(row)) return false;
  if (fUseValueSets && !row->AsBoolean(cSecsInValueSet)) return false;
  if (SecurityAccept) {
    bool accept = true;
    SecurityAccept(nullptr, const_cast<TVynRecord*>(row), accept);
    if (!accept) return false;
  }
  const QString code = row->AsString(cSecsSecCode);
  const auto found = fUniqueSecs.constFind(code);
  if (found != fUniqueSecs.cend()) return *found == row;
  fUniqueSecs.insert(code, row);
  return true;
}

void TfrmTransElemSec::UpdateSecurityFilter() {
  if (!fSecBoardFilter) return;
  if (!ShowExternalSecurities) fSecurityParams.Need("SYS_EXTERNALSECURITY").SetRelation(prEN);
  TVynParam& board = fSecurityParams.Need("SECBOARD");
  if (fSelectionMode == smBoardThenSec || HasRow(lcBoard)) {
    board.SetValue(lcBoard->KeyValue());
  } else {
    TVynValues boards;
    TVynTable* table = lcBoard->ListSource() ? lcBoard->ListSource()->Table() : nullptr;
    if (table) {
      for (TVynRecord* row : table->GetDefaultView()->Records()) {
        if (BoardAcceptedModeless(nullptr, row)) boards.push_back({row->GetDataC(cBoardsID)});
      }
    }
    board.SetValue(Null);
    board.SetItems(std::move(boards));
  }
  fSecBoardFilter->Setup(fSecurityParams);
  fUniqueSecs.clear();
  if (UpdateList(lcSec, true)) {
    const int rows = ListCount(lcSec);
    EnableSec(fSelfEnabled && rows > 0 && (rows > 1 || SingleSecLookupEnabled()));
  }
}

void TfrmTransElemSec::EnableSec(bool enabled) {
  if (Dialog()->Executing()) return;
  lcSec->setEnabled(enabled);
  Sec->setEnabled(enabled);
}

bool TfrmTransElemSec::UpdateList(TVynLookupCombo* lookup, bool refresh) {
  TVynView* view = lookup ? lookup->ListSource() : nullptr;
  if (!view) return false;
  if (refresh) {
    const QScopedValueRollback updating(fListUnderUpdate, lookup);
    if (lookup == lcSec) fUniqueSecs.clear();
    view->Refresh();
  }
  if (!lookup->AutoDropDownCount) {
    const int rows = view->Records().Count();
    lookup->SetDropDownCount(rows > 7 ? rows : 8);
  }
  return true;
}

TSecBoardSelectionMode TfrmTransElemSec::UpdateSelectionMode() {
  const TSecBoardSelectionMode old = fSelectionMode;
  fSelectionMode = HasRow(lcBoard) ? smBoardThenSec : HasRow(lcSec) ? smSecThenBoard : smAny;
  if (OnUpdateSelectionMode) OnUpdateSelectionMode(*this, fSelectionMode);
  return old;
}

void TfrmTransElemSec::FilterChanged() {
  if (!fBoardsFilter) return;
  fBoardsFilter->Setup(fBoardsParams);
  UpdateList(lcBoard, true);
}

void TfrmTransElemSec::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  const QScopedValueRollback changing(fBoardChanging, true);
  const QScopedValueRollback announced(fSecurityChangedCalled, false);
  const TSecBoardSelectionMode old = UpdateSelectionMode();
  UpdateSecurityFilter();
  if ((old == smSecThenBoard || fSelectionMode == smSecThenBoard) && old != fSelectionMode) UpdateList(lcBoard, true);
  if (!Dialog()->Initializing() && fSelectionMode == smBoardThenSec && old != smSecThenBoard) DisplayDefaults(false);
  if (!fSecurityChangedCalled) DoSecurityChanged();
}

void TfrmTransElemSec::DoSecurityChanged() {
  if (!fSecBoardFilter) return;
  fSecurityChangedCalled = true;
  const TSecBoardSelectionMode old = UpdateSelectionMode();
  if ((old == smSecThenBoard || fSelectionMode == smSecThenBoard) && (old != fSelectionMode || !fBoardChanging)) {
    UpdateList(lcBoard, true);
  }
  // The row of the chosen board: the list holds only one row for each code while no board is chosen.
  TVynRecord* secRow = nullptr;
  if (HasRow(lcBoard) && HasRow(lcSec)) {
    const TVynTable* securities = Securities();
    secRow = securities ? securities->Records().Find({lcBoard->KeyValue(), lcSec->KeyValue()}) : nullptr;
  }
  Dialog()->SecurityChanged(secRow);
}

void TfrmTransElemSec::TryAssignBoard() {
  if (!lcBoard->ListSource() || HasRow(lcBoard) || EnableEmptyLookups) return;
  if (const Variant only = OnlyKey(lcBoard); VarAssigned(only)) {
    lcBoard->SetKeyValue(only);
  } else if (lcBoard->isEnabled() && lcBoard->isVisible()) {
    lcBoard->DropDown();
  }
}

bool TfrmTransElemSec::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lcSec && event->type() == QEvent::FocusOut && !lcSec->IsDropped()) TryAssignBoard();
  return TfrmBaseTransElem::eventFilter(watched, event);
}

void TfrmTransElemSec::DisplayDefaults(bool clear) {
  const Variant fallback = ValueSetDefault(*Dialog(), ValueSet);
  const int rows = ListCount(lcSec);
  if (!VarToStr(fallback).isEmpty() && ListHolds(lcSec, fallback, "SECCODE")) {
    lcSec->SetKeyValue(fallback);
    EnableSec(fSelfEnabled && (rows >= 2 || SingleSecLookupEnabled()));
  } else if (rows != 1) {
    if (clear) lcSec->SetKeyValue({});
    EnableSec(fSelfEnabled && rows >= 2);
  } else {
    lcSec->SetKeyValue(OnlyKey(lcSec));
    EnableSec(fSelfEnabled && SingleSecLookupEnabled());
  }
}

void TfrmTransElemSec::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  TdlgBaseTE* dialog = Dialog();
  const TVynParam* boardParam = params.Find(SecBoardParamName);
  if (boardParam && dialog->Market()) {
    const std::int64_t methods = dialog->Market()->GetBoardOrderMethods(VarToStr(boardParam->Value()));
    if (methods != 0 && !fOrderMethods.Match(methods)) {
      params.Clear();
      boardParam = nullptr;
    }
  }
  const QString board = boardParam ? VarToStr(boardParam->Value()) : QString();
  const int boards = ListCount(lcBoard);
  if (boardParam) {
    if (ListHolds(lcBoard, board)) {
      lcBoard->SetKeyValue(board);
      EnableControl(lcBoard, fSelfEnabled && (boards != 1 || SingleBoardLookupEnabled()));
    }
  } else if (boards != 1 || EnableEmptyLookups) {
    lcBoard->SetKeyValue({});
  } else {
    lcBoard->SetKeyValue(OnlyKey(lcBoard));
    EnableControl(lcBoard, fSelfEnabled && SingleBoardLookupEnabled());
  }

  const TVynParam* secParam = params.Find("SECCODE");
  if (!secParam) return DisplayDefaults(true);
  const Variant secCode = secParam->Value();
  if (ListHolds(lcSec, secCode)) {
    lcSec->SetKeyValue(secCode);
    EnableSec(fSelfEnabled && (ListCount(lcSec) != 1 || SingleSecLookupEnabled()));
    return;
  }
  if (boardParam && MayExtendValueSet(*dialog, ValueSet)) {
    const TVynTable* securities = Securities();
    const TVynRecord* row = securities ? securities->Records().Find({board, secCode}) : nullptr;
    const QString key = !row                              ? QString()
                        : ValueSet->Id() == vstFoSecTypes ? row->AsString("FOSECTYPEID")
                                                          : VarToStr(secCode);
    if (row && ExtendValueSet(*dialog, ValueSet, key)) {
      dialog->Manager()->UpdateValueSetFlags();
      UpdateSecurityFilter();
      lcBoard->SetKeyValue(board);
      lcSec->SetKeyValue(secCode);
    }
  }
  if (VarToStr(lcSec->KeyValue()) != VarToStr(secCode)) lcSec->SetKeyValue({});
  const int rows = ListCount(lcSec);
  EnableSec(fSelfEnabled && rows > 0 && (KeyText(lcSec).isEmpty() || rows != 1 || SingleSecLookupEnabled()));
}

void TfrmTransElemSec::AfterDisplayParams() {
  TfrmBaseTransElem::AfterDisplayParams();
  DoSecurityChanged();
}

void TfrmTransElemSec::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Put(SecBoardParamName, lcBoard->KeyValue()).SetVisible(!Dialog()->Manager()->SingleBoardMarket());
  params.Put("SECCODE", lcSec->KeyValue());
}

bool TfrmTransElemSec::InputAccepted() const {
  return TfrmBaseTransElem::InputAccepted() && !KeyText(lcBoard).isEmpty() && !KeyText(lcSec).isEmpty();
}

/// The focus goes to the first box after the instrument that the user types into and that is empty, such as the price
/// or, where that is given, the quantity; never to a choice that a key would change unseen, such as the order type. An
/// order being changed has its boxes filled as they were, some left empty on purpose, and the focus goes to the first
/// of them, the price, rather than to an empty box that the order may well not need.
void TfrmTransElemSec::SelectFirstBox(TdlgBaseTE* dialog, QWidget* after) {
  const bool entering = dialog->Mode() == dmEnter;
  QLineEdit* first = nullptr;
  QSet<const QWidget*> seen{after};
  for (QWidget* control = FindNextControl(dialog, after); control && !seen.contains(control);
       control = FindNextControl(dialog, control)) {
    seen.insert(control);
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box || box->isReadOnly()) continue;
    if (entering && box->text().trimmed().isEmpty()) return box->setFocus(Qt::TabFocusReason);
    if (!first) first = box;
  }
  first ? first->setFocus(Qt::TabFocusReason) : SelectNext(dialog, after);
}

void TfrmTransElemSec::SetupFocus() {
  TfrmBaseTransElem::SetupFocus();
  TdlgBaseTE* dialog = Dialog();
  if (dialog->focusWidget() || dialog->isVisible()) return;
  const auto needsInput = [](const TVynLookupCombo* lookup) {
    return OwnVisible(lookup) && OwnEnabled(lookup) && !HasRow(lookup);
  };
  if ((!needsInput(lcBoard) && !needsInput(lcSec)) || !OwnEnabled(this) || !OwnVisible(this)) {
    SelectFirstBox(dialog, lcSec);
  } else if (!needsInput(lcBoard)) {
    SelectNext(dialog, lcBoard);
  } else {
    lcBoard->setFocus();
  }
}

bool TfrmTransElemSec::CanShow() {
  TdlgBaseTE* dialog = Dialog();
  const bool entering = dialog->IsEntering();
  if (entering && lcBoard->ListSource() && ListCount(lcBoard) == 0) {
    NoSuitableBoardsError();
    return false;
  }
  const TVynTable* securities = Securities();
  if (!securities || securities->Records().IsEmpty()) {
    MessageDlg(dialog, NoSecsAtAllMain(), mtInformation, {mrClose}, {.contentText = NoSecsAtAllText()});
    return false;
  }
  if (entering && lcSec->ListSource() && ListCount(lcSec) == 0) {
    MessageDlg(dialog, NoFilterSecsMain(), mtInformation, {mrClose}, {.contentText = NoFilterSecsText()});
    return false;
  }
  if (entering && !HasRow(lcBoard) && !DefaultBoard.isEmpty()) {
    lcBoard->SetKeyValue(DefaultBoard);
    if (HasRow(lcBoard) && dialog->focusWidget() == lcBoard) SelectNext(dialog, lcBoard);
  }
  return true;
}

void TfrmTransElemSec::SecsRowUpdated(TVynRecord* row, TUpdateMoment moment) {
  TdlgBaseTE* dialog = Dialog();
  const TVynRecord* current = dialog->CurrentSecRow();
  if (moment != umAfter || !current) return;
  const bool same = row->Table() == current->Table() ? row == current
                                                     : row->AsString("SECBOARD") == dialog->CurrentBoard() &&
                                                           row->AsString("SECCODE") == dialog->CurrentSec();
  if (same) dialog->SecurityModified();
}

void TfrmTransElemSec::ValueSetChanged(bool used, TValueSetTypes types) {
  TfrmBaseTransElem::ValueSetChanged(used, types);
  if (!ValueSet || !types.Has(ValueSet->Id())) return;
  fUseValueSets = used && (Enabled() || Settings().Datasets().ReadOnly());
  UpdateList(lcBoard, true);
  UpdateSecurityFilter();
}

}  // namespace salvent
