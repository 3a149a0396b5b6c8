/*
 * libkavr: a client of the exchange's message routers.
 *
 * A connection carries strictly alternating request and reply packets:
 *
 *   connect -> (start packet -> add message* -> end packet -> receive -> read messages*)* -> disconnect
 *
 * A lost link is made again and the request resent without the caller's help. A connection may be used by one thread
 * at a time, different connections from different threads. Unless stated otherwise a function returns a KAVRResult,
 * and one that takes a connection index returns KAVR_ERR_INVALIDCONNECT for a bad one. Addresses are IPv4, in network
 * byte order. Sending replaces the process's SIGPIPE handler by one that does nothing.
 */
#ifndef KAVR_H
#define KAVR_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
#pragma GCC visibility push(default)

enum KAVRResult {
  KAVR_ERR_PARAMETER_VALUE = -1, /* a value in the connection string breaks its rule */
  KAVR_OK = 0,
  KAVR_ERR_UDP_SERVICE = 1001,
  KAVR_ERR_UDP_SOCKCR = 1002,
  KAVR_ERR_UDP_BIND = 1003,
  KAVR_ERR_TCP_SERVICE = 1011, /* also: an address of ipsrcorder is not local */
  KAVR_ERR_TCP_SOCKCR = 1012,
  KAVR_ERR_TCP_CONNECT = 1013,
  KAVR_ERR_LOGON = 1014,          /* the router refused the logon, or hung up on it */
  KAVR_ERR_LOGONSTRING = 1015,    /* the logon data break a rule */
  KAVR_ERR_LOGON_EXCHANGE = 1018, /* the logon could not be sent, or got no valid answer in time */
  KAVR_ERR_BROADCAST_LIST = 1101,
  KAVR_ERR_PREFERRED_LIST = 1102,
  KAVR_ERR_SOURCE_LIST = 1103,
  KAVR_ERR_NO_INTERFACE = 1200,
  KAVR_ERR_PARAMS_CONFLICT = 1300, /* restrictlist without socketpernet */
  KAVR_ERR_NO_SRCLIST = 1301,      /* restrictlist without ipsrcorder */
  KAVR_ERR_INCORRECT_LINE = 1901,
  KAVR_ERR_OMITTED_VALUE = 1902,
  KAVR_ERR_REPEATED_PARAMETER = 1903,
  KAVR_WARN_PARAMETERS = 1904,     /* only in logs */
  KAVR_ERR_LOGON_PARAMETER = 1910, /* a password or logon string of the wrong length */
  KAVR_ERR_NWUNAVAILABLE = 2000,   /* no router; an established connection has been released */
  KAVR_ERR_MAXCONNECTS = 2001,     /* 4000 connections are open */
  KAVR_ERR_NOMEMORY = 2002,
  KAVR_ERR_INVALIDMSG = 2003,
  KAVR_ERR_INVALIDCONNECT = 2004,
  KAVR_ERR_MSGTOOLONG = 2005,
  KAVR_ERR_NOMESSAGE = 2006,
  KAVR_ERR_REPLYEXPECTED = 2007,
  KAVR_ERR_PKTINPROGRESS = 2009,
  KAVR_ERR_PKTNOTSTARTED = 2010,
  KAVR_ERR_REPLYNOTEXPECTED = 2011
};

/* One message of a reply. */
typedef struct TKAVRMsg {
  uint16_t MsgType;
  uint16_t MsgLen;
  int32_t UserRef;
  uint32_t IP;
  int32_t Ref;
  const char* Data; /* valid until the next KAVRRecv or KAVRDisconnect on the connection */
} TKAVRMsg;

/* Does nothing and returns 0. */
int KAVRInit(void);

/* The version of this interface: 3. */
int KAVRVersion(void);

/* Finds a router, connects and logs on, as the name=value lines of connstr say. Blocks until that is done. Stores the
 * connection index in *connectnum. errbuf, of errlen bytes, receives the router's logon reply or an error text. */
int KelmaConnect(const char* connstr, int errlen, char* errbuf, int* connectnum);

