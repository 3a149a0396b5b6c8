#include "ui/controls/render/RenderHost.h"

namespace salvent {
namespace {

IRenderHost* Installed = nullptr;

}  // namespace

IRenderHost* RenderHost() {
  return Installed;
}

void InstallRenderHost(IRenderHost* host) {
  Installed = host;
}

}  // namespace salvent
