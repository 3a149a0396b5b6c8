/* usage: corvel_client CONNECTION-STRING
 * Has a router echo a plain packet, a compacted one and a jumbo one, and expects to lose the link once. */
#include <string.h>

#include "libcorvel/corvel.h"
#include "tests/router/programs/check.h"

enum { kRepeat = 0x100 }; /* the stand-in router echoes a message of this type sd times */

static int Count(void* context, int reserved, const TPXOConnEvent* event) {
  ++((int*)context)[event->event];
  return reserved;
}

static TPXORcvpktInfo Echo(int cidx, unsigned flags, unsigned times) {
  char data[1000];
  TPXOMsg message = {.type = kRepeat, .len = sizeof data, .sd = times};
  TPXORcvpktInfo info;
  const char* echoed = NULL;
  int sidx = -1;
  int ridx = -1;
  memset(data, 'x', sizeof data);
  CHECK(PXOSndpktNew(cidx, flags, NULL, &sidx) == PXO_OK && PXOSndpktAddMsg(sidx, &message, data) == PXO_OK);
  CHECK(PXOSndpktSend(sidx) == PXO_OK && PXORcvpktWait(cidx, 0, &ridx) == PXO_OK);
  CHECK(PXORcvpktInfo(ridx, &info) == PXO_OK && info.msgs == times);
  while (times-- > 0) {
    CHECK(PXORcvpktGetMsg(ridx, &message, &echoed) == PXO_OK);
    CHECK(message.len == sizeof data && memcmp(echoed, data, sizeof data) == 0);
  }
  CHECK(PXORcvpktGetMsg(ridx, &message, &echoed) == PXO_ERR_NO_MESSAGE && PXORcvpktRelease(ridx) == PXO_OK);
  return info;
}

int main(int argc, char** argv) {
  char text[100];
  unsigned size = sizeof text;
  int events[3] = {0};
  int cidx = -1;
  CHECK(argc == 2 && PXOInit(0) == PXO_OK);
  CHECK(PXOConnNew(argv[1], 0, Count, events, &cidx, text, &size) == PXO_OK && strcmp(text, "Welcome") == 0);

  CHECK(Echo(cidx, PXO_PACKET_NO_COMPACTION, 1).wire_len == 1052);
  CHECK(Echo(cidx, 0, 1).wire_len < 100);
  CHECK(Echo(cidx, PXO_PACKET_NO_COMPACTION, 100).wire_len == 101636);

  CHECK(events[PXO_EVENT_CONNECTED] == 2 && events[PXO_EVENT_LOST] == 1 && PXOConnDestroy(cidx) == PXO_OK);
  return 0;
}
