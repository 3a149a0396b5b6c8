#include "edition/dialogs/OrderInfoDialogs.h"

#include "engine/UlmarManager.h"
#include "engine/jobs/MessageJobs.h"
#include "engine/model/KelmaIface.h"
#include "engine/settlement/SettleCodes.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/MoneyFormat.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/types/VynTypes.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/forms/KeyStroke.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

const QColor NeutralColor{0xF5, 0xF5, 0xF5};
constexpr char NotDefined[] = "not defined";

/// The value of the first of the parameters that is there, as text; empty when none is.
QString ParamText(const TVynParams& params, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (const TVynParam* param = params.Find(name)) return VarToStr(param->Value());
  }
  return {};
}

/// The first of the parameters that is there as an amount, grouped and with that many decimals; empty when none is.
QString AmountText(const TVynParams& params, const char* name, int decimals) {
  const TVynParam* param = params.Find(name);
  return param && VarAssigned(param->Value()) ? FormatMoney(param->Value().ToCurrency(), decimals) : QString();
}

/// "name (id)" of the row with the id in the store's table, or the id alone.
QString Named(const TVynStore& store, const QString& table, const QString& id, const QString& nameField) {
  const TVynRecord* row = store.Tables().GetTable(table)->Records().Find({id});
  return row ? Format("%s (%s)", row->AsString(nameField), id) : id;
}

/// The description of the engine's constant; empty when the enumeration or the constant is unknown.
QString ResolveEnum(const QString& enumeration, const QString& value) {
  const TUlmarManager* manager = TUlmarManager::Instance();
  const TKelmaIface* market = manager ? manager->Market() : nullptr;
  const TKelmaEnumType* type = market ? market->Types.Find(enumeration) : nullptr;
  const TKelmaEnumConst* constant = type ? type->Find(value) : nullptr;
  return constant ? constant->Description : QString();
}

void Disable(QLabel* label, QWidget* edit) {
  label->setEnabled(false);
  edit->setEnabled(false);
}

}  // namespace

TdlgOrderInfo::TdlgOrderInfo(QObject* owner) : TdlgBase(owner) {
  SetCaption("Order Information");
  fNegdeal = Translate("OrderInfo", "Negdeal", "Negotiated Deal");
  SetDefaultButton(Close);
  SetCancelButton(Close);
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->setReadOnly(true);
  // Names with their identifiers on the left, figures and kinds on the right.
  const auto wide = [](QLineEdit* edit) { return Width(edit, 30); };
  const auto half = [](QLineEdit* edit) { return Width(edit, 9); };
  const Grid rows{{Field(Number, wide(edNumber)), Field(Price, edPrice)},
                  {Field(Entered, wide(edEntered)), Field(Value, edValue)},
                  {Field(UserID, wide(edUserID)), Field(Quantity, Row{half(edQuantity), half(edHidden)})},
                  {Field(FirmID, wide(edFirmID)), Field(Balance, Row{half(edBalance), Stretch()})},
                  {Field(SecBoard, wide(edSecBoard)), Field(MktLimit, edMktLimit)},
                  {Field(SecCode, wide(edSecCode)), Field(ImmCancel, edImmCancel)},
                  {Field(Account, wide(edAccount)), Field(Split, edSplit)},
                  {Field(CpFirm, wide(edCpFirm)), Field(EntryType, edEntryType)}};
  SetLayout(Column{Inside(BuySell, Column{rows, Field(BrokerRef, edBrokerRef), Field(MatchRef, edMatchRef)}),
                   Buttons{Close}});
}

