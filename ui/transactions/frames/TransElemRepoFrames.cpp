#include "ui/transactions/frames/TransElemRepoFrames.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "settings/valuesets/ValueSets.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextFitting.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemSettleCodeFrame.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText BadRepoTermMsg{"rsBadRepoTermMsg", "Invalid REPO term specified"};
constexpr TText BadRepoRateMsg{"rsBadRepoRateMsg", "REPO rate exceeds +/-100%"};
constexpr char OpenRepoFlags[] = " Y";
constexpr char OpenRepoFlagsYesNo[] = "NY";
/// The board's order methods under which a repo rate may be marked: those of repo with a fixed rate.
constexpr std::int64_t RateMarkMask = 0x2200400;
constexpr std::int64_t RateMarkMethods = 0x400;
constexpr std::int64_t RepoValueAcceptMethods = 0x404;
constexpr std::int64_t RepoValueChangeMethod = 0x8000000;
constexpr int IconSize = 16;

std::optional<int> AsTerm(const QString& text) {
  bool ok = false;
  const int term = text.toInt(&ok);
  return ok ? std::optional(term) : std::nullopt;
}

void NormalizeToSecurity(TKelmaNumberEdit* edit, const TSecuritiesTable& securities, const TVynRecord* secRow) {
  edit->SetPrecision(securities.Decimals(secRow));
  edit->SetIncrement(securities.MinStep(secRow, true));
  NormalizePrice(edit, true, false);
}

bool Validated(TdlgBaseTE& dialog, TKelmaNumberEdit* edit, const QString& name, TVynParams& params) {
  if (!edit->Valid() || dialog.ValidateParameter(name, edit->AsFixed(), params)) return true;
  if (CanFocus(edit)) edit->setFocus();
  return false;
}

}  // namespace

TfrmTransElemRepo2::TfrmTransElemRepo2(QWidget* owner) : TfrmBaseTransElem(owner) {
  RequireValue = rvNotNull;
  TTextLimit::Set(lcTerm, 4);
  lcTerm->SetStyle(lcsDropDown);
  lcTerm->SetKeyField("REPOTERM");
  lcTerm->SetListFields("REPOTERM;SETTLEDATE2");
  edRate->SetFormat(nefFixed);
  edRate->SetOptions({neoNegativeAllowed});
  for (QLabel* icon : {BadTermIcon, BadRateIcon}) icon->setFixedSize(IconSize + 4, IconSize + 4);
  SettleDate2->hide();
  SetLayout(Inside(Repo2, Column{Field(RepoTerm, Row{Width(lcTerm, 10), BadTermIcon}),
                                 Field(RepoRate, Row{Width(edRate, 10), BadRateIcon}), Field(nullptr, Repo2Info),
                                 Field(nullptr, SettleDate2)}));
  lcTerm->OnKeyDown = [](const TKeyStroke& key) {
    // Only digits and the keys that edit them.
    const QChar character = key.character;
    return !character.isNull() && !character.isDigit() && character != u'\b' && character != QChar(27) &&
           character != QChar(3) && character != QChar(22) && character != QChar(24) && character.isPrint();
  };
  WhenChanged({lcTerm}, [this] {
    if (!OnLiveDialog()) return;
    if (!lcTerm->Text().isEmpty() && !AsTerm(lcTerm->Text())) {
      lcTerm->SetText({});
    } else {
      ReportChange(lcTerm);
    }
    UpdateSettleDate();
    CheckRepoTerm();
  });
  On(lcTerm, &TVynLookupCombo::OnDropDown, [this] { lcTerm->SetDropDownCount(std::max(ListCount(lcTerm), 1)); });
  WhenChanged({edRate}, [this] {
    if (!OnLiveDialog()) return;
    ReportChange(edRate);
    CheckRepoRate();
  });
}

QChar TfrmTransElemRepo2::GetOpenRepoFlag() const {
  return QChar((IsOpenRepoNotBlank ? OpenRepoFlagsYesNo : OpenRepoFlags)[fOpenRepo ? 1 : 0]);
}

void TfrmTransElemRepo2::SetOpenRepo(bool open) {
  if (std::exchange(fOpenRepo, open) == open) return;
  UpdateValidRepoTerms();
  CheckRepoTerm();
}

std::optional<TFloatingRate> TfrmTransElemRepo2::IsFloatingRate() const {
  const TKelmaIface* market = Dialog()->Market();
  const TVynRecord* board = Dialog()->CurrentBoardRow();
  return market && board ? market->SecuritiesTable->IsFloatingRateBoard(board) : std::nullopt;
}

