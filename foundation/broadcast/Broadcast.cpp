#include "foundation/broadcast/Broadcast.h"

#include <array>

namespace salvent {

QString ReasonName(TBroadcastingReason reason) {
  static constexpr std::array names{"irUnknown",
                                    "irFormCreate",
                                    "irFormDestroy",
                                    "irSetupSignals",
                                    "irLoadSignalTables",
                                    "irSetupOptions",
                                    "irKelmaSessionOpened",
                                    "irKelmaSessionClosed",
                                    "irAfterSessionClosed",
                                    "irPrepareDrawing",
                                    "irInitializeDataHandlers",
                                    "irGetOrderPackets",
                                    "irRegisterRelations",
                                    "irSettingsExecute",
                                    "irSettingsChanged",
                                    "irEnumOrderTypes",
                                    "irKelmaSessionTimer",
                                    "irProfileValuesLoad",
                                    "irProfileValuesSave",
                                    "irKelmaStoreCreated",
                                    "irKelmaStoreDestroyed",
                                    "irKelmaSessionOnline",
                                    "irSessionUIDChange",
                                    "irGrantActionPermissions",
                                    "irProfileCreated",
                                    "irExecuteAction",
                                    "irActionEnabled"};
  static_assert(names.size() == static_cast<std::size_t>(irActionEnabled) + 1);
  return names[static_cast<std::size_t>(reason)];
}

}  // namespace salvent
