#include "admin/dialogs/FirmLimitDialogs.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText ConfirmSetLimit2{"ConfirmSetLimit2", "change firm internal limit"};
constexpr TText ConfirmOprLoadPosn{"ConfirmOprLoadPosn", "change firm limits by money"};
constexpr int OrderTypeDigits = 16;

QString YesNo(bool yes) {
  return yes ? "Y" : "N";
}

}  // namespace

TdlgTransSetFirmLimitInternal::TdlgTransSetFirmLimitInternal(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Set Internal Firm Limit");
  Ok->setText("OK");
  Cancel->setText("Close");
  Limit->Limit->setText("Internal limit:");
  SetBoldValues({edFirm});
  SetContent(Column{Field(Firm, edFirm), frmBankAccId, Limit});
}

QString TdlgTransSetFirmLimitInternal::ConfirmPrompt() {
  return ConfirmSetLimit2();
}

void TdlgTransSetFirmLimitInternal::FormCreate() {
  TdlgBaseTE::FormCreate();
  Limit->SetLimitName = "LIMIT2SET";
  Limit->SetFormatOfMarkets(Manager()->MarketType());
  FitToField(Limit->ActiveEdit(), DefaultTransName(), Limit->LimitParam());
}

void TdlgTransSetFirmLimitInternal::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  fFirmId = VarToStr(params.Get("FIRMID"));
  if (fFirmId.isEmpty()) fFirmId = Manager()->FirmID();
  edFirm->setText(FirmShownName(*Store(), fFirmId));
}

void TdlgTransSetFirmLimitInternal::GatherParams(TVynParams& params) {
  params.Add("FIRMID", fFirmId);
  TdlgBaseTE::GatherParams(params);
}

void TdlgTransSetFirmLimitInternal::SetupFocus() {
  TdlgBaseTE::SetupFocus();
  Limit->ActiveEdit()->setFocus();
}

TdlgTransSetUserLimit::TdlgTransSetUserLimit(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Set User Limit");
  Ok->setText("OK");
  Cancel->setText("Close");
  TTextLimit::Set(edUser, 12);
  edUser->setReadOnly(true);
  // A user's limit is the firm's own: there is no external one to show.
  frmLimit->Limit->setText("Cash limit:");
  for (const char* name : {"ExtLimit", "edExtLimit"}) {
    if (auto* control = frmLimit->findChild<QWidget*>(name)) control->hide();
  }
  SetContent(Column{Field(User, Width(edUser, 20)), frmBankAccId, frmLimit});
}

void TdlgTransSetUserLimit::FormCreate() {
  TdlgBaseTE::FormCreate();
  TransactionName = DefaultTransName();
  frmLimit->Limit2Name = "CASHLIMIT";
  frmLimit->SetLimitName = "CHECKLIMIT";
  frmLimit->SetFormatOfMarkets(Manager()->MarketType());
  FitToField(frmLimit->ActiveEdit(), DefaultTransName(), frmLimit->LimitParam());
}

void TdlgTransSetUserLimit::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  edUser->setText(VarToStr(params.Get("USERID")));
}

void TdlgTransSetUserLimit::GatherParams(TVynParams& params) {
  TdlgBaseTE::GatherParams(params);
  if (!edUser->text().isEmpty()) params.Put("USERID", edUser->text());
}

void TdlgTransSetUserLimit::SetupFocus() {
  TdlgBaseTE::SetupFocus();
  frmLimit->ActiveEdit()->setFocus();
}

TdlgTrdAccOrderType::TdlgTrdAccOrderType(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Trading Account Order Types");
  Ok->setText("OK");
  Cancel->setText("Close");
  SetContent(Column{frmTrdAcc, Inside(OrderType, Column{Buy, Sell, WaPrice})});
}

void TdlgTrdAccOrderType::FormCreate() {
  TdlgBaseTE::FormCreate();
  TransactionName = DefaultTransName();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
}

