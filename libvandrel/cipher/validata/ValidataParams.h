#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "libvandrel/common/validata/ValidataSettings.h"
#include "libvandrel/util/ParamList.h"

namespace vandrel {

/// The key store that a connection's parameters name for one provider.
struct TValidataParams {
  /// From the keys that start with "Signing.", or else from the older ones that start with "Validata.".
  static TValidataParams ForSigning(const TParamList& params);
  static TValidataParams ForEncryption(const TParamList& params);

  bool Enabled() const { return WantMe || !BasePath.empty() || !ProfileName.empty(); }

  bool WantMe = false;  ///< Validata is asked for by name.
  std::string BasePath;
  std::string LdapPath;
  std::string PkiType;
  std::string ProfileName;
  uint32_t InitFlags = 0;
};

/// Any name but those of the RSA type gives the GOST type.
TPkiType GetPkiType(std::string_view name);

}  // namespace vandrel
