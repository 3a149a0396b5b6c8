#pragma once

#include "tests/store/support/TestTable.h"

namespace test {

/// The tables that alerts are watched with: the instruments, the alerts, and the log that firing alerts write.
struct AlertTables {
  explicit AlertTables(const salvent::TestTable::Rows& securities)
      : Securities("SECBOARD char 4 key, SECCODE char 12 key, LAST fixed, BID fixed, NUMTRADES int 4", securities) {}

  salvent::TestTable Securities;
  salvent::TestTable Alerts{
      "NAME char 32, SECBOARD char 4, SECCODE char 12, ENABLED char 1, STARTTIME time, STOPTIME time, FIREMODE char 1, "
      "URGENCY char 1, ISACTIVE char 1, FIREDATE date, FIRETIME time, FIELD char 32, RELATION char 16, VALUE fixed, "
      "LIMIT fixed"};
  salvent::TestTable Log{
      "ALERT int64, TIME time, NAME char 32, SECBOARD char 4, SECCODE char 12, URGENCY char 1, TEXT char 256"};
};

}  // namespace test