void TdlgOrderInfo::Show(const TVynParams& params) {
  const TVynStore& store = TUlmarManager::Instance()->Store();
  edNumber->setText(ParamText(params, {"ORDERNO", "DEALNO"}));
  edEntered->setText(ParamText(params, {"ORDERTIME", "DEALTIME"}));
  edUserID->setText(Named(store, "USERS", ParamText(params, {"USERID"}), "USERNAME"));
  edFirmID->setText(Named(store, "FIRMS", ParamText(params, {"FIRMID"}), "FIRMNAME"));
  edSecBoard->setText(Named(store, "BOARDS", ParamText(params, {"SECBOARD"}), "BOARDNAME"));
  const TVynRecord* security = store.Tables()
                                   .GetTable("SECURITIES")
                                   ->Records()
                                   .Find({ParamText(params, {"SECBOARD"}), ParamText(params, {"SECCODE"})});
  edSecCode->setText(security ? security->AsString("SHORTNAME") : ParamText(params, {"SECCODE"}));
  edAccount->setText(ParamText(params, {"ACCOUNT"}));

  // Orders have no counterparty.
  const QString counterparty = ParamText(params, {"CPFIRMID"});
  if (store.Tables().GetTable("FIRMS")->Records().Find({counterparty})) {
    SetCaption(fNegdeal);
    edCpFirm->setText(Named(store, "FIRMS", counterparty, "FIRMNAME"));
  } else {
    Disable(CpFirm, edCpFirm);
  }

  const bool swap = HasShellServices() && ShellServices().GetInstrumentType(params) == u'W';
  const QString side = ParamText(params, {"BUYSELL"});
  const QColor color = HasShellServices()
                           ? ShellServices().GetEntryColor(side.isEmpty() ? QChar() : side.front(), NeutralColor)
                           : NeutralColor;
  SetBackColor(BuySell, color);
  BuySell->setTitle(Format(" %s ", ResolveEnum(swap ? "TSwapOperation" : "TBuySell", side)));

  const TVynParam* price = params.Find("PRICE");
  edPrice->setText(price && VarAssigned(price->Value())
                       ? TUlmarManager::Instance()->FormatPrice(price->Value().ToDouble(), params)
                       : QString());
  edValue->setText(AmountText(params, "VALUE", CurrencyDecimals));
  edQuantity->setText(AmountText(params, "QUANTITY", 0));
  edHidden->setText(AmountText(params, "HIDDEN", 0));
  edBalance->setText(AmountText(params, "BALANCE", 0));
  if (params.Find("DEALNO")) {
    for (auto [label, edit] : {std::pair{MktLimit, edMktLimit}, std::pair{ImmCancel, edImmCancel},
                               std::pair{Split, edSplit}, std::pair{EntryType, edEntryType}})
      Disable(label, edit);
  } else {
    edMktLimit->setText(ResolveEnum("TMktLimit", ParamText(params, {"MKTLIMIT"})));
    edImmCancel->setText(ResolveEnum("TImmCancel", ParamText(params, {"IMMCANCEL"})));
    edSplit->setText(ResolveEnum("TSplitFlag", ParamText(params, {"SPLITFLAG"})));
    edEntryType->setText(ResolveEnum("TEntryType", ParamText(params, {"ENTRYTYPE"})));
  }
  edBrokerRef->setText(ParamText(params, {"BROKERREF"}));
  edMatchRef->setText(ParamText(params, {"MATCHREF"}));
  // Each value shows from its start.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->setCursorPosition(0);
  ShowModal();
}

TdlgPriceLimit::TdlgPriceLimit(QObject* owner) : TdlgBase(owner), fLimits(std::make_unique<TPriceMoveLimit>()) {
  SetCaption("Price Limits");
  SetDefaultButton(Close);
  SetCancelButton(Close);
  for (QLineEdit* edit : {edSecBoard, edSecCode, edLimitLo, edLimitHi}) edit->setReadOnly(true);
  edLimitLo->setText(NotDefined);
  fNotDefined = edLimitLo->text();
  lcSettleCode->SetKeyField("SETTLECODE");
  lcSettleCode->SetSortable(true);
  On(lcSettleCode, &TVynLookupCombo::OnChange, [this] { Query(lcSettleCode->KeyValue()); });
  On(lcSettleCode, &TVynLookupCombo::OnDropDown, [this] {
    const TVynView* codes = lcSettleCode->ListSource();
    lcSettleCode->SetDropDownCount(std::max(1, codes ? codes->Records().Count() : 0));
  });
  SetLayout(Column{
      Inside(Limits, Column{Field(SecBoard, Width(edSecBoard, 28)), Field(SecCode, edSecCode),
                            Field(SettleCode, lcSettleCode), Field(LimitLo, edLimitLo), Field(LimitHi, edLimitHi)}),
      Buttons{Close}});
}

TdlgPriceLimit::~TdlgPriceLimit() = default;

