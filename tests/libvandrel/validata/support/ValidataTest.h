#pragma once

#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "libvandrel/util/SharedLibrary.h"
#include "tests/libvandrel/validata/standin/Formats.h"

namespace test {

inline const standin::Certificate kTrader{"CN=Trader,O=Firm", "01", "aa"};
inline const standin::Certificate kGateway{"CN=Gateway", "02"};

/// The user's "zpki.ini", for as long as this object lives.
class ZpkiIni {
public:
  explicit ZpkiIni(const std::string& text);
  ZpkiIni(const ZpkiIni&) = delete;
  ~ZpkiIni() { std::filesystem::remove(path); }

  const std::filesystem::path path;
};

/// A new folder with a key store: the user's own certificates, and those of others.
std::string NewKeyStore(const standin::Certificates& own, const standin::Certificates& others = {});

/// Makes the stand-ins answer for the Validata libraries, and checks that all their memory is given back.
class ValidataTest : public testing::Test {
protected:
  static std::filesystem::path StandIn(const std::string& name);
  void TearDown() override;

private:
  const vandrel::TSharedLibrary libraries_[2] = {vandrel::TSharedLibrary(StandIn("validata_local")),
                                                 vandrel::TSharedLibrary(StandIn("validata_remote"))};
};

}  // namespace test
