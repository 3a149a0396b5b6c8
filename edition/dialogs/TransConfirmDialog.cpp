#include "edition/dialogs/TransConfirmDialog.h"

#include "edition/dialogs/TransferDialogs.h"
#include "engine/UlmarManager.h"
#include "engine/model/KelmaMessage.h"
#include "market/members/UserFirmJunction.h"
#include "ui/desktop/shell/ShellServices.h"

namespace salvent {
namespace {

/// The directions of an account that assigns and one that withdraws.
constexpr char16_t Direction[] = u"BS";

/// Whether the counterparty's firm is listed: the deal or transfer goes to another member's account.
bool IsCP(const TVynParams* params) {
  const TVynParam* firm = params ? params->Find("CPFIRMID") : nullptr;
  return firm && firm->Visible();
}

}  // namespace

void TdlgTransConfirmationCU::ShowParams(const QString& transName, const TVynParams& params) {
  BS = params.Get("BUYSELL");
  TdlgTransConfirmation::ShowParams(transName, params);
}

QString TdlgTransConfirmationCU::GetParamName(const QString& name, const TKelmaField* field) const {
  const QString transaction = fTransaction ? fTransaction->Name.toUpper() : QString();
  if (transaction == "COMPLEX_TRANSFER" || transaction == "COMPLEX_NEGDEAL" || transaction == "COMPLEX_NEGDEAL_SWAP") {
    const QString side = VarToStr(BS);
    const bool selling = side == "S" ? true : side == "B" ? false : !IsCP(fParams);
    QString label;
    if (name.compare("ACCOUNT", Qt::CaseInsensitive) == 0) {
      label = TdlgTransTransfer::PositionPrompt(QChar(Direction[selling ? 1 : 0]));
    } else if (name.compare("CPACCOUNT", Qt::CaseInsensitive) == 0) {
      label = TdlgTransTransfer::PositionPrompt(QChar(Direction[selling ? 0 : 1]));
    }
    if (!label.isEmpty()) return label;
  }
  return TdlgTransConfirmation::GetParamName(name, field);
}

QString TdlgTransConfirmationCU::GetDisplayValue(const QString& name, const TKelmaField* field,
                                                 const Variant& value) const {
  if (name == "BUYSELL") BS = value;
  QString text = TdlgTransConfirmation::GetDisplayValue(name, field, value);
  if (fTransaction && name == "USERFIRMID" && IsAdministrator()) {
    // The member's user and its firm, so that an administrator sees on whose behalf the transaction goes.
    const TUserFirmJunction* junction = TUserFirmJunction::Instance();
    const QString firm = junction ? junction->FirmOfUser(VarToStr(value), true) : QString();
    if (!firm.isEmpty()) text += ";" + firm;
  }
  return text;
}

void RegisterTransConfirmation() {
  RegisterClasses<TdlgTransConfirmationCU>();
  TransConfirmationDialogClass = &ClassOf<TdlgTransConfirmationCU>();
}

}  // namespace salvent
