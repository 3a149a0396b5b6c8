#include "ui/transactions/frames/TransElemMBISecFrame.h"

#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "foundation/utils/Utils.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr int MinDropDownCount = 8;

void Hide(QLabel* label, TVynLookupCombo* combo) {
  combo->setEnabled(false);
  label->hide();
  combo->hide();
}

}  // namespace

TfrmTransElemMBISec::TfrmTransElemMBISec(QWidget* owner) : TfrmBaseTransElem(owner) {
  const std::pair<TVynLookupCombo*, const char*> lists[] = {{lcMarket, "MARKETID;MARKETNAME;MARKETID"},
                                                            {lcBoard, "BOARDID;BOARDNAME;BOARDID"},
                                                            {lcInstr, "INSTRID;INSTRNAME;INSTRID"},
                                                            {lcSec, "SECCODE;SHORTNAME;SECCODE"}};
  for (const auto& [combo, fields] : lists) {
    const QString key = QString(fields).section(u';', 0, 0);
    combo->SetKeyField(key);
    combo->SetListFields(QString(fields).section(u';', 1));
    combo->SetStyle(lcsDropDownList);
    combo->AutoDropDownCount = true;
    combo->SetSortable(true);
    On(combo, &TVynLookupCombo::textChanged, [this, combo] { ListChange(combo); });
  }
  SetLayout(ScopeRows());
}

TLayoutItem TfrmTransElemMBISec::ScopeRows() {
  return Column{Field(Market, Width(lcMarket, 30)), Field(Board, Width(lcBoard, 30)), Field(Instr, Width(lcInstr, 30)),
                Field(Sec, Width(lcSec, 30))};
}

void TfrmTransElemMBISec::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TUlmarManager& manager = *Dialog()->Manager();
  const bool markets = !(HasShellServices() && ShellServices().GUIBehaviour().Has(ibNoMarkets));
  const bool instruments = !manager.MarketType().Has(mktAuction);
  if (markets) manager.LoadTable("MARKETS");
  manager.LoadTable("BOARDS");
  if (instruments) manager.LoadTable("INSTRUMENTS");
  manager.LoadTable("SECUNIQ");

  QString marketFilter = "(MARKETNAME <> '')";
  QString scopeFilter;
  const TVynMarketType market = Dialog()->GetMarketType();
  if (market != mktAnything) {
    scopeFilter = Format("(%s='%s')", "SYS_MARKETID", NameOfMarket(market));
    marketFilter += " and " + scopeFilter;
  }
  TVynTableList& tables = Dialog()->Store()->Tables();
  if (instruments) {
    lcInstr->SetListSource(tables.GetTable("INSTRUMENTS")->Select("INSTRNAME", sInstrTypeFilter(market)));
  } else {
    Hide(Instr, lcInstr);
  }
  if (markets) {
    lcMarket->SetListSource(tables.GetTable("MARKETS")->Select("MARKETNAME", marketFilter));
  } else {
    Hide(Market, lcMarket);
  }
  lcBoard->SetListSource(tables.GetTable("BOARDS")->Select("BOARDNAME", scopeFilter));
  lcSec->SetListSource(tables.GetTable("SECUNIQ")->Select("SHORTNAME", scopeFilter));
}

void TfrmTransElemMBISec::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  for (TVynLookupCombo* combo : {lcMarket, lcBoard, lcInstr, lcSec}) FreeVynLookup(combo);
}

void TfrmTransElemMBISec::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  const std::pair<const char*, TVynLookupCombo*> scope[] = {
      {"MARKETID", lcMarket}, {"BOARDID", lcBoard}, {"INSTRID", lcInstr}, {"SECCODE", lcSec}};
  for (const auto& [name, combo] : scope) {
    if (const TVynParam* param = params.Find(name)) combo->SetKeyValue(param->Value());
  }
}

void TfrmTransElemMBISec::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  const std::pair<const char*, TVynLookupCombo*> scope[] = {
      {"MARKETID", lcMarket}, {"BOARDID", lcBoard}, {"INSTRID", lcInstr}, {"SECCODE", lcSec}};
  for (const auto& [name, combo] : scope) {
    if (combo->RowIndex() >= 0) params.Put(name, combo->KeyValue());
  }
}

