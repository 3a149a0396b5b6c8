#include "ui/desktop/modules/Broadcasts.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaMessage.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/desktop/shell/ShellServices.h"

namespace salvent {

bool TInitializeDataHandlersBroadcast::AddTableHandler(TVynBrowseAction* action, TUpdateEvent handler,
                                                       TRefreshEvent refresher) const {
  if (!ShellServices().ActionAccessible(action)) return false;
  const TQelClient* session = Manager.FindSession(action->Store);
  TKelmaMessage* table = session && session->Market() ? session->Market()->Tables.Find(action->Table) : nullptr;
  if (table) table->AppendObserver(std::make_shared<TMessageObserver>(std::move(handler), std::move(refresher)));
  return table != nullptr;
}

}  // namespace salvent
