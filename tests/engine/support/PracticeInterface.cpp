#include "tests/engine/support/PracticeInterface.h"

#include "store/criteria/VynParams.h"

namespace salvent {

PracticeInterface::PracticeInterface(simulator::ExchangeOptions options, TValueSets* valueSets,
                                     const simulator::PracticeUser& user)
    : TestHost("TE", valueSets),
      Exchange(std::move(options)),
      fSession(fFront.LogOn({{{"USERID", user.id}, {"PASSWORD", user.password}, {"INTERFACE", "IFC_Trade9"}}})) {
  RegisterInterfaceOverlays();
  Iface.MarketType = mktCurrency;
  Iface.LoadFromBuf(QByteArray::fromStdString(fSession->Structure(3)), 3);
  Iface.CreateVynStore(Store, Store, false);
  Iface.PopulateEnums(Store);

  for (const char* table : {"MARKETS", "INSTRUMENTS", "CURRENCY", "SETTLECODES", "FIRMS"}) Load(table);
  for (TVynRecord* board : Load("BOARDS")->Records()) board->Modify([&] { board->SetDataN("SYS_USERSTATUS", true); });
  Load("SECURITIES");
}

TVynTable* PracticeInterface::Load(const QString& table, const TVynParams* params) {
  const QString text = Iface.Tables.Find(table)->ConstructParamString(params);
  const QString key = table + u':' + text;
  if (!fOpenings.contains(key)) {
    fOpenings[key] = {fSession->Open(table.toStdString(), ToAnsi(text).toStdString()), std::ssize(fOpenings) + 1};
  }
  TOpening& opening = fOpenings[key];
  const simulator::Rows rows = fSession->Read(opening.Cursor, true);
  Parse(table, WireInt(0) + WireInt(rows.count) + QByteArray::fromStdString(rows.bytes), {opening.Handle, text});
  return Table(table);
}

QString PracticeInterface::Execute(const QString& transaction, const TVynParams& params) {
  const QByteArray text = ToAnsi(Iface.Transactions.Find(transaction)->ConstructParamString(&params));
  return FromAnsi(fSession->Execute(transaction.toStdString(), text.toStdString()));
}

}  // namespace salvent
