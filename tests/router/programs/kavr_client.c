/* usage: kavr_client CONNECTION-STRING
 * Has a router echo a plain packet, a compacted one and one of several messages. */
#include <arpa/inet.h>
#include <string.h>

#include "libkavr/kavr.h"
#include "tests/router/programs/check.h"

static void Expect(int idx, int number, const char* data, int ref) {
  TKAVRMsg message;
  int userref = 0;
  CHECK(KAVRMessageEx(idx, number, &message, &userref) == KAVR_OK);
  CHECK(userref == ref && message.MsgLen == strlen(data) && memcmp(message.Data, data, message.MsgLen) == 0);
}

int main(int argc, char** argv) {
  char text[100];
  char repetitive[2000] = "";
  int idx = -1;
  unsigned count = 0;
  CHECK(argc == 2 && KAVRInit() == KAVR_OK && KAVRVersion() == 3);
  CHECK(KelmaConnect(argv[1], sizeof text, text, &idx) == KAVR_OK && strcmp(text, "Welcome") == 0);
  CHECK(GetIP(idx) == inet_addr("127.0.0.1") && KAVRSocketAddress(idx) == inet_addr("127.0.0.1"));

  CHECK(KAVRSendEx(idx, 0x1234, "hello", 5, 0x56789ABC) == KAVR_OK && KAVRRecv(idx, 1) == KAVR_OK);
  Expect(idx, 0, "hello", 0x56789ABC);

  memset(repetitive, 'x', sizeof repetitive - 1);
  CHECK(KAVRSend(idx, 1, repetitive, sizeof repetitive - 1) == KAVR_OK && KAVRRecv(idx, 1) == KAVR_OK);
  Expect(idx, 0, repetitive, -1);

  CHECK(KAVRStartPacket(idx, 1, "one", 3) == KAVR_OK);
  CHECK(KAVRAddMessageEx(idx, 1, "two", 3, 2) == KAVR_OK && KAVRAddRequest(idx, 1, "three", 5, 3, 0) == KAVR_OK);
  CHECK(KAVREndPacket(idx) == KAVR_OK && KAVRRecv(idx, 1) == KAVR_OK);
  CHECK(KAVRNumMessages(idx, &count) == KAVR_OK && count == 3);
  Expect(idx, 2, "three", 3);
  Expect(idx, 0, "one", -1);

  CHECK(KAVRDisconnect(idx) == KAVR_OK && GetIP(idx) == 0 && KAVRSocketAddress(idx) == KAVR_ERR_INVALIDCONNECT);
  return 0;
}