void TfrmTransElemRepo2::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  SetTextColor(Repo2Info, InfoFontColor());
  SetTextColor(SettleDate2, InfoFontColor());
  edRate->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemRepo2::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  SetPriceMaxLength(edRate);
  fPriceLength = edRate->MaxLength();
  TdlgBaseTE* dialog = Dialog();
  fSecSettleCodes = NeedTable(*dialog->Store(), "SEC_SETTLECODE");
  SetEnabled(dialog->Mode() != dmAccept);
  SettleCodeFrame = dialog->FindFrame<TfrmTransElemSettleCode>();
  fFilter = std::make_unique<TParamsFilter>(fSecSettleCodes);
  fOpenRepoColumn = FindColumn(fSecSettleCodes, "ISOPENREPO");
  lcTerm->SetListSource(fSecSettleCodes->Select("REPOTERM", {}, [this](TVynView*, TVynRecord* row, bool& accept) {
    accept = accept && AcceptSecSettleCode(row);
  }));
  const QString rate = RepoRate->text();
  sFixedRatePrompt = ExtractStrHalf(rate, false);
  sFloatRatePrompt = rate.contains(u'|') ? ExtractStrHalf(rate, true) : sFixedRatePrompt;
  const QString settle = SettleDate2->text();
  sBenchmarkPrompt = ExtractStrHalf(settle, false);
  sSettlDatePrompt = ExtractStrHalf(settle, true);
  Repo2Info->hide();
  BoardChanged(nullptr);
  SecurityChanged(nullptr, 0);
}

void TfrmTransElemRepo2::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcTerm);
  fFilter.reset();
}

bool TfrmTransElemRepo2::AcceptSecSettleCode(const TVynRecord* row) {
  if (!fFilter || !fFilter->Active() || !fFilter->Match(row)) return false;
  fSettleCodesLoaded = true;
  if (!fOpenRepoColumn) return true;
  const bool open = row->AsChar(fOpenRepoColumn) == u'Y';
  fHasOpenRepoSettleCode = fHasOpenRepoSettleCode || open;
  return open == fOpenRepo;
}

void TfrmTransElemRepo2::UpdateValidRepoTerms() {
  TdlgBaseTE* dialog = Dialog();
  if (dialog->Initializing() || !fFilter) return;
  const QString board = dialog->EffectiveBoard();
  const QString security = dialog->EffectiveSec();
  const QString code = SettleCodeFrame ? VarToStr(SettleCodeFrame->Lookup()->KeyValue()) : QString();
  fSettleCodesLoaded = false;
  fHasOpenRepoSettleCode = false;
  if (ListCount(lcTerm) > 0 || (!board.isEmpty() && !security.isEmpty() && !code.isEmpty())) {
    fFilter->Setup({{"SECBOARD", board}, {"SECCODE", security}, {"SETTLECODE", code}});
    lcTerm->ListSource()->Refresh();
    if (const Variant only = OnlyKey(lcTerm); VarAssigned(only)) lcTerm->SetKeyValue(only);
  }
  UpdateSettleDate();
}

void TfrmTransElemRepo2::UpdateFloatingRateInfo() {
  if (const std::optional<TFloatingRate> rate = IsFloatingRate()) {
    RepoRate->setText(sFloatRatePrompt);
    fBenchmarkStr = Format(sBenchmarkPrompt, FixedToStr(rate->BenchmarkValue), rate->BenchmarkName);
  } else {
    RepoRate->setText(sFixedRatePrompt);
    fBenchmarkStr.clear();
  }
}

void TfrmTransElemRepo2::UpdateSettleDate() {
  UpdateFloatingRateInfo();
  const TVynRecord* term = lcTerm->CurrentRow();
  const QString settle = term ? Format(sSettlDatePrompt, term->Format("SETTLEDATE2")) : QString();
  QString text = fBenchmarkStr;
  if (!text.isEmpty() && !settle.isEmpty()) text += u'\n';
  text += settle;
  SettleDate2->setText(FitTextToRect(text));
  SettleDate2->setToolTip(text);
  SettleDate2->setVisible(!text.isEmpty());
}

bool TfrmTransElemRepo2::TermListed(const QString& term) const {
  return ListHolds(lcTerm, term);
}

void TfrmTransElemRepo2::ShowIcon(QLabel* icon, bool shown, const QString& hint) {
  icon->setPixmap(shown ? Images().Icon(imgWarning).pixmap(IconSize, IconSize) : QPixmap());
  icon->setToolTip(shown ? hint : QString());
}

