#pragma once

#include <memory>

#include <QByteArrayView>
#include <QDeadlineTimer>

#include "engine/model/KelmaMessage.h"

namespace salvent {

/// Decodes one table's part of a reply into its store table, all at once or a slice of rows at a time, so that the
/// main thread can answer the user between the slices of a long refresh. Each slice freezes the table until
/// TKelmaIface::UnlockTables.
class TTableParse {
public:
  /// Reads the part's header at the start of `reply`, which must outlive the parse.
  TTableParse(TKelmaMessage& message, QByteArrayView reply, TRowSource source);
  ~TTableParse();
  Q_DISABLE_COPY_MOVE(TTableParse)

  /// Decodes rows until none is left, or `deadline` has passed after at least one; returns whether none is left. A part
  /// that replaces the table's or a book's rows goes to its end whatever the deadline, so that no window sees it half
  /// done. Throws EQELError for a malformed row, keeping the rows before it.
  bool Run(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

  int RowCount() const { return fRowCount; }
  /// What follows the part, once every row is decoded.
  QByteArrayView Rest() const { return fRest; }

private:
  class TRows;

  void Freeze();

  TKelmaMessage& fMessage;
  QByteArrayView fRest;
  int fRowCount = 0;
  int fRowsLeft = 0;
  bool fWhole = false;
  bool fFreezesUniqueSecurities = false;
  std::unique_ptr<TRows> fRows;
};

}  // namespace salvent
