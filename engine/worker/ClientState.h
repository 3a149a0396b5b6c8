#pragma once

namespace salvent {

enum class TKelmaClientState {
  kcsDisconnected,
  kcsConnecting,
  kcsLoadingMetadata,
  kcsRestoringSeqNums,
  kcsConnected,
  kcsDisconnecting,
};
using enum TKelmaClientState;

}  // namespace salvent
