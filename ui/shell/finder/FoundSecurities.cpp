#include "ui/shell/finder/FoundSecurities.h"

#include <map>

#include "store/render/VynInterfaces.h"
#include "store/tables/VynTable.h"
#include "ui/desktop/manager/Boards.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/mdi/MDIFrame.h"

namespace salvent {

namespace {

/// The open window of each market type.
std::map<TVynMarketType, QPointer<TfrFoundSecsBrowse>>& Windows() {
  static std::map<TVynMarketType, QPointer<TfrFoundSecsBrowse>> windows;
  return windows;
}

}  // namespace

TfrFoundSecsBrowse::TfrFoundSecsBrowse(QWidget* owner)
    : TfrBaseBrowse(owner), aMarket(ShellServices().GetCurrentMarket()) {
  resize(450, 304);
  // The search's client fills the table; its rows are never loaded from the engine.
  fReloadLock = true;
  Windows()[aMarket] = this;
}

TfrFoundSecsBrowse::~TfrFoundSecsBrowse() {
  auto& windows = Windows();
  if (auto found = windows.find(aMarket); found != windows.end() && (!found->second || found->second == this))
    windows.erase(found);
}

TfrBaseChild* TfrFoundSecsBrowse::Singleton() {
  const auto& windows = Windows();
  const auto found = windows.find(ShellServices().GetCurrentMarket());
  return found == windows.end() ? nullptr : found->second.data();
}

void TfrFoundSecsBrowse::UpdateContext(const Variant& secCode) {
  if (!GetBrowseContext()) return;
  TVynParams& params = GetBrowseContext()->GetParams();
  if (TVynParam* param = params.Find("SECCODE")) {
    param->SetValue(secCode);
  } else {
    params.Add("SECCODE", secCode);
  }
}

void TfrFoundSecsBrowse::FrameSetup() {
  TfrBaseBrowse::FrameSetup();
  // The frame joins its sheet after this, and a new window's sheet is one of the active board's; a layout that is
  // loaded later puts it where the layout says.
  const TQRALayer* layer = ShellServices().MDIManager().GetActiveLayer();
  if (!layer) return;
  const QRect sheet = layer->SheetRect();
  Frame()->SetLocation({std::max(sheet.right() + 1 - Frame()->width(), sheet.left()), sheet.top()});
}

TVynActionItems TfrFoundSecsBrowse::RowItems() const {
  TVynActionItems items = TfrBaseBrowse::RowItems();
  // A found security is brought into the data sets by its own command.
  std::erase_if(items, [](const TVynActionItem& item) {
    return item.Action && (item.Action->objectName() == "EditValueSets" || item.Action->objectName() == "UseValueSets");
  });
  return items;
}

bool TOPVLocationRenderer::Render(TCellCanvas& /*canvas*/, const TVynColumn* /*column*/, const TVynRecord* row,
                                  QRect& /*rect*/) {
  return row && row->Table()->Columns().Find("LOCATION");
}

void RegisterFoundSecurities() {
  for (const char* name : {"OPVLocation", "SearchRowLocation"})
    RegisterVynInterface(name, {.Renderer = std::make_shared<TOPVLocationRenderer>()});
}

}  // namespace salvent
