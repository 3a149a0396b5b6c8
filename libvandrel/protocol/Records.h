#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "libvandrel/common/PreciseTime.h"

namespace vandrel {

// Records that travel as they lie in memory. Their texts are padded with zeros and need not be terminated.

/// Who is calling: the body of a probe, and the shortest set-up record.
struct TInitStruct {
  char ServerId[32];
  char UserId[12];
};

struct TInitStruct3 {
  TInitStruct Caller;
  uint32_t ProtoVer;  ///< Big-endian, with the provider's revision in its top four bits.
  char Feedback[80];
  char Language[32];
};

struct TInitStruct4 {
  TInitStruct3 Client;
  char SigningProvider[32];
  char SigningAlgorithm[64];
  char EncryptProvider[32];
  char EncryptAlgorithm[64];
};

/// The body of a classic-mode relogon.
struct TReconnectData {
  uint32_t ProtoVer;
  TSystemTime SysTime;  ///< The server's time at the logon.
};

static_assert(sizeof(TInitStruct) == 44 && sizeof(TInitStruct3) == 160 && sizeof(TInitStruct4) == 352);
static_assert(sizeof(TReconnectData) == 20);

template <size_t Size>
void StrToBuffer(std::string_view text, char (&field)[Size]) {
  text.copy(field, Size);
}

}  // namespace vandrel