void TdlgPriceLimit::Display(const Variant& board, const Variant& code, const Variant& settleCode) {
  const auto dialog = CreateOwned<TdlgPriceLimit>(nullptr);
  dialog->fSecBoard = board;
  dialog->fSecCode = code;
  dialog->fSettleCode = settleCode;
  TUlmarManager& manager = *TUlmarManager::Instance();
  // The codes of this security alone, compared as values.
  const QString boardId = VarToStr(board);
  const QString secCode = VarToStr(code);
  TVynTable* codes = manager.Store().Tables().GetTable("SEC_SETTLECODE");
  // An engine whose codes carry no description lists them by their dates.
  dialog->lcSettleCode->SetListFields(codes->Columns().Find("DESCRIPTION") ? "SETTLECODE;SETTLEDATE;DESCRIPTION"
                                                                           : "SETTLECODE;SETTLEDATE");
  dialog->lcSettleCode->SetListSource(
      codes->Select("SETTLEDATE,SETTLECODE", {}, [boardId, secCode](TVynView*, TVynRecord* row, bool& accept) {
        accept = accept && row->AsString("SECBOARD") == boardId && row->AsString("SECCODE") == secCode;
      }));
  if (const TKelmaIface* market = manager.Market(); market && market->SecSettleCodes) {
    market->SecSettleCodes->Needed(board, code, nullptr);
  }
  dialog->Query(settleCode);
  const TVynStore& store = manager.Store();
  dialog->edSecBoard->setText(Named(store, "BOARDS", boardId, "BOARDNAME"));
  const TVynRecord* security = store.Tables().GetTable("SECURITIES")->Records().Find({boardId, secCode});
  dialog->edSecCode->setText(security ? security->AsString("SHORTNAME") : secCode);
  {
    const QSignalBlocker quiet(dialog->lcSettleCode);
    dialog->lcSettleCode->SetKeyValue(settleCode);
  }
  dialog->edLimitLo->clear();
  dialog->edLimitHi->clear();
  dialog->ShowModal();
}

void TdlgPriceLimit::Query(const Variant& settleCode) {
  // The answer names the window as its receiver, so one that comes after it has gone is dropped.
  fLimits->Query(fSecBoard, fSecCode, settleCode, Null, Null, Null, Null,
                 {this, [this](TKelmaJob& job) { OnPriceLimitsLoaded(job); }}, 0);
}

void TdlgPriceLimit::OnPriceLimitsLoaded(TKelmaJob& job) {
  // The codes may have arrived only now.
  if (!lcSettleCode->CurrentRow()) {
    const QSignalBlocker quiet(lcSettleCode);
    lcSettleCode->SetKeyValue(fSettleCode);
  }
  auto& load = job.As<TKelmaLoadTableJob>();
  fLimits->Get(&load);
  edLimitLo->setText(LimitToStr(fLimits->Lower, load.Params()));
  edLimitHi->setText(LimitToStr(fLimits->Upper, load.Params()));
}

QString TdlgPriceLimit::LimitToStr(const Variant& value, const TVynParams* params) const {
  if (!VarAssigned(value)) return fNotDefined;
  return params ? TUlmarManager::Instance()->FormatPrice(value.ToDouble(), *params) : VarToStr(value);
}

TdlgTransferInfo::TdlgTransferInfo(QObject* owner) : TdlgBase(owner) {
  SetCaption("Transfer Information");
  SetCancelButton(Close);
  Info->setReadOnly(true);
  Info->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Info->setPlainText("< No additional information specified >");
  SetLayout(Column{MinSize(Info, 48, 5), Buttons{Close}});
}

bool TdlgTransferInfo::KeyDown(const TKeyStroke& stroke) {
  // The memo would keep the key.
  if (stroke.Is(Qt::Key_Escape) && Info->hasFocus()) {
    SetModalResult(mrCancel);
    return true;
  }
  return TdlgBase::KeyDown(stroke);
}

void ShowTransferInfo(QObject* owner, const TVynRecord* row) {
  const auto dialog = CreateOwned<TdlgTransferInfo>(owner);
  const QString text = row ? row->AsString("TRANINFO") : QString();
  if (!text.isEmpty()) dialog->Info->setPlainText(text);
  dialog->ShowModal();
}

}  // namespace salvent