void TfrmTransElemRepo2::CheckRepoTerm() {
  const QString term = lcTerm->Text();
  fBadRepoTerm = SettleCodeFrame && SettleCodeFrame->CurrentRow() && !term.isEmpty() && !TermListed(term);
  ShowIcon(BadTermIcon, fBadRepoTerm, BadRepoTermMsg());
  if (!Dialog()->Executing()) {
    lcTerm->setEnabled(Enabled() && (!fOpenRepo || fBadRepoTerm || ListCount(lcTerm) != 1));
  }
}

void TfrmTransElemRepo2::CheckRepoRate() {
  fBadRepoRate = false;
  if (LimitRepoRate && edRate->Valid()) {
    TFixed rate = edRate->AsFixed();
    if (const std::optional<TFloatingRate> floating = IsFloatingRate()) rate = rate + floating->BenchmarkValue;
    fBadRepoRate = rate > TFixed(100) || rate < TFixed(-100);
  }
  ShowIcon(BadRateIcon, fBadRepoRate, BadRepoRateMsg());
}

void TfrmTransElemRepo2::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (SettleCodeFrame && frame == SettleCodeFrame && sender == SettleCodeFrame->Lookup()) {
    UpdateValidRepoTerms();
    CheckRepoTerm();
  }
}

void TfrmTransElemRepo2::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  if (!Dialog()->Executing()) edRate->setEnabled(Enabled());
  BadRateIcon->setVisible((Dialog()->CurrentOrderMethods() & RateMarkMask) == RateMarkMethods);
  UpdateSettleDate();
}

void TfrmTransElemRepo2::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  if (const TVynRecord* effective = secRow ? Dialog()->EffectiveSecRow() : nullptr) {
    const TPricePrecision precision = GetPrecision(effective);
    edRate->SetMaxLength(std::clamp(fPriceLength + precision.Precision - precision.Decimals, 1, 18));
    edRate->SetPrecision(precision.Precision);
    edRate->SetIncrement(precision.MinStep);
    NormalizePrice(edRate, true, false);
  }
  UpdateValidRepoTerms();
}

void TfrmTransElemRepo2::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  fRepoTerm = params.Get(RepoTermParamName);
  SetOpenRepo(VarToStr(params.Get(IsOpenRepoParamName)).startsWith(u'Y'));
  InitNumberEdit(edRate, params.Get(RepoRateParamName));
}

void TfrmTransElemRepo2::AfterDisplayParams() {
  TfrmBaseTransElem::AfterDisplayParams();
  UpdateValidRepoTerms();
  lcTerm->SetValue(fRepoTerm);
  CheckRepoTerm();
}

void TfrmTransElemRepo2::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (const std::optional<int> term = AsTerm(lcTerm->Text())) {
    params.Put(RepoTermParamName, *term).SetVisible(!fOpenRepo);
  }
  if (fOpenRepo || IsOpenRepoNotBlank) params.Put(IsOpenRepoParamName, QString(GetOpenRepoFlag()));
  if (edRate->Valid()) params.Put(RepoRateParamName, edRate->AsFixed());
}

bool TfrmTransElemRepo2::InputAccepted() const {
  if (!TfrmBaseTransElem::InputAccepted() || lcTerm->Text().isEmpty()) return false;
  if (RequireValue == rvAny) return true;
  return edRate->Valid() && (RequireValue != rvNotNullOrZero || !edRate->IsZero());
}

bool TfrmTransElemRepo2::Validate(TVynParams& params) {
  if (!TfrmBaseTransElem::Validate(params)) return false;
  return Dialog()->Mode() == dmPacket || Validated(*Dialog(), edRate, "REPORATE", params);
}

TfrmTransElemMatchRef::TfrmTransElemMatchRef(QWidget* owner) : TfrmBaseTransElem(owner) {
  lcMatchRef->SetStyle(lcsDropDown);
  lcMatchRef->SetKeyField("MATCHREF");
  lcMatchRef->SetListFields("MATCHREF");
  lcMatchRef->SetColumnsHeader(false);
  TTextLimit::Set(lcMatchRef, 10);
  SetLayout(Field(MatchRef, Width(lcMatchRef, 20)));
  On(lcMatchRef, &TVynLookupCombo::OnDblClick, [this] {
    if (ValueSet) Dialog()->EditValueSet(ValueSet);
  });
}

