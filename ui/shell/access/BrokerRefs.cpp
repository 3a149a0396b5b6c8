#include "ui/shell/access/BrokerRefs.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaField.h"
#include "engine/model/KelmaIface.h"
#include "engine/model/KelmaMessage.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/criteria/VynParams.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/shell/BaseMainForm.h"

namespace salvent {
namespace {

constexpr int MaxClientCode = 12;
constexpr int MaxReference = 20;

/// By the lower-level flag.
constexpr const char* LinkNames[] = {"FIRMID", "FIRMID;CLEARINGFIRMID"};
constexpr const char* CheckColumns[] = {"FIRMID", "CLEARINGFIRMID"};

/// The position of the whole run of names in the entry, or -1.
qsizetype FindRun(const QString& entry, const QString& names) {
  const QString upper = entry.toUpper();
  const QString wanted = names.toUpper();
  for (qsizetype from = upper.indexOf(wanted); from >= 0; from = upper.indexOf(wanted, from + 1)) {
    const qsizetype end = from + wanted.size();
    const bool starts = from == 0 || upper[from - 1] == u';';
    const bool ends = end == upper.size() || upper[end] == u';';
    if (starts && ends) return from;
  }
  return -1;
}

}  // namespace

TBrokerRefs::TBrokerRefs(TfmBaseMain& main) : TShellModule(main) {}

bool TBrokerRefs::Active() const {
  const TKelmaIface* market = Main.HasSessionData() ? UlmarManager().Market() : nullptr;
  return market && market->Options.Has(kmoClientCode) && Settings().Profile().SlashInBrokerRef;
}

void TBrokerRefs::SplitBrokerRef(TVynParams& params, const QString& refName, const QString& codeName) {
  const TVynParam* reference = params.Find(refName);
  if (!reference) return;
  const TVynParam* code = params.Find(codeName);
  QString clientCode = code ? VarToStr(code->Value()) : QString();
  QString text = VarToStr(reference->Value());
  if (text.startsWith("//")) text.remove(0, 1);
  if (const qsizetype slash = text.indexOf(u'/'); slash >= 0) {
    if (clientCode.isEmpty()) clientCode = text.left(std::min<qsizetype>(slash, MaxClientCode));
    text = text.mid(slash + 1, MaxReference);
  } else {
    text = text.left(MaxReference);
  }
  params.Put(codeName, clientCode);
  params.Put(refName, text);
}

void TBrokerRefs::FormatBrokerRef(const TKelmaMessage&, const TKelmaField& field, const Variant& value, int,
                                  const TVynParams* params, QString& text) const {
  // Every field of a transaction passes here, so the name goes first.
  const char* codeName = nullptr;
  if (SameText(field.Name, u"BROKERREF")) {
    codeName = "CLIENTCODE";
  } else if (SameText(field.Name, u"CPBROKERREF")) {
    codeName = "CPCLIENTCODE";
  }
  if (!codeName || !Active()) return;
  const TVynParam* code = params ? params->Find(codeName) : nullptr;
  text = CombineBrokerRef(code ? VarToStr(code->Value()) : QString(), VarToStr(value), field.Size);
}

QString TBrokerRefs::CombineBrokerRef(const QString& clientCode, const QString& reference, int size) {
  QString text = clientCode + u'/' + reference;
  if (text == "/") text.clear();
  return text.left(size).leftJustified(size);
}

QString TBrokerRefs::ReplaceLinkNames(const QString& entry, const QString& oldNames, const QString& newNames) {
  if (newNames.size() >= oldNames.size() && FindRun(entry, newNames) >= 0) return entry;
  const qsizetype found = FindRun(entry, oldNames);
  if (found < 0) return entry;
  QString replaced = entry;
  return replaced.replace(found, oldNames.size(), newNames);
}

void TBrokerRefs::SwitchRelationParams(TMasterPeer* master, const QString& oldNames, const QString& newNames,
                                       const QString& checkColumn) const {
  if (!master) return;
  for (TDetailPeer* detail : master->Details()) {
    const auto* browse = qobject_cast<const TVynBrowseAction*>(detail->Action());
    const TVynTable* table = browse ? Main.MainStore().Tables().Find(browse->Table) : nullptr;
    if (!table || !table->Columns().Find(checkColumn)) continue;
    QStringList fields = detail->Fields();
    bool changed = false;
    for (QString& entry : fields) {
      const QString replaced = ReplaceLinkNames(entry, oldNames, newNames);
      changed = changed || replaced != entry;
      entry = replaced;
    }
    if (changed) detail->SetFields(fields);
  }
}

void TBrokerRefs::SwitchFirmRelations(bool lowerLevel) {
  FirmFilterParams = LinkNames[lowerLevel ? 1 : 0];
  SwitchRelationParams(FirmMaster, LinkNames[lowerLevel ? 0 : 1], LinkNames[lowerLevel ? 1 : 0],
                       CheckColumns[lowerLevel ? 1 : 0]);
}

void TBrokerRefs::InitializeDataHandlers(TUlmarManager& manager, TVynStore&) {
  TKelmaIface* market = manager.Market();
  if (!market) return;
  for (TKelmaMessage* transaction : market->Transactions) {
    if (!transaction->Input.Find("BROKERREF") && !transaction->Input.Find("CPBROKERREF")) continue;
    transaction->ValueFormatters.push_back(
        [this](const TKelmaMessage& message, const TKelmaField& field, const Variant& value, int decimals,
               const TVynParams* params,
               QString& text) { FormatBrokerRef(message, field, value, decimals, params, text); });
  }
}

void TBrokerRefs::SessionClosed() {
  SwitchFirmRelations(false);
  FirmMaster = nullptr;
}

}  // namespace salvent
