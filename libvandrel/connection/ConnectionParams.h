#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "libvandrel/protocol/Protocol.h"
#include "libvandrel/protocol/Records.h"
#include "libvandrel/text/Vocabulary.h"
#include "libvandrel/util/ParamList.h"

namespace vandrel {

/// Parameters that can't be accepted.
struct EConfigError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The settings that the library itself takes from a parameter list.
struct TConnectionParams {
  TConnectionParams() = default;

  /// Throws EConfigError with a text in the vocabulary's language.
  TConnectionParams(const TParamList& list, const TVocabulary& texts);

  bool IsBridge() const { return Media == TMedia::mdTcpIpServer; }
  TInitStruct Caller() const;

  TMedia Media = TMedia::mdTcpIp;
  std::string Host;
  std::string Service;
  std::string Server;
  std::string UserID;
  std::string IfaceName;
  std::string Feedback;
  bool OldInit1Version = false;
  bool Compression = true;
  bool ModifyTime = false;  ///< Set the computer's clock from the server's.

  int RetryCount = 0;
  std::chrono::milliseconds ReadTimeout{};
  std::chrono::milliseconds MinConnectTime{5000};  ///< How long probing may last once a gateway has answered.
  std::chrono::milliseconds MaxConnectTime{};

  int LogLevel = 0;
  int StatisticsLevel = 0;
  int KeepLogs = 0;
  std::string LogFolder;
  std::string LogPrefix;

  /// Both follow the gateway that was chosen last.
  std::string PreferredIp;
  std::vector<std::string> CipherList;
};

}  // namespace vandrel