void TfrmTransElemMatchRef::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE* dialog = Dialog();
  if (TValueSets* sets = dialog->ValueSets()) ValueSet = sets->GetSet(vstMatchRefs);
  TVynTable* references = NeedTable(*dialog->Store(), "SYS_MATCHREFS");
  ValueSetColumn = NeedColumn(references, "MATCHREF");
  FBoardColumn = NeedColumn(references, "SECBOARD");
  lcMatchRef->SetListSource(references->Select(
      "MATCHREF", {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && MatchRefFilter(row); }));
  SetEnabled(dialog->Mode() != dmAccept);
}

bool TfrmTransElemMatchRef::MatchRefFilter(const TVynRecord* row) {
  const QString board = Dialog()->CurrentBoard();
  if (board.isEmpty()) return false;
  const QString rowBoard = row->AsString(FBoardColumn);
  return (rowBoard.isEmpty() || rowBoard == board) && ValueSetFilter(row);
}

void TfrmTransElemMatchRef::DisplayDefaults(bool clear) {
  const Variant fallback = ValueSetDefault(*Dialog(), ValueSet);
  if (!VarToStr(fallback).isEmpty() && ListHolds(lcMatchRef, fallback, "MATCHREF")) {
    lcMatchRef->SetKeyValue(fallback);
  } else if (const Variant only = OnlyKey(lcMatchRef); VarAssigned(only)) {
    lcMatchRef->SetKeyValue(only);
  } else if (clear) {
    lcMatchRef->SetKeyValue({});
  }
}

void TfrmTransElemMatchRef::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcMatchRef);
}

void TfrmTransElemMatchRef::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  if (const TVynParam* reference = params.Find("MATCHREF")) {
    lcMatchRef->SetValue(reference->Value());
  } else {
    DisplayDefaults(true);
  }
}

void TfrmTransElemMatchRef::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (const QString reference = TTextLimit::Value(VarToStr(lcMatchRef->Value())); !reference.isEmpty())
    params.Add("MATCHREF", reference);
}

void TfrmTransElemMatchRef::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  if (TVynView* view = lcMatchRef->ListSource()) view->Refresh();
  if (!Dialog()->Initializing()) DisplayDefaults(false);
}

void TfrmTransElemMatchRef::ValueSetChanged(bool used, TValueSetTypes types) {
  TfrmBaseTransElem::ValueSetChanged(used, types);
  if (ValueSet && types.Has(ValueSet->Id()) && lcMatchRef->ListSource()) lcMatchRef->ListSource()->Refresh();
}

TfrmTransElemDiscount::TfrmTransElemDiscount(QWidget* owner) : TfrmBaseTransElem(owner) {
  for (TKelmaNumberEdit* edit : {edStart, edLower, edUpper}) {
    edit->SetFormat(nefFixed);
    edit->SetOptions({neoNegativeAllowed});
    WhenChanged({edit}, [this, edit] { ReportChange(edit); });
  }
  SetLayout(Inside(Discount, Column{Field(Start, Width(edStart, 10)), Field(Lower, Width(edLower, 10)),
                                    Field(Upper, Width(edUpper, 10))}));
}

std::array<std::pair<TKelmaNumberEdit*, const QString*>, 3> TfrmTransElemDiscount::Edits() const {
  return {{{edStart, &StartDiscountParamName}, {edLower, &LowerDiscountParamName}, {edUpper, &UpperDiscountParamName}}};
}

void TfrmTransElemDiscount::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  for (TKelmaNumberEdit* edit : {edStart, edLower, edUpper})
    edit->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemDiscount::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  SetEnabled(Dialog()->Mode() != dmAccept);
  for (TKelmaNumberEdit* edit : {edStart, edLower, edUpper}) SetPriceMaxLength(edit);
  SecurityChanged(nullptr, 0);
}

void TfrmTransElemDiscount::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  for (const auto [edit, name] : Edits()) InitNumberEdit(edit, params.Get(*name));
}

void TfrmTransElemDiscount::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  for (const auto [edit, name] : Edits()) {
    if (edit->Valid()) params.Add(*name, edit->AsDouble());
  }
}

bool TfrmTransElemDiscount::Validate(TVynParams& params) {
  if (!TfrmBaseTransElem::Validate(params)) return false;
  if (Dialog()->Mode() == dmPacket) return true;
  return std::ranges::all_of(Edits(),
                             [&](const auto& edit) { return Validated(*Dialog(), edit.first, "DISCOUNT", params); });
}

void TfrmTransElemDiscount::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  if (!secRow) return;
  for (TKelmaNumberEdit* edit : {edStart, edLower, edUpper}) {
    NormalizeToSecurity(edit, *Dialog()->Market()->SecuritiesTable, secRow);
  }
}

