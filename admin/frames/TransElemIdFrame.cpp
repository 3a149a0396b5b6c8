#include "admin/frames/TransElemIdFrame.h"

#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

constexpr TText FirmCaption{"TransElemId", "FirmCaption", "Firm:"};
constexpr TText UserCaption{"TransElemId", "UserCaption", "Trader:"};

struct TIdList {
  const char *key, *table, *fields, *order;
};

/// By whether the profile shows firms by name, then by whether users are listed.
constexpr TIdList IdLists[2][2] = {{{"FIRMID", "FIRMS", "FIRMID;FIRMNAME", "FIRMID"},
                                    {"USERID", "USERS", "USERID;USERNAME;FIRMID;FIRMID.TEXT", "FIRMID,USERID"}},
                                   {{"FIRMID", "FIRMS", "FIRMNAME;FIRMID", "FIRMNAME"},
                                    {"USERID", "USERS", "USERNAME;USERID;FIRMID.TEXT;FIRMID", "FIRMID.TEXT,USERNAME"}}};

constexpr int IdLength = 12;
constexpr int NameLength = 30;

const TIdList& IdList(bool users) {
  return IdLists[Settings().Profile().ShowCpFirmName][users];
}

}  // namespace

TfrmTransElemId::TfrmTransElemId(QWidget* owner)
    : TfrmBaseTransElem(owner), fFirmCaption(FirmCaption()), fUserCaption(UserCaption()) {
  lcId->SetStyle(lcsDropDownList);
  TTextLimit::Set(lcId, IdLength);
  lcId->SetSortable(true);
  lcId->AutoDropDownCount = true;
  SetLayout(Field(IdLabel, Width(lcId, 30)));
  WhenChanged({lcId}, [this] { ReportChange(lcId); });
}

void TfrmTransElemId::SetCaptions(const QString& firm, const QString& user) {
  fFirmCaption = firm;
  fUserCaption = user;
  IdLabel->setText(GetUserIdMode() ? fUserCaption : fFirmCaption);
}

void TfrmTransElemId::SetListMode(TListMode mode) {
  if (std::exchange(fListMode, mode) != mode) SetupList();
}

void TfrmTransElemId::RefreshList() {
  if (TVynView* view = lcId->ListSource()) view->Refresh();
}

void TfrmTransElemId::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  fInitialized = true;
}

void TfrmTransElemId::SetupList() {
  IdLabel->setText(GetUserIdMode() ? fUserCaption : fFirmCaption);
  if (!fInitialized || fListMode == lmNone) return;
  FreeVynLookup(lcId);
  const TIdList& list = IdList(GetUserIdMode());
  // The list shows names where the profile asks for them, which are longer than ids.
  TTextLimit::Set(lcId, Settings().Profile().ShowCpFirmName ? NameLength : IdLength);
  lcId->SetKeyField(list.key);
  lcId->SetListFields(list.fields);
  lcId->SetListSource(NeedTable(*Dialog()->Store(), list.table)
                          ->Select(list.order, {}, [this](TVynView* view, TVynRecord* row, bool& accept) {
                            if (accept && OnAccept) OnAccept(view, row, accept);
                          }));
}

void TfrmTransElemId::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  if (fListMode == lmNone) fListMode = params.Find("FIRMID") ? lmFirm : lmUser;
  SetupList();
  if (const TVynParam* param = params.Find(IdList(GetUserIdMode()).key)) lcId->SetKeyValue(param->Value());
}

void TfrmTransElemId::GatherParams(TVynParams& params) {
  params.Add(IdList(GetUserIdMode()).key, Id());
  TfrmBaseTransElem::GatherParams(params);
}

bool TfrmTransElemId::InputAccepted() const {
  return TfrmBaseTransElem::InputAccepted() && !Id().isEmpty();
}

void TfrmTransElemId::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcId);
  fInitialized = false;
}

}  // namespace salvent
