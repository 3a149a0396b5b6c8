/* usage: vandrel_client PARAMETERS
 * Connects, reads the structure, opens and refreshes a table and sends a transaction, and prints what it gets. */
#include <stdio.h>
#include <stdlib.h>

#include "libvandrel/common/vandrel.h"

static int Check(TQELResult result, const char* text) {
  if (result >= 0) return result;
  printf("failed: %s %s\n", QELErrorMsg(result), text);
  exit(EXIT_FAILURE);
}

int main(int argc, char** argv) {
  char text[QEL_TEXT_SIZE];
  TQELMsg* msg = NULL;
  const int connection = Check(QELConnect(argc > 1 ? argv[1] : NULL, text), text);
  printf("%s\n", text);

  Check(QELStructure(connection, &msg), "");
  printf("structure: %u bytes\n", msg->DataLen);

  const int table = Check(QELOpenTable(connection, "PRICES", "", 1, &msg), "");
  printf("opened: %d rows\n", ((const TQELTable*)(msg + 1))->RowCount);

  Check(QELAddTable(connection, table, 7), "");
  Check(QELRefresh(connection, &msg), "");
  printf("refreshed: %d tables\n", ((const TQELTables*)(msg + 1))->TblCount);

  Check(QELExecTrans(connection, "ORDER", "BUY 10", text), text);
  printf("%s\n", text);

  Check(QELCloseTable(connection, table), "");
  return Check(QELDisconnect(connection), "");
}
