#pragma once

#include <QScopeGuard>
#include <QTemporaryFile>

#include "engine/model/KelmaIface.h"
#include "engine/overlay/XmlResources.h"
#include "platform/Clock.h"
#include "store/VynData.h"
#include "tests/engine/support/Replies.h"

namespace salvent {

/// An interface and its store without a session around them.
class TestHost : public IKelmaIfaceHost {
public:
  explicit TestHost(const QString& storeName, TValueSets* valueSets = nullptr)
      : Store(storeName), Iface(*this, valueSets, Securities, {storeName, "RE"}) {}

  TKelmaMessage* FindQelTable(const QString& name) override { return Iface.Tables.Find(name); }
  /// A working Monday, whatever the date the test runs on.
  TDateTime TradeSessionDate() const override { return EncodeDate(2027, 1, 4); }
  std::shared_ptr<ISecSettleCodes> CreateSecSettleCodes(TVynStore&) override { return nullptr; }

  TKelmaIface* operator->() { return &Iface; }
  TVynTable* Table(const QString& name) const { return Store.Tables().GetTable(name); }

  /// Decodes a table's reply as a session would.
  int Parse(const QString& table, QByteArrayView reply, const TRowSource& source = {}) {
    const auto unlock = qScopeGuard([this] { Iface.UnlockTables(); });
    return Iface.Tables.Find(table)->ParseData(reply, source);
  }
  int Receive(const QString& table, const std::vector<TestRow>& rows, const TRowSource& source = {}) {
    return Parse(table, TableReply(rows), source);
  }

  TVynStore Store;
  TSecurityAttributeList Securities;
  TKelmaIface Iface;
};

/// A hand-made interface, which like that of a plug-in needs none of the well-known tables.
class TestInterface : public TestHost {
public:
  /// `overlay` is what goes inside the root element.
  explicit TestInterface(const QByteArray& structure, const QString& overlay = {}) : TestHost("TEST") {
    TVynTable* transactions = fMainStore.Tables().Add("SYS_TRANSACTIONS");
    for (const char* name : {"ID", "ALIAS", "NAME", "TABLENAME", "AFFECTEDTABLES"}) {
      transactions->Columns().Add(name, dtMemoString)->SetLength(1000);
    }
    transactions->SetPrimaryKey("ID");

    QTemporaryFile file;
    file.open();
    file.write(("<TEST>" + overlay + "</TEST>").toUtf8());
    file.close();
    RegisterXMLResource("TEConfigurationTest", file.fileName());
    const auto unregister = qScopeGuard([] { UnregisterXMLResource("TEConfigurationTest"); });

    Iface.LoadFromBuf(structure, 3);
    Iface.CreateVynStore(Store, fMainStore, false);
    Iface.PopulateEnums(Store);
  }
  explicit TestInterface(const TestStructure& structure, const QString& overlay = {})
      : TestInterface(structure.Bytes(), overlay) {}

private:
  TVynStore fMainStore{"TESTMAIN"};
};

}  // namespace salvent
