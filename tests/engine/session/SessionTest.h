#pragma once

#include <gmock/gmock.h>

#include "platform/Clock.h"
#include "tests/engine/support/TestSession.h"
#include "tests/foundation/support/ScriptedPrompts.h"

namespace salvent {

using simulator::Fault;
using simulator::Request;

/// Whether the table has the simulator's rows, as far as these numeric columns tell.
inline bool SameRows(TestSession& session, const QString& table, const QStringList& columns) {
  std::multiset<QStringList> ours;
  std::multiset<QStringList> theirs;
  for (const TVynRecord* row : session->NeedVynTable(table)->Records()) {
    QStringList values;
    for (const QString& column : columns) values << QString::number(row->AsDouble(column), 'f', 6);
    ours.insert(values);
  }
  for (simulator::TextRecord& row : session.Simulator.Select(table.toStdString())) {
    QStringList values;
    for (const QString& column : columns) {
      values << QString::number(QByteArray::fromStdString(row[column.toStdString()]).toDouble(), 'f', 6);
    }
    theirs.insert(values);
  }
  return ours == theirs;
}

inline bool HasAllTrades(TestSession& session) {
  return SameRows(session, "ALL_TRADES", {"TRADENO", "PRICE", "QUANTITY"});
}

/// Has the gateway end the session at the next request of that kind.
inline void Terminate(simulator::Gateway& gateway, Request request) {
  gateway.Inject(Fault::Refuse(simulator::Status::SystemUnavailable).On(request));
}

}  // namespace salvent
