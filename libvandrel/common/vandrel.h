/* The C interface of libvandrel, the trading-engine client library.
 *
 * All text is NUL-terminated and in code page 1251. Every call runs to completion on the caller's thread. Calls on
 * different connections are independent; a second call on a connection that is in use fails with QEL_BUSY at once.
 *
 * Whatever a call hands out belongs to the library and is never freed by the caller. A TQELMsg is good until the next
 * call on its connection. A text buffer passed in has room for QEL_TEXT_SIZE bytes and may be NULL. */
#ifndef VANDREL_H
#define VANDREL_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
#define QEL_STATIC_ASSERT(condition) static_assert(condition, #condition)
extern "C" {
#else
#define QEL_STATIC_ASSERT(condition) _Static_assert(condition, #condition)
#endif

#define QEL_API __attribute__((visibility("default")))

/* Size of the ErrorMsg and ResultMsg buffers. */
#define QEL_TEXT_SIZE 256

/* 0 is success and a negative value one of the codes below. Some calls return a handle or a count in place of 0. */
typedef int32_t TQELResult;

enum {
  QEL_OK = 0,
  QEL_CONFIG = -1,         /* the connection could not be set up as configured */
  QEL_CONNREJECTED = -2,   /* no gateway took the connection, or it was lost */
  QEL_LOGERROR = -3,       /* the log file cannot be opened */
  QEL_INVALIDCONNECT = -4, /* no such connection handle */
  QEL_NOTCONNECTED = -5,
  QEL_WRITE = -6,
  QEL_READ = -7,
  QEL_TSERROR = -8, /* the trading system answered with an error, or a transaction's outcome is unknown */
  QEL_NOMEMORY = -9,
  QEL_ZLIB = -10,
  QEL_PKTINPROGRESS = -11, /* QELAddTable was called and QELRefresh not yet */
  QEL_EMPTYREFRESH = -12,
  QEL_CRITICAL = -13,
  QEL_INVALIDHANDLE = -14, /* no such table handle */
  QEL_CONNBROKEN = -15,
  QEL_UNKNOWN = -16,
  QEL_INVALIDARG = -17,
  QEL_TSREJECTED = -18, /* the trading system rejected the transaction */
  QEL_TSUNAVAIL = -19,
  QEL_NOTLOGGEDIN = -20,
  QEL_BADVERSION = -21,
  QEL_REGISTER = -30,
  QEL_TOOSLOW = -31, /* the link broke again after a reconnect */
  QEL_CRYPTO = -32,
  QEL_BUSY = -33,
  QEL_NOTSUPPORTED = -34,
  QEL_INTERRUPTED = -35, /* never returned by this library */
  QEL_IFACELOAD = -36
};

/* Bits of TQELConnStats.Properties. */
enum { QEL_PROP_CONNECTED = 1, QEL_PROP_ENCRYPTED = 2, QEL_PROP_SIGNED = 4, QEL_PROP_RECONNECTING = 8 };

/* Values of TQELConnCertificate.CertType. */
enum {
  QEL_CERT_NONE = 0,
  QEL_CERT_VALIDATA = 1,
  QEL_CERT_OPENSSL = 2,
  QEL_CERT_PFTS = 3,
  QEL_CERT_RSA = 4,
  QEL_CERT_TUMAR = 5
};

/* The head of a reply; DataLen bytes follow it. After a failed call they are a text without a terminator. */
typedef struct TQELMsg {
  uint32_t DataLen;
} TQELMsg;

typedef struct TQELTransParam {
  const char* Name;
  const char* Value;
} TQELTransParam;

/* One line of the answer to a transaction or a logon. */
typedef struct TQELTransReply {
  TQELResult ErrCode;
  int32_t MsgCode; /* the number in the text's first parentheses, or 0 */
  const char* MsgText;
  int32_t ParamCount; /* 0 to 10 */
  const TQELTransParam* Params;

#ifdef __cplusplus
  /* The position of the first parameter of exactly this name, or -1. */
  int IndexOf(const char* name) const {
    for (int i = 0; i < ParamCount; ++i) {
      if (strcmp(Params[i].Name, name) == 0) return i;
    }
    return -1;
  }

  const char* GetParam(const char* name, const char* defaultValue) const {
    const int index = IndexOf(name);
    return index < 0 ? defaultValue : Params[index].Value;
  }
#endif
} TQELTransReply;

typedef struct TQELExecTransResult {
  uint32_t ReplyCount;
  const TQELTransReply* Replies;
} TQELExecTransResult;

typedef struct TQELSnapTable {
  int32_t HTable;
  const char* TableName;
  const char* Params;
} TQELSnapTable;

/* One party of a certificate. A text that is not known is NULL or empty. */
typedef struct TQELCertAltName {
  const char* Subject;
  const char* OrganizationName;
  const char* Surname;
  const char* Description;
} TQELCertAltName;

typedef struct TQELMemBlk {
  int32_t len;
  const unsigned char* buf;
} TQELMemBlk;

/* Traffic of one connection. The caller sets Size to one of the sizes below and gets only the fields that fit. */
typedef struct TQELConnStats {
  int32_t Size;
  uint32_t Properties;
  uint32_t SentPackets;
  uint32_t RecvPackets;
  uint32_t SentBytes;
  uint32_t RecvBytes;
  uint32_t ServerIpAddress; /* network byte order */
  int32_t ReconnectCount;
  uint32_t SentUncompressed;
  uint32_t RecvUncompressed;
  char ServerName[64];
  uint32_t KavrPacketSize; /* this and the next two stay 0 on a gateway connection */
  uint32_t KavrSent;
  uint32_t KavrRecv;
} TQELConnStats;

enum { QEL_CONNSTATS_V1_SIZE = 24, QEL_CONNSTATS_V2_SIZE = 104 };

#pragma pack(push, 1)

/* The data of a refresh reply; TblCount TQELTable records follow. */
typedef struct TQELTables {
  int32_t TblCount;
} TQELTables;

/* The data of an open-table reply, or one table of a refresh reply; RowCount TQELRow records follow. */
typedef struct TQELTable {
  int32_t Ref; /* the table's handle when it is opened, the Ref given to QELAddTable when it is refreshed */
  int32_t RowCount;
} TQELTable;

/* FldCount one-byte field numbers follow, then RowLen bytes of values. FldCount 0 means all fields. */
typedef struct TQELRow {
  uint8_t FldCount;
  int32_t RowLen;
} TQELRow;

/* Times are seconds since 1970-01-01 00:00 UTC. */
typedef struct TQELConnCertificate {
  TQELCertAltName Owner;
  TQELCertAltName Issuer;
  int64_t ValidFrom;
  int64_t ValidTo;
  int64_t PrivateValidFrom;
  int64_t PrivateValidTo;
  int32_t CertType;
  int32_t CertExpired;
  int32_t CertRevoked;
  TQELMemBlk CertEncoded; /* DER */
} TQELConnCertificate;

/* The server's list of boards follows. */
typedef struct TQELServInfo {
  int32_t Connected_To_ULMAR;
  int32_t Session_Id;
  char ULMAR_Server_Name[33];
  uint8_t Version_Major;
  uint8_t Version_Minor;
  uint8_t Version_Build;
  uint8_t Beta_version;
  uint8_t Debug_flag;
  uint8_t Test_flag;
  int32_t Start_Time;
  int32_t Stop_Time_Min;
  int32_t Stop_Time_Max;
  int32_t Next_Event;
  int32_t Event_Date;
} TQELServInfo;

#pragma pack(pop)

QEL_STATIC_ASSERT(sizeof(TQELMsg) == 4);
QEL_STATIC_ASSERT(sizeof(TQELTables) == 4);
QEL_STATIC_ASSERT(sizeof(TQELTable) == 8);
QEL_STATIC_ASSERT(sizeof(TQELRow) == 5);
QEL_STATIC_ASSERT(sizeof(TQELTransParam) == 16);
QEL_STATIC_ASSERT(sizeof(TQELTransReply) == 32);
QEL_STATIC_ASSERT(sizeof(TQELExecTransResult) == 16);
QEL_STATIC_ASSERT(sizeof(TQELSnapTable) == 24);
QEL_STATIC_ASSERT(sizeof(TQELCertAltName) == 32);
QEL_STATIC_ASSERT(sizeof(TQELMemBlk) == 16);
QEL_STATIC_ASSERT(sizeof(TQELConnCertificate) == 124);
QEL_STATIC_ASSERT(offsetof(TQELConnCertificate, CertEncoded) == 108);
QEL_STATIC_ASSERT(sizeof(TQELConnStats) == 116);
QEL_STATIC_ASSERT(offsetof(TQELConnStats, ServerIpAddress) == QEL_CONNSTATS_V1_SIZE);
QEL_STATIC_ASSERT(offsetof(TQELConnStats, KavrPacketSize) == QEL_CONNSTATS_V2_SIZE);
QEL_STATIC_ASSERT(sizeof(TQELServInfo) == 67);

/* Connects and logs on. Params holds NAME=value lines (see docs/libvandrel.md). Returns the connection's handle, with
 * the server's greeting in ErrorMsg, or a negative result with its text. */
QEL_API TQELResult QELConnect(const char* Params, char* ErrorMsg);

/* As QELConnect, with the text as a reply list. After a failure the list is good until this thread's next failure. */
QEL_API TQELResult QELConnectEx(const char* Params, TQELExecTransResult* Reply);

/* Logs off and frees the connection. Unless the result is QEL_BUSY the handle is invalid afterwards. */
QEL_API TQELResult QELDisconnect(int Idx);

/* The description of the engine's interface in its basic edition. */
QEL_API TQELResult QELStructure(int Idx, TQELMsg** Msg);

/* The description of the engine's interface in edition 2. */
QEL_API TQELResult QELStructure2(int Idx, TQELMsg** Msg);

/* The description in the given edition. After QEL_NOTSUPPORTED the caller may ask for a lower one. */
QEL_API TQELResult QELStructureEx(int Idx, int Version, TQELMsg** Msg);

/* Runs a transaction and puts the engine's answer into ErrorMsg. In bridge mode a transaction that a broken link
 * interrupts is sent again to the same gateway, which runs it at most once. QEL_TSREJECTED means that it was refused;
 * after any other failure it may have run. */
QEL_API TQELResult QELExecTrans(int Idx, const char* TransName, const char* Params, char* ErrorMsg);

/* As QELExecTrans, on behalf of the client at the IPv4 address ClientIp (network byte order, 0 for none). */
QEL_API TQELResult QELExecTransIP(int Idx, const char* TransName, const char* Params, char* ErrorMsg, int ClientIp);

/* As QELExecTransIP, with the whole answer as a reply list that is good until the next call on the connection. */
QEL_API TQELResult QELExecTransEx(int Idx, const char* TransName, const char* Params, int ClientIp,
                                  TQELExecTransResult* Reply);

/* Opens a table and returns its handle; Msg holds a TQELTable. With Complete 0 later refreshes may bring the rest. */
QEL_API TQELResult QELOpenTable(int Idx, const char* TableName, const char* Params, int Complete, TQELMsg** Msg);

/* Adds an open table to the next refresh, whose reply names it by Ref. Until QELRefresh, calls that would send a
 * request fail with QEL_PKTINPROGRESS. */
QEL_API TQELResult QELAddTable(int Idx, int HTable, int Ref);

/* Asks for the changes of the tables added since the last refresh; Msg holds a TQELTables. */
QEL_API TQELResult QELRefresh(int Idx, TQELMsg** Msg);

/* Closes a table. In bridge mode this sends nothing and works on a lost connection too. */
QEL_API TQELResult QELCloseTable(int Idx, int HTable);

/* Releases the memory of the last reply. */
QEL_API TQELResult QELFreeBuffer(int Idx);

/* Saves how far every open table has been read. The bytes are good until the next QELGetSnapshot. In bridge mode this
 * sends nothing and works on a lost connection too. */
QEL_API TQELResult QELGetSnapshot(int Idx, unsigned char** Snapshot, int* Len);

/* Replaces the open tables by those of a snapshot of the same trading session and interface. */
QEL_API TQELResult QELSetSnapshot(int Idx, const unsigned char* Snapshot, int SnapshotLen, char* ErrorMsg);

/* Lists a snapshot's tables and returns their number. The array is good until the next call of this function. */
QEL_API TQELResult QELGetTablesFromSnapshot(int Idx, const unsigned char* Snapshot, int Len,
                                            TQELSnapTable** SnapTables);

/* As QELOpenTable, with only the rows that changed after the snapshot. Without a snapshot it is QELOpenTable. */
QEL_API TQELResult QELOpenTableAtSnapshot(int Idx, const char* TableName, const char* Params,
                                          const unsigned char* Snapshot, int SnapshotLen, TQELMsg** Msg);

/* A whole file of one of the server's external data sets. */
QEL_API TQELResult QELGetExtData(int Idx, const char* DataSetName, const char* ExtFileName, TQELMsg** Msg);

/* At most DataSize bytes of such a file, from DataOffset on. */
QEL_API TQELResult QELGetExtDataRange(int Idx, const char* DataSetName, const char* ExtFileName, unsigned DataOffset,
                                      unsigned DataSize, TQELMsg** Msg);

/* The versions of the library and of its protocol. */
QEL_API const char* QELGetVersion(void);

/* Fills Stats and returns the connection's state. May be called while another call is running. */
QEL_API TQELResult QELConnectionStats(int Idx, TQELConnStats* Stats);

/* The certificates of the two ends, zeroed where the channel has none. Either pointer may be NULL. */
QEL_API TQELResult QELConnectionCerts(int Idx, TQELConnCertificate* AMyCert, TQELConnCertificate* AServerCert);

/* QEL_OK while connected; QEL_CONNREJECTED or QEL_TSUNAVAIL once the connection is lost, which is final. May be
 * called while another call is running. */
QEL_API TQELResult QELConnectionStatus(int Idx);

/* A TQELServInfo and what follows it, Len bytes in all, good until the next call on the connection. */
QEL_API TQELResult QELGetServInfo(int Idx, unsigned char** ServInfo, int* Len);

/* Limits the session to the boards of a comma-separated list, also after a reconnect. Bridge mode only. */
QEL_API TQELResult QELSelectBoards(int Idx, const char* BoardList, char* ResultMsg);

/* The English text of a result. */
QEL_API const char* QELErrorMsg(int ErrCode);

/* The text of a result in "English", "Russian" or "Ukrainian"; any other language gives English. */
QEL_API const char* QELErrorMsgEx(int ErrCode, const char* Language);

#ifdef __cplusplus
}
namespace vandrel {
#endif

/* The field types and enumeration kinds that an interface description names. */
enum TTEFieldType { ftChar, ftInteger, ftFixed, ftFloat, ftDate, ftTime, ftFloatPoint, ftMemo };
enum TTEEnumKind { ekCheck, ekGroup, ekCombo };

#ifdef __cplusplus
}
#endif

#endif
