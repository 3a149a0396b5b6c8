#include <gmock/gmock.h>

#include "ui/shell/dialogs/ConnectionInfoFrame.h"

namespace salvent {
namespace {

TEST(ConnectionInfo, CallsAnEncryptedChannelSecureOnlyWhenItIsVerified) {
  for (const auto& [status, channel, prompt] : {std::tuple{csError, kchUnknown, 0},
                                                {csReconnecting, kchSecure, 1},
                                                {csNotSecure, kchNotSecure, 2},
                                                {csSecure, kchSecure, 3},
                                                {csSecureErrors, kchUnknown, 4},
                                                {csSecureErrors, kchCertError, 4},
                                                {csSecureErrors, kchNotSecure, 4},
                                                {csSecureErrors, kchCertRevoked, 5},
                                                {csSecureErrors, kchCertExpired, 6}}) {
    EXPECT_EQ(StatusPromptIndex(status, channel), prompt) << static_cast<int>(status) << static_cast<int>(channel);
  }
}

TEST(ConnectionInfo, NamesTheServerOrElseTheEngine) {
  TQELConnStats stats{};
  EXPECT_EQ(ServerNameOf(stats), "KELMA Viviva");
  std::strcpy(stats.ServerName, "  GATE1  ");
  EXPECT_EQ(ServerNameOf(stats), "GATE1");
}

}  // namespace
}  // namespace salvent