/* As KelmaConnect, with the settings of the ini file ($KAVRINI, else ./kavr.ini) and these arguments. hosttype names
 * the router. logon has fixed columns: user id (12), password (10 plain or 13 scrambled), client code (8), and
 * optionally client IP (15) and one ignored character. A time (in seconds) or bufsize of 0, and a null or empty prefip
 * or bcstaddr, leave the ini file's value. logontype and bchost are only logged. */
int KAVRConnect(const char* service, const char* hosttype, const char* logon, int timeout, int connecttime,
                int* connectnum, char* errbuf, int errlen, const char* prefip, const char* bcstaddr, int bufsize,
                int logontype, const char* bchost);

/* Replaces the credentials for later reconnections by those of a logon string as KAVRConnect takes it. */
int KAVRLogonChange(int idx, const char* logon);

/* Stores the address of the connected router in *ip. */
int KAVRGetServerIp(int idx, unsigned* ip);

/* Returns the address of the connected router, or 0 for a bad index. */
unsigned GetIP(int idx);

/* Starts a packet with its first message; a msglen of 0 starts it empty. ref comes back as the reply's UserRef. */
int KAVRStartPacketEx(int idx, int msgtype, const char* data, int msglen, int ref);

/* KAVRStartPacketEx with a ref of -1. */
int KAVRStartPacket(int idx, int msgtype, const char* data, int msglen);

/* Appends a message; a msglen of 0 adds nothing. KAVR_ERR_MSGTOOLONG leaves the packet as it was. */
int KAVRAddMessageEx2(int idx, int msgtype, const char* data, int msglen, int ref, unsigned clientip);

/* Another name of KAVRAddMessageEx2. */
int KAVRAddRequest(int idx, int msgtype, const char* data, int msglen, int ref, unsigned clientip);

/* KAVRAddMessageEx2 with a clientip of 0. */
int KAVRAddMessageEx(int idx, int msgtype, const char* data, int msglen, int ref);

/* Sends the packet, reconnecting if need be. */
int KAVREndPacket(int idx);

/* Abandons the packet being built or awaited. A reply that still comes is taken for that of the next packet. */
int KAVRResetPacket(int idx);

/* Sends a packet of one message: KAVRStartPacketEx, then KAVREndPacket. */
int KAVRSendEx(int idx, int msgtype, const char* data, int msglen, int ref);

/* KAVRSendEx with a ref of -1. */
int KAVRSend(int idx, int msgtype, const char* data, int msglen);

/* Receives the reply. With a blockflag of 0 it takes what has arrived, and returns KAVR_ERR_NOMESSAGE until the reply
 * is whole. An overdue reply or a lost link leads to a reconnection and a resend, blocking in either mode.
 * KAVR_ERR_INVALIDMSG: the reply could not be inflated and is dropped; the next packet may be started. */
int KAVRRecv(int idx, int blockflag);

/* Stores the number of messages of the last reply in *count. */
int KAVRNumMessages(int idx, unsigned* count);

/* Reads message msgno (from 0) of the last reply into *msg, and its UserRef into *userref. KAVR_ERR_INVALIDMSG when
 * the reply holds no such message. */
int KAVRMessageEx(int idx, int msgno, TKAVRMsg* msg, int* userref);

/* KAVRMessageEx without the separate reference. */
int KAVRMessage(int idx, int msgno, TKAVRMsg* msg);

/* Returns the connection's local address, and stores its port (host order) in *port unless that is null. For a bad
 * index the result is the number KAVR_ERR_INVALIDCONNECT. */
unsigned KAVRSocketAddressPort(int idx, int* port);

/* KAVRSocketAddressPort without the port. */
unsigned KAVRSocketAddress(int idx);

/* Resets the link and frees the index. */
int KAVRDisconnect(int idx);

/* Writes the 13-character scrambled form of a password, and a NUL, to out. Returns 0, or -1 when outlen is below 14. */
int ScramblePassword(const char* password, char* out, int outlen);

#pragma GCC visibility pop
#ifdef __cplusplus
}
#endif

#endif
