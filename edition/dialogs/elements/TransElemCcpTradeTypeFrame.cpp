#include "edition/dialogs/elements/TransElemCcpTradeTypeFrame.h"

#include "engine/UlmarManager.h"
#include "market/members/TransElemMemberFrame.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

constexpr char FieldName[] = "CCPTRADETYPE";
/// The user type that may choose the trade type.
constexpr std::uint32_t TradeTypeUserType = 0x2000000;
/// The key of no particular trade type.
const Variant BlankType{" "};

}  // namespace

TfrmTransElemCcpTradeType::TfrmTransElemCcpTradeType(QWidget* owner) : TfrmBaseTransElem(owner) {
  lcList->SetStyle(lcsDropDownList);
  lcList->SetColumnsHeader(false);
  lcList->SetKeyField(FieldName);
  lcList->SetListFields("SHORTDESCRIPTION");
  SetLayout(Field(Text, Width(lcList, 20)));
  WhenChanged({lcList}, [this] {
    if (lcList->CurrentRow()) fType = lcList->KeyValue();
    ReportChange(lcList);
  });
  // A list that can only show its rows forgets a type it doesn't have yet, and the table may still be loading.
  fListWatch.OnHandle = [this](TVynView*, const TVynEvent& event) {
    if (event.Reason != evRecordSignal) ShowTypeWhenListed();
  };
}

bool TfrmTransElemCcpTradeType::Supported() const {
  return Dialog()->HasTransactionField(FieldName);
}

void TfrmTransElemCcpTradeType::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  TdlgBaseTE& dialog = *Dialog();
  fMemberFrame = dialog.FindFrame<TfrmTransElemMember>();
  fTable = dialog.Store()->Tables().Find("CCPTRADETYPES");
  if (fTable && Supported()) dialog.Manager()->LoadTable(fTable->Name());
  if (!fTable) {
    // The engine's enumeration of the types serves instead, and then a type must be chosen.
    fTable = dialog.Store()->Tables().Find("ENUM_CCPTRADETYPE");
    if (fTable) {
      lcList->SetKeyField("ID");
      lcList->SetListFields("TEXT");
      RequireValue = rvNotNull;
    }
  }
  if (fTable && Supported()) {
    lcList->SetListSource(fTable->Select(lcList->KeyField()));
    fListWatch.SetView(lcList->ListSource());
  }
  UpdateEnabledState();
}

void TfrmTransElemCcpTradeType::UpdateEnabledState() {
  TfrmBaseTransElem::UpdateEnabledState();
  const TVynRecord* user = fMemberFrame ? fMemberFrame->UserLookup()->CurrentRow() : nullptr;
  const bool enabled =
      FrameEnabled() && user && (static_cast<std::uint32_t>(user->AsInt64("USERTYPE")) & TradeTypeUserType) != 0;
  SetEnabled(enabled);
  if (!enabled) ShowType(BlankType);
}

void TfrmTransElemCcpTradeType::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TfrmBaseTransElem::FrameChanged(frame, sender);
  if (frame && frame == fMemberFrame) UpdateEnabledState();
}

void TfrmTransElemCcpTradeType::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  // A disabled element keeps the blank.
  const Variant type = params.Get(FieldName);
  ShowType(Enabled() && VarAssigned(type) ? type : BlankType);
}

void TfrmTransElemCcpTradeType::ShowType(const Variant& type) {
  fType = type;
  lcList->SetKeyValue(type);
}

void TfrmTransElemCcpTradeType::ShowTypeWhenListed() {
  if (!lcList->CurrentRow() && !fType.IsEmpty()) lcList->SetKeyValue(fType);
}

void TfrmTransElemCcpTradeType::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (Enabled() && lcList->CurrentRow()) params.Put(FieldName, lcList->KeyValue());
}

bool TfrmTransElemCcpTradeType::InputAccepted() const {
  return RequireValue == rvAny || lcList->CurrentRow();
}

void TfrmTransElemCcpTradeType::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  fListWatch.SetView(nullptr);
  FreeVynLookup(lcList);
}

}  // namespace salvent
