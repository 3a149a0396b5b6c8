#include "plugins/algo/AlgoFormat.h"

#include "engine/overlay/XmlResources.h"
#include "store/render/VynInterfaces.h"
#include "store/tables/VynRecord.h"
#include "ui/toolkit/images/ImageIndex.h"

namespace salvent {

int TAlgoOrderStatusRenderer::GetImageIndex(const TVynColumn* keyColumn, const TVynRecord* row) const {
  switch (row->AsChar(keyColumn).unicode()) {
    case u'I': return riWaiting;
    case u'L': return riPaused;
    default: return TOrderStatusRenderer::GetImageIndex(keyColumn, row);
  }
}

int TAlgoIterStatusRenderer::GetImageIndex(const TVynColumn* keyColumn, const TVynRecord* row) const {
  switch (row->AsChar(keyColumn).unicode()) {
    case u'L': return riPaused;
    case u'P': return riWaiting;
    default: return TOrderStatusRenderer::GetImageIndex(keyColumn, row);
  }
}

void RegisterAlgoFormats() {
  RegisterVynInterface("AlgoOrderStatus", {.Renderer = std::make_shared<TAlgoOrderStatusRenderer>()});
  RegisterVynInterface("AlgoIterationStatus", {.Renderer = std::make_shared<TAlgoIterStatusRenderer>()});
  RegisterXMLResource("TEConfiguration30", ":/overlays/TEConfiguration30.xml");
}

}  // namespace salvent