void TfrmTransElemMBISec::ListChange(TVynLookupCombo* sender) {
  ReportChange(sender);
}

TfrmTransElemIdMBISec::TfrmTransElemIdMBISec(QWidget* owner) : TfrmTransElemMBISec(owner) {
  lcId->SetStyle(lcsDropDownList);
  lcId->SetSortable(true);
  On(lcId, &TVynLookupCombo::textChanged, [this] { ListChange(lcId); });
  SetLayout(Column{Field(Id, Width(lcId, 30)), ScopeRows()});
}

void TfrmTransElemIdMBISec::FinalizeControls() {
  TfrmTransElemMBISec::FinalizeControls();
  FreeVynLookup(lcId);
}

void TfrmTransElemIdMBISec::DisplayParams(TVynParams& params) {
  TfrmTransElemMBISec::DisplayParams(params);
  const TVynParam* id = params.Find("FIRMID");
  if (!id) {
    fUserIdMode = true;
    id = params.Find("USERID");
  }
  Id->setText(ExtractStrHalf(Id->text(), fUserIdMode));
  const bool names = Settings().Profile().NamesInsteadOfIds;
  struct TIdList {
    const char *key, *table, *fields, *order;
  };
  // By the profile's choice of names, then by the mode.
  static constexpr TIdList lists[2][2] = {
      {{"FIRMID", "FIRMS", "FIRMID;FIRMNAME", "FIRMID"},
       {"USERID", "USERS", "USERID;USERNAME;FIRMID;FIRMID.TEXT", "FIRMID,USERID"}},
      {{"FIRMID", "FIRMS", "FIRMNAME;FIRMID", "FIRMNAME"},
       {"USERID", "USERS", "USERNAME;USERID;FIRMID.TEXT;FIRMID", "FIRMID.TEXT,USERNAME"}}};
  const TIdList& list = lists[names][fUserIdMode];
  lcId->SetKeyField(list.key);
  lcId->SetListFields(list.fields);
  TVynViewPtr view = Dialog()->Store()->Tables().GetTable(list.table)->Select(list.order);
  lcId->SetDropDownCount(std::max(view->Records().Count(), MinDropDownCount));
  lcId->SetListSource(std::move(view));
  if (id) lcId->SetKeyValue(id->Value());
}

void TfrmTransElemIdMBISec::GatherParams(TVynParams& params) {
  params.Put(fUserIdMode ? "USERID" : "FIRMID", lcId->KeyValue());
  TfrmTransElemMBISec::GatherParams(params);
}

bool TfrmTransElemIdMBISec::InputAccepted() const {
  return TfrmTransElemMBISec::InputAccepted() && lcId->RowIndex() >= 0;
}

void TfrmTransElemIdMBISec::ListChange(TVynLookupCombo* sender) {
  const auto clear = [](std::initializer_list<TVynLookupCombo*> combos) {
    for (TVynLookupCombo* combo : combos) {
      if (combo->RowIndex() >= 0) combo->SetKeyValue({});
    }
  };
  if (sender->RowIndex() >= 0) {
    if (sender == lcMarket) clear({lcBoard, lcInstr, lcSec});
    if (sender == lcBoard) clear({lcMarket, lcInstr});
    if (sender == lcInstr) clear({lcMarket, lcBoard, lcSec});
    if (sender == lcSec) clear({lcMarket, lcInstr});
  }
  TfrmTransElemMBISec::ListChange(sender);
}

void CheckSecUniq(TVynParams& params) {
  const TVynParam* board = params.Find("BOARDID");
  const TVynParam* security = params.Find("SECCODE");
  if (params.Find("MARKETID") || params.Find("INSTRID") || !board || !security) return;
  params.Put("SECUNIQ", Format("0%4s%s", VarToStr(board->Value()), VarToStr(security->Value())));
  params.Delete("BOARDID");
  params.Delete("SECCODE");
}

}  // namespace salvent
