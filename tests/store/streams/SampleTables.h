#pragma once

#include <QBuffer>

#include "store/VynData.h"
#include "store/streams/TableStream.h"

namespace salvent {

/// A table with every kind of slot that a stream treats apart, and the master of its lookups.
struct SampleTables {
  explicit SampleTables(TVynTableOptions options) {
    Firms->Columns().Add("ID", dtAnsiString);
    Firms->Columns().Add("NAME", dtMemoString);
    Firms->SetPrimaryKey("ID");
    Firms->Insert({"A", "Alpha"});
    Firms->Insert({"B", "Beta"});

    Deals->SetOptions(options);
    TVynColumnList& columns = Deals->Columns();
    columns.Add("NO", dtInteger);
    columns.Add("PRICE", dtFixed);
    columns.Add("NOTE", dtMemoString);
    columns.Add("BUYER", dtAnsiString)->SetLength(4);
    columns.Add("SELLER", dtAnsiString)->SetLength(4);
    columns.Add("BUYERNAME", "FIRMS", "BUYER", "ID", "NAME");
    columns.Add("SELLERNAME", "FIRMS", "SELLER", "ID", "NAME")->SetVirtualKey(true);
    columns.Add("TITLE", dtWideString)->SetLength(4);
    columns.Add("REMARK", dtMemoString);
    Deals->SetPrimaryKey("NO");
  }

  void Fill() const {
    Deals->Insert({1, TFixed(150, 2), "first", "A", "B", {}, {}, "Рубл", "last"})->SetDecimals(4);
    Deals->Insert({2, Null, "", "B"})->SetRowFlags(rfHighlight);
    Deals->Insert({3});
  }

  TVynStore Store{Stores().GenerateName("Sample")};
  TVynTable* Firms = Store.Tables().Add("FIRMS");
  TVynTable* Deals = Store.Tables().Add("DEALS");
};

inline QByteArray SaveToBytes(TVynTable& table, bool saveStructure = true) {
  QBuffer stream;
  stream.open(QIODevice::WriteOnly);
  SaveToStream(table, stream, saveStructure);
  return stream.data();
}

inline void LoadFromBytes(TVynTable& table, QByteArray bytes, const TVynFilterRecordEvent& filter = {}) {
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadOnly);
  LoadFromStream(table, stream, filter);
}

}  // namespace salvent
