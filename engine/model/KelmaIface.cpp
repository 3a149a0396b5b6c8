#include "engine/model/KelmaIface.h"

#include <algorithm>

#include "engine/books/OrderBooks.h"
#include "engine/decoding/PurgedOrders.h"
#include "engine/model/StructureReply.h"
#include "engine/tables/QELTables.h"

namespace salvent {

QString MakeQelName(const QString& sessionId, const QString& name) {
  return sessionId + u':' + name;
}

TKelmaIface::TKelmaIface(IKelmaIfaceHost& host, TValueSets* valueSets, TSecurityAttributeList& securityAttributes,
                         QStringList systemIDs)
    : Host(host), ValueSets(valueSets), SecProps(securityAttributes), SystemIDs(std::move(systemIDs)) {}

TKelmaIface::~TKelmaIface() = default;

void TKelmaIface::LoadFromBuf(QByteArrayView reply, int version) {
  ReadStructureReply(*this, reply, version);
  FindWellKnownTables();

  if (const TKelmaMessage* order = Transactions.Find("ORDER")) {
    const auto isLonger = [&](const char* name, int size) {
      const TKelmaField* field = order->Input.Find(name);
      return field && field->Size > size;
    };
    Options.Set(kmoClientCode, order->Input.Find("CLIENTCODE"));
    Options.Set(kmoBigQuantity, isLonger("QUANTITY", 10));
    Options.Set(kmoBigPrice, isLonger("PRICE", 9));
  }
  Options.Set(kmoSettleCode, HasTransactionField("NEGDEAL", "SETTLECODE"));
}

void TKelmaIface::FindWellKnownTables() {
  const auto either = [this](const char* name, const char* otherName) {
    TKelmaMessage* table = Tables.Find(name);
    return table ? table : Tables.Find(otherName);
  };
  SecTable = either("SECS", "SECURITIES");
  BoardTable = Tables.Find("BOARDS");
  InstrTable = either("INSTRUMENTS", "INSTRS");
  IndexesTable = Tables.Find("INDEXES");
  OrdersTable = Tables.FindByType(kttOrders);
  OrderBookTable = either("EXT_ORDERBOOK", "ORDERBOOK");
}

TKelmaEnumType* TKelmaIface::UseEnumeration(const QString& name, const TKelmaMessage& user, const QString& field,
                                            const QString& source) {
  TKelmaEnumType* type = Types.Find(name);
  if (!type) {
    throw EQELError(Format("Error loading market \"%s\" structure: enum \"%s\" for %s.%s not defined.", Name, name,
                           user.Name, field),
                    source);
  }
  if (std::ranges::find(UsedEnums, type) == UsedEnums.end()) UsedEnums.push_back(type);
  return type;
}

bool TKelmaIface::HasTransactionField(const QString& transactionName, const QString& fieldName) const {
  const TKelmaMessage* transaction = Transactions.Find(transactionName);
  return transaction && transaction->Input.Find(fieldName);
}

}  // namespace salvent
