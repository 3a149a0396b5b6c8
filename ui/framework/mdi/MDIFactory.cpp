#include "ui/framework/mdi/MDIFactory.h"

#include "ui/framework/mdi/MDIBoard.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDILayer.h"

namespace salvent {

std::unique_ptr<TMDIBoard> TMDIFactory::CreateBoard() const {
  return std::make_unique<TMDIBoard>();
}

std::unique_ptr<TMDILayer> TMDIFactory::CreateLayer() const {
  return std::make_unique<TMDILayer>();
}

std::unique_ptr<TMDIFrame> TMDIFactory::CreateFrame() const {
  return std::make_unique<TMDIFrame>();
}

}  // namespace salvent
