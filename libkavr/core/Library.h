#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "libkavr/core/Connection.h"
#include "libkavr/core/IniFile.h"
#include "libkavr/core/Parameters.h"
#include "router/Host.h"
#include "router/SlotTable.h"
#include "router/log/Log.h"

namespace kavr {

/// Where a connect puts its index and its text.
struct ConnectOutput {
  int* connectnum;
  char* errbuf;
  int errlen;
};

/// All that the library keeps for a process: its connections, system log and ini file. The methods are the exported
/// functions, as kavr.h documents them.
class Library {
public:
  explicit Library(router::Host& host);

  int Connect(const char* connstr, const ConnectOutput& output);
  int ConnectClassic(const ClassicArguments& arguments, const ConnectOutput& output);
  int Disconnect(int idx);

  int LogonChange(int idx, const char* logon);
  int GetServerIp(int idx, unsigned* ip);
  unsigned SocketAddress(int idx, int* port);

  int StartPacket(int idx, const OutgoingMessage& first);
  int AddMessage(int idx, const OutgoingMessage& message);
  int EndPacket(int idx);
  int ResetPacket(int idx);
  int Recv(int idx, int blockflag);
  int NumMessages(int idx, unsigned* count);
  int Message(int idx, int msgno, TKAVRMsg* msg, int* userref);

private:
  using Table = router::SlotTable<Connection>;

  void InitSystemLog();
  const IniFile& Ini();

  template <class MakeSettings>
  int Open(MakeSettings makeSettings, const std::string& echo, const ConnectOutput& output);
  std::shared_ptr<Connection> Find(int idx, const char* function);
  template <class Action>
  int With(int idx, const char* function, Action action);

  router::Host& host_;
  router::Log systemLog_;
  std::once_flag systemLogSetUp_;
  std::optional<IniFile> ini_;
  std::once_flag iniRead_;
  Table connections_;
};

}  // namespace kavr
