#include <cstddef>
#include <cstdint>

#include "tests/engine/support/TestInterface.h"

namespace salvent {
namespace {

/// Short fields of every type and role, so that a few bytes make a row.
TestStructure Structure() {
  return TestStructure()
      .Enum("TSide", 1, {"B", "Buy", ""})
      .Table("KEYED",
             "NO int 1 key, DECIMALS int 2, LOTDIVIDER int 2, MINSTEP float 2, SECBOARD char 4, SECCODE char 12 code, "
             "SIDE char 1 enum=TSide, NOTE char 3 sharp, LAST float 19, VALUE fixed 14.2, QTY point 19, DAY date 8, "
             "TIME time 6, FLAGS bits 9, DONE bool 1")
      .Table("BOOK", "SECBOARD char 4, SECCODE char 12 code, PRICE float 2, UNIQ char 5", TestStructure::OrderBook,
             "SECBOARD char 4, SECCODE char 12 code");
}

constexpr char Overlay[] = R"xml(<ModifyTables>
  <Table Name="KEYED">
    <Field Name="QTY" Qty="True"/>
    <Field Name="LAST" Rate="True"/>
    <Add Name="DELTA" Type="FloatPoint" Expression="Change(LAST)"/>
    <Add Name="MARKET" Size="4" Expression="MarketId"/>
  </Table>
  <Table Name="BOOK"><Field Name="UNIQ" Visible="secuniq"/><Add Name="SYS_VIEWID" Type="IntPtr"/></Table>
</ModifyTables>)xml";

void Receive(QByteArrayView reply) {
  static TestInterface& iface = *new TestInterface(Structure(), Overlay);
  iface.Securities.Add(TKelmaSecurity::Of("1111", "111111111111"), {.Decimals = 2});
  for (const TKelmaMessage* table : iface->Tables) {
    try {
      // The second time the rows are updates.
      for (int pass = 0; pass < 2; ++pass) iface.Parse(table->Name, reply, {1, "1111111111111111"});
    } catch (const Exception&) {
      // The proper answer to a bad reply.
    }
    table->VynTable->Clear();
  }
}

}  // namespace
}  // namespace salvent

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  salvent::Receive(QByteArrayView(data, static_cast<qsizetype>(size)));
  return 0;
}
