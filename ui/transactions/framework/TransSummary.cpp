#include <algorithm>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaMessage.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "ui/transactions/framework/TransConfirmation.h"

namespace salvent {
namespace {

/// Writes the main parameters of a transaction on one line, and counts those that it has shown.
class TSummaryWriter {
public:
  TSummaryWriter(const TKelmaMessage& transaction, const TVynParams& params)
      : fTransaction(transaction), fParams(params), fDecimals(transaction.GetDecimalsForParams(&params)) {}

  QString Write() {
    WriteOrder();
    WriteParties();
    WriteMessage();
    const auto visible = std::ranges::count_if(
        fParams, [&](const TVynParam& param) { return param.Visible() && fTransaction.Input.Find(param.Alias()); });
    return fShown < visible ? fText + "..." : fText;
  }

private:
  void WriteOrder() {
    AddFirst({"ORDERNO", "QUOTENO", "DEALNO", "REPORTNO", "CPREPORTNO", "TRADENO"}, "№\u00A0%s ");
    Add("BUYSELL");
    Add("QUANTITY");
    Add("SECBOARD", Has("SECCODE") ? "%s:" : "%s ");
    Add("SECCODE");
    Add("BOARDID");
    if (Has("PRICE") && !VarEqual(0.0, fParams.Get("PRICE"))) {
      if (!Add("CONDITION")) fText += "x ";
      Add("PRICE");
    }
    Add("SETTLECODE", "(%s) ");
  }

  void WriteParties() {
    AddFirst({"ACCOUNT", "TRDACCID"});
    if (Has("CPFIRMID")) {
      const QString firm = Settings().Profile().ShowCpFirmName ? Lookup("CPFIRMID") : Raw("CPFIRMID");
      fText += Format("-> %s%s", firm, Has("CPACCOUNT") ? ":" : " ");
    }
    Add("CPACCOUNT", Has("CPFIRMID") ? "%s " : "-> %s ");
    AddFirst({"TRADERID", "USERID"});
  }

  void WriteMessage() {
    if (Has("URGENCY") && Raw("URGENCY") == "U") fText += "! ";
    for (const char* recipient : {"USERIDTO", "FIRMIDTO", "EXCHANGE"}) Add(recipient, Has("MESSAGE") ? "%s:" : "%s ");
    if (Has("MESSAGE")) fText += Raw("MESSAGE");
    Add("LANGUAGEID", "%s");
    Add("CBPLIMIT");
  }

  bool Add(const char* name, const char* pattern = "%s ") {
    if (!Has(name)) return false;
    fText += Format(pattern, Lookup(name));
    return true;
  }

  void AddFirst(std::initializer_list<const char*> names, const char* pattern = "%s ") {
    for (const char* name : names) {
      if (Add(name, pattern)) return;
    }
  }

  bool Has(const char* name) const {
    const TVynParam* param = fParams.Find(name);
    return param && param->Visible() && !param->Value().IsNull() && fTransaction.Input.Find(name);
  }

  QString Raw(const char* name) {
    ++fShown;
    return VarToStr(fParams.Get(name));
  }

  QString Lookup(const char* name) {
    ++fShown;
    const TVynParam& param = *fParams.Find(name);
    const TKelmaField& field = *fTransaction.Input.Find(name);
    QStringList texts;
    for (int i = 0; i < GetParamValueCount(param); ++i) {
      texts.append(VarToStr(field.LookupValue(GetParamValue(param, i), fDecimals)));
    }
    return texts.join("; ");
  }

  const TKelmaMessage& fTransaction;
  const TVynParams& fParams;
  const int fDecimals;
  QString fText;
  int fShown = 0;
};

}  // namespace

QString MainTransactionParams(const QString& transName, const TVynParams& params) {
  const TUlmarManager* manager = TUlmarManager::Instance();
  if (const TKelmaMessage* transaction = manager ? manager->FindTransaction(transName) : nullptr) {
    return TSummaryWriter(*transaction, params).Write();
  }
  return params.VisibleCount() > 0 ? "..." : "";
}

}  // namespace salvent
