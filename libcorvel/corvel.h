/*
 * libcorvel: a client of the exchange's message routers, with connection events and jumbo replies.
 *
 * A connection carries strictly alternating request and reply packets:
 *
 *   PXOConnNew -> (PXOSndpktNew -> PXOSndpktAddMsg* -> PXOSndpktSend ->
 *                  PXORcvpktWait -> PXORcvpktGetMsg* -> PXORcvpktRelease)* -> PXOConnDestroy
 *
 * A lost link is made again and the request resent without the caller's help. A connection may be used by one thread
 * at a time, different connections from different threads. Every function returns a PXOResult: PXO_ERR_HANDLE for a bad
 * index or handle, and a PXO_ERR_NOT_ code, with nothing changed, for a call out of order. Addresses are IPv4, in
 * network byte order. A logon replaces the process's SIGPIPE handler by one that does nothing.
 */
#ifndef CORVEL_H
#define CORVEL_H

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif
#pragma GCC visibility push(default)

enum PXOResult {
  PXO_ERR_PARAMETER_VALUE = -1, /* a value in the connection string breaks its rule */
  PXO_OK = 0,
  PXO_ERR_UNSUPPORTED = 1, /* an unknown API version or flag */
  PXO_ERR_FAILED = 3,      /* a buffer is too short, or a socket can't be made non-blocking */
  PXO_ERR_HANDLE = 4,
  PXO_ERR_NETWORK = 5, /* no router, or the link could not be recovered */
  PXO_ERR_NO_SLOT = 6, /* 4000 connections are open */
  PXO_ERR_TOO_LONG = 7,
  PXO_ERR_NO_MESSAGE = 8,
  PXO_ERR_COMPRESS = 9, /* only in logs */
  PXO_ERR_DECOMPRESS = 10,
  PXO_ERR_NO_MEMORY = 11,
  PXO_ERR_UDP_SERVICE = 12,
  PXO_ERR_TCP_SERVICE = 13,
  PXO_ERR_BIND = 14,
  PXO_ERR_SOCKET = 15,
  PXO_ERR_NO_LOCAL_ADDR = 16,
  PXO_ERR_BROADCAST_LIST = 17,
  PXO_ERR_PREFERRED_LIST = 18,
  PXO_ERR_SOURCE_LIST = 19,
  PXO_ERR_INCORRECT_LINE = 20,
  PXO_ERR_OMITTED_VALUE = 21,
  PXO_ERR_REPEATED_PARAMETER = 22,
  PXO_WARN_PARAMETERS = 23,     /* only in logs */
  PXO_ERR_PARAMS_CONFLICT = 24, /* restrictlist without socketpernet */
  PXO_ERR_NO_SRCLIST = 25,      /* restrictlist without ipsrcorder */
  PXO_ERR_PASSWORD_LENGTH = 26,
  PXO_ERR_LOGON_STRING = 27, /* the logon data break a rule */
  PXO_ERR_NO_INTERFACE = 28,
  PXO_ERR_LOGON_REFUSED = 29, /* the router refused the logon, or hung up on it */
  PXO_ERR_LOGON_TIMEOUT = 30, /* the logon could not be sent, or got no answer in time */
  PXO_ERR_NOT_RECEIVING = 31, /* no reply is awaited, or none is held */
  PXO_ERR_NOT_COMPOSING = 32,
  PXO_ERR_NOT_IDLE = 33,
  PXO_ERR_LOGON_REPLY = 34, /* the answer to the logon is not a logon reply */
  PXO_ERR_NO_CONNECTION_STRING = 35
};

enum PXOEvent { PXO_EVENT_CONNECTED = 0, PXO_EVENT_CONNECTING = 1, PXO_EVENT_LOST = 2 };

/* The flags of PXOSndpktNew. */
enum PXOPacketFlag { PXO_PACKET_NO_COMPACTION = 1 };

/* Describes a message; its data are passed apart. */
typedef struct TPXOMsg {
  uint16_t type;
  uint16_t len;
  uint32_t sd;
  uint32_t ip;
  uint32_t ref; /* the packet's sequence number is sent in its place */
} TPXOMsg;