TfrmTransElemRepoRatePrice::TfrmTransElemRepoRatePrice(QWidget* owner) : TfrmBaseTransElem(owner) {
  edRate->SetFormat(nefFixed);
  edRate->SetOptions({neoNegativeAllowed});
  edRate->SetMaxLength(9);
  edPrice2->SetFormat(nefFixed);
  edPrice2->SetMaxLength(9);
  SetLayout(Column{Field(Rate, Width(edRate, 10)), Field(Price2, Width(edPrice2, 10))});
}

void TfrmTransElemRepoRatePrice::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  SetEnabled(Dialog()->Mode() != dmAccept);
  SecurityChanged(nullptr, 0);
}

void TfrmTransElemRepoRatePrice::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  InitNumberEdit(edRate, params.Get("REPORATE"));
  InitNumberEdit(edPrice2, params.Get("PRICE2"));
}

void TfrmTransElemRepoRatePrice::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (edRate->Valid()) params.Add("REPORATE", edRate->AsDouble());
  if (edPrice2->Valid()) params.Add("PRICE2", edPrice2->AsDouble());
}

bool TfrmTransElemRepoRatePrice::InputAccepted() const {
  return TfrmBaseTransElem::InputAccepted() && edRate->Valid();
}

bool TfrmTransElemRepoRatePrice::Validate(TVynParams& params) {
  if (!TfrmBaseTransElem::Validate(params)) return false;
  return Dialog()->Mode() == dmPacket || Validated(*Dialog(), edRate, "REPORATE", params);
}

void TfrmTransElemRepoRatePrice::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  for (TKelmaNumberEdit* edit : {edRate, edPrice2}) {
    if (secRow) {
      NormalizeToSecurity(edit, *Dialog()->Market()->SecuritiesTable, secRow);
    } else {
      edit->Clear();
    }
    if (!Dialog()->Executing()) edit->setEnabled(Enabled() && secRow);
  }
}

TfrmTransElemRepoValue::TfrmTransElemRepoValue(QWidget* owner) : TfrmBaseTransElem(owner) {
  edValue->SetFormat(nefFixed);
  edValue->SetPrecision(2);
  edValue->SetMaxLength(16);
  SetLayout(Field(Value, Width(edValue, 16)));
  WhenChanged({edValue}, [this] { ReportChange(edValue); });
}

void TfrmTransElemRepoValue::InitializeColors() {
  TfrmBaseTransElem::InitializeColors();
  edValue->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemRepoValue::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  TdlgBaseTE* dialog = Dialog();
  const std::int64_t methods = dialog->CurrentOrderMethods();
  const bool changeable = (methods & RepoValueAcceptMethods) != 0 && (methods & RepoValueChangeMethod) != 0;
  SetEnabled(FrameEnabled() && (dialog->Mode() != dmAccept || changeable));
  if (!FrameEnabled() && !dialog->Initializing() && ClearDisabled()) edValue->Clear();
}

void TfrmTransElemRepoValue::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  UpdateEnabledState();
}

void TfrmTransElemRepoValue::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  InitNumberEdit(edValue, params.Get(ParamName));
}

void TfrmTransElemRepoValue::AfterDisplayParams() {
  TfrmBaseTransElem::AfterDisplayParams();
  UpdateEnabledState();
}

void TfrmTransElemRepoValue::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (edValue->Valid()) params.Add(ParamName, edValue->AsFixed());
}

bool TfrmTransElemRepoValue::InputAccepted() const {
  if (!TfrmBaseTransElem::InputAccepted()) return false;
  if (RequireValue == rvAny) return true;
  return edValue->Valid() && (RequireValue != rvNotNullOrZero || !edValue->IsZero());
}

bool TfrmTransElemRepoValue::Validate(TVynParams& params) {
  if (!TfrmBaseTransElem::Validate(params)) return false;
  TdlgBaseTE* dialog = Dialog();
  if (dialog->Mode() == dmPacket) return true;
  TFixed value;
  if (edValue->Valid()) {
    value = edValue->AsFixed();
  } else if (edValue->placeholderText().isEmpty() ||
             !TryStrToFixed(CleanNumericString(edValue->placeholderText()), value)) {
    return true;
  }
  if (dialog->ValidateParameter(ValidationName, value, params)) return true;
  if (CanFocus(edValue)) edValue->setFocus();
  return false;
}

void TfrmTransElemRepoValue::BoardChanged(TVynRecord* boardRow) {
  TfrmBaseTransElem::BoardChanged(boardRow);
  UpdateEnabledState();
}

}  // namespace salvent
