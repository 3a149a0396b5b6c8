#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libvandrel/cipher/CipherProvider.h"
#include "libvandrel/util/ParamList.h"

namespace vandrel {

/// Writes one line into the connection's log. A provider may keep it for as long as it lives.
using TCipherLogger = std::function<void(std::string_view line)>;

/// What the factories choose by.
struct TCipherRequest {
  TParamList Params;  ///< The connection's parameters; a factory may add to them for the factories after it.
  std::vector<std::string> ServerCiphers;
  TCipherLogger Logger;
  int LogLevel = 0;

  /// Whether the server announced the cipher, whatever the case of its name.
  bool ServerSupports(std::string_view cipher) const;
};

/// Creates the providers of one family.
class TCipherFactory {
public:
  virtual ~TCipherFactory() = default;

  /// Creates the providers that are asked for and still missing; never replaces one.
  virtual void Initiate(TCipherRequest& request, TCipherProviders& providers) const = 0;

  /// Words an error of this family and returns true; leaves the texts alone for any other.
  virtual bool HandleError(const std::exception& reason, std::string& errorMsg, std::string& details) const = 0;
};

/// The factories, in the order in which they are asked.
class TCipherManager {
public:
  /// The families that the library ships with.
  static TCipherManager BuiltIn();

  void RegisterCipherFactory(std::shared_ptr<const TCipherFactory> factory);
  TCipherProviders InitiateCipherProviders(TCipherRequest request) const;
  bool HandleCipherError(const std::exception& reason, std::string& errorMsg, std::string& details) const;

private:
  std::vector<std::shared_ptr<const TCipherFactory>> fFactories;
};

}  // namespace vandrel