typedef struct TPXORcvpktInfo {
  uint32_t wire_len; /* bytes as they arrived */
  uint32_t len;      /* bytes after decompression */
  uint32_t msgs;
  uint32_t priority;
  uint32_t reserved;
} TPXORcvpktInfo;

typedef struct TPXOConnEvent {
  uint32_t event; /* a PXOEvent */
  uint32_t error; /* the system's error number for a lost link, else 0 */
  uint32_t server_ip;
  uint32_t local_ip;
  uint16_t server_port; /* host order; both ports are 0 unless connected */
  uint16_t local_port;
  uint32_t cidx;
  uint32_t text_len;
  const char* text; /* the logon reply, "connecting...", or the text of the error */
} TPXOConnEvent;

/* Runs on the thread of the call during which the event occurs. The event is valid only meanwhile; reserved is 0 and
 * the result is ignored. */
typedef int (*PxoEventCallback)(void* context, int reserved, const TPXOConnEvent* event);

/* Sets up the system log from PXO_WriteSystemLog (its level), PXO_WriteLogPath and PXO_WriteLogFilename. The version
 * must be 0. Optional, and may be repeated. */
int PXOInit(int api_version);

/* Sets the level and the file of the system log. The file stays the caller's. */
int PXOLogSettings(int level, FILE* file);

/* Finds a router, connects and logs on, as the name=value settings of connstr say, one per line or joined by ';'.
 * Blocks until that is done. flags must be 0; callback may be null. Stores the connection index in *cidx. text receives
 * the router's logon reply or an error text; *text_size is the buffer's size on entry and the text's length after. */
int PXOConnNew(const char* connstr, int flags, PxoEventCallback callback, void* context, int* cidx, char* text,
               unsigned* text_size);

/* Resets the link and frees the index. The only call that a connection takes after its recovery has failed. */
int PXOConnDestroy(int cidx);

/* Replaces the credentials for later reconnections. logon has fixed columns: user id (12), password (10 plain or 13
 * scrambled), client code (8), and optionally client IP (15) and one ignored character. */
int PXOConnLogonChange(int cidx, const char* logon);

/* Writes the 13-character scrambled form of a password, and a NUL, to out, which must hold 14 bytes. */
int PXOLogonScramble(const char* password, char* out, int out_size);

/* Starts a packet and stores its handle in *sidx. flags are PXOPacketFlags. */
int PXOSndpktNew(int cidx, unsigned flags, void* unused, int* sidx);

/* Appends a message with msg->len bytes of data. PXO_ERR_TOO_LONG leaves the packet as it was. */
int PXOSndpktAddMsg(int sidx, const TPXOMsg* msg, const char* data);

/* Sends the packet, reconnecting if need be. */
int PXOSndpktSend(int sidx);

/* Abandons the exchange at any stage. A reply that still comes is taken for that of the next packet. */
int PXOSndpktCancel(int sidx);

/* Waits for the reply and stores its handle in *ridx. timeout is only logged: the connection's own time-out counts from
 * the send, and an overdue reply or a lost link leads to a reconnection and a resend.
 * PXO_ERR_DECOMPRESS: the reply could not be inflated and is dropped; the next packet may be started. */
int PXORcvpktWait(int cidx, unsigned timeout, int* ridx);

/* Reads the next message into *msg, or returns PXO_ERR_NO_MESSAGE. *data is valid until the next PXORcvpktWait or
 * PXOConnDestroy on the connection. */
int PXORcvpktGetMsg(int ridx, TPXOMsg* msg, const char** data);

/* Makes the first message the next one again. */
int PXORcvpktToFront(int ridx);

/* Describes the reply in *info. */
int PXORcvpktInfo(int ridx, TPXORcvpktInfo* info);

/* Ends the exchange, so that the next packet may be started. */
int PXORcvpktRelease(int ridx);

#pragma GCC visibility pop
#ifdef __cplusplus
}
#endif

#endif
