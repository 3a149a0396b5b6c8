#pragma once

#include <cstdio>
#include <string>

#include "libcorvel/core/Connection.h"
#include "router/Host.h"
#include "router/SlotTable.h"
#include "router/log/Log.h"

namespace corvel {

/// Where a connect puts its index and its text.
struct ConnectOutput {
  int* cidx;
  char* text;
  unsigned* textSize;
};

/// All that the library keeps for a process: its connections and its system log. The methods are the exported
/// functions, as corvel.h documents them.
class Library {
public:
  explicit Library(router::Host& host);

  int Init(int apiVersion);
  int LogSettings(int level, std::FILE* file);
  int LogonScramble(const char* password, char* out, int outSize);

  int ConnNew(const char* connstr, int flags, Listener listener, const ConnectOutput& output);
  int ConnDestroy(int cidx);
  int ConnLogonChange(int cidx, const char* logon);

  int SndpktNew(int cidx, unsigned flags, int* sidx);
  int SndpktAddMsg(int sidx, const TPXOMsg* msg, const char* data);
  int SndpktSend(int sidx);
  int SndpktCancel(int sidx);

  int RcvpktWait(int cidx, unsigned timeout, int* ridx);
  int RcvpktGetMsg(int ridx, TPXOMsg* msg, const char** data);
  int RcvpktToFront(int ridx);
  int RcvpktInfo(int ridx, TPXORcvpktInfo* info);
  int RcvpktRelease(int ridx);

private:
  using Table = router::SlotTable<Connection>;

  int Open(const char* connstr, Listener listener, int* cidx, std::string& text);
  int BadIndex(const char* function, int cidx) const;
  template <class Action>
  int WithIndex(const char* function, int cidx, Action action);
  template <class Action>
  int WithHandle(const char* function, const char* handleName, int handle, Action action);

  router::Host& host_;
  router::Log systemLog_;
  Table connections_;
};

}  // namespace corvel
