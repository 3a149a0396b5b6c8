#pragma once

#include <gmock/gmock.h>

#include "platform/Clock.h"
#include "simulator/exchange/Market.h"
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

/// Compares the rows only once the counts agree: with thousands of trades a comparison takes a good part of a second in
/// an instrumented build, and a wait asks on every pass of the event loop, which may bring a single page of rows.
inline bool HasAllTrades(TestSession& session) {
  const std::size_t theirs = (*session.Simulator.Lock())["ALL_TRADES"].Rows().size();
  return std::cmp_equal(session->NeedVynTable("ALL_TRADES")->Records().Count(), theirs) &&
         SameRows(session, "ALL_TRADES", {"TRADENO", "PRICE", "QUANTITY"});
}

/// Has the gateway end the session at the next request of that kind.
inline void Terminate(simulator::Gateway& gateway, Request request) {
  gateway.Inject(Fault::Refuse(simulator::Status::SystemUnavailable).On(request));
}

}  // namespace salvent