void TdlgTrdAccOrderType::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  const TVynParam* type = params.Find("ORDERTYPE");
  if (!type || !VarAssigned(type->Value())) return;
  // The table holds the bits as a number; the value of a packet row may be the digits that were sent.
  const QString text = VarToStr(type->Value());
  bool number = false;
  std::int64_t bits = text.toLongLong(&number);
  if (text.size() == OrderTypeDigits) bits = text.toLongLong(&number, 2);
  if (!number) return;
  Buy->setChecked(bits & 1);
  Sell->setChecked(bits & 2);
  WaPrice->setChecked(bits & 4);
}

void TdlgTrdAccOrderType::GatherParams(TVynParams& params) {
  TdlgBaseTE::GatherParams(params);
  const auto digit = [](const QCheckBox* box) { return box->isChecked() ? u'1' : u'0'; };
  params.Put("ORDERTYPE", QString(OrderTypeDigits - 3, u'0') + digit(WaPrice) + digit(Sell) + digit(Buy));
}

TdlgTransOprLoadPosn::TdlgTransOprLoadPosn(const TTransDialogArgs& args)
    : TdlgPacketFirmTE(args, &TTradingOptions::ShowCpFirmName) {
  SetCaption("Set Firm Limits by Money");
  for (TKelmaNumberEdit* edit : {edExtLimit, edUpperLimit}) {
    edit->SetFormat(nefFixed);
    edit->SetPrecision(2);
    edit->SetOptions({neoNegativeAllowed, neoSignRequired});
    edit->SetThousands(true);
  }
  SetContent(Column{Field(Firm, edFirm), frmFirm, frmBankAccId,
                    Field(ExtLimit, Row{Width(edExtLimit, 20), CheckExtLimit}),
                    Field(UpperLimit, Row{Width(edUpperLimit, 20), CheckUpperLimit}), AllowBreach});
  WhenChanged({edExtLimit, edUpperLimit}, [this] { UpdateActions(); });
}

QString TdlgTransOprLoadPosn::ConfirmPrompt() {
  return ConfirmOprLoadPosn();
}

void TdlgTransOprLoadPosn::FormCreate() {
  TdlgPacketFirmTE::FormCreate();
  FitToField(edExtLimit, DefaultTransName(), "LIMIT1");
  FitToField(edUpperLimit, DefaultTransName(), "UPPERLIMIT");
}

void TdlgTransOprLoadPosn::DisplayParams(TVynParams& params) {
  TdlgPacketFirmTE::DisplayParams(params);
  InitNumberEdit(edExtLimit, params.Get("LIMIT1"));
  InitNumberEdit(edUpperLimit, params.Get("UPPERLIMIT"));
  CheckExtLimit->setChecked(VarToStr(params.Get("LIMIT1SET")).startsWith(u'Y'));
  CheckUpperLimit->setChecked(VarToStr(params.Get("UPPERLIMITSET")).startsWith(u'Y'));
  AllowBreach->setChecked(VarToStr(params.Get("ALLOWBREACH")) == "Y");
}

void TdlgTransOprLoadPosn::GatherParams(TVynParams& params) {
  TdlgPacketFirmTE::GatherParams(params);
  if (edExtLimit->Valid()) params.Add("LIMIT1", edExtLimit->AsFixed());
  params.Add("LIMIT1SET", YesNo(CheckExtLimit->isChecked()));
  if (edUpperLimit->Valid()) params.Add("UPPERLIMIT", edUpperLimit->AsFixed());
  params.Add("UPPERLIMITSET", YesNo(CheckUpperLimit->isChecked()));
  params.Add("ALLOWBREACH", YesNo(AllowBreach->isChecked()));
}

bool TdlgTransOprLoadPosn::InputAccepted() const {
  return TdlgPacketFirmTE::InputAccepted() && edExtLimit->Valid() && edUpperLimit->Valid();
}

void TdlgTransOprLoadPosn::SetupFocus() {
  TdlgPacketFirmTE::SetupFocus();
  edExtLimit->setFocus();
}

}  // namespace salvent
