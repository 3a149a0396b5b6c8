#pragma once

#include <cstdint>

#include <QString>

#include "platform/Xml.h"

namespace salvent {

/// What a broadcast announces.
enum class TBroadcastingReason : std::uint8_t {
  irUnknown,
  irFormCreate,
  irFormDestroy,
  irSetupSignals,
  irLoadSignalTables,
  irSetupOptions,
  irKelmaSessionOpened,
  irKelmaSessionClosed,
  irAfterSessionClosed,
  irPrepareDrawing,
  irInitializeDataHandlers,
  irGetOrderPackets,
  irRegisterRelations,
  irSettingsExecute,
  irSettingsChanged,
  irEnumOrderTypes,
  irKelmaSessionTimer,
  irProfileValuesLoad,
  irProfileValuesSave,
  irKelmaStoreCreated,
  irKelmaStoreDestroyed,
  irKelmaSessionOnline,
  irSessionUIDChange,
  irGrantActionPermissions,
  irProfileCreated,
  irExecuteAction,
  irActionEnabled,
};
using enum TBroadcastingReason;

/// The reason's identifier as it is spelled above.
QString ReasonName(TBroadcastingReason reason);

/// A life-cycle event of the application. Events with arguments are subclasses; those whose arguments
/// belong to a higher layer are declared in that layer.
class TBroadcast {
public:
  explicit TBroadcast(TBroadcastingReason reason) : fReason(reason) {}
  virtual ~TBroadcast() = default;

  TBroadcastingReason Reason() const { return fReason; }

  /// This broadcast as the subclass that its reason implies.
  template <class T>
  T& As() {
    return dynamic_cast<T&>(*this);
  }

private:
  TBroadcastingReason fReason;
};

struct TKelmaSessionClosedBroadcast : TBroadcast {
  explicit TKelmaSessionClosedBroadcast(bool abnormal)
      : TBroadcast(irKelmaSessionClosed), AbnormalTermination(abnormal) {}

  const bool AbnormalTermination;
};

struct TKelmaSessionOnlineBroadcast : TBroadcast {
  TKelmaSessionOnlineBroadcast(bool online, bool failed)
      : TBroadcast(irKelmaSessionOnline), Online(online), Failed(failed) {}

  const bool Online;
  const bool Failed;
};

/// Sent twice a second.
struct TKelmaSessionTimerBroadcast : TBroadcast {
  explicit TKelmaSessionTimerBroadcast(bool online) : TBroadcast(irKelmaSessionTimer), Online(online) {}

  const bool Online;
};

struct TSetupOptionsBroadcast : TBroadcast {
  explicit TSetupOptionsBroadcast(bool disableSorting) : TBroadcast(irSetupOptions), DisableSorting(disableSorting) {}

  const bool DisableSorting;
};

struct TSetupSignalsBroadcast : TBroadcast {
  explicit TSetupSignalsBroadcast(bool allowResignal) : TBroadcast(irSetupSignals), AllowResignal(allowResignal) {}

  const bool AllowResignal;
};

struct TGrantActionPermissionsBroadcast : TBroadcast {
  explicit TGrantActionPermissionsBroadcast(bool online) : TBroadcast(irGrantActionPermissions), Online(online) {}

  const bool Online;
};

enum class TProfileValuesOpMode { pvSave, pvLoad };
using enum TProfileValuesOpMode;

/// Lets the modules read or write their values in the user's profile.
struct TOperateProfileValuesBroadcast : TBroadcast {
  TOperateProfileValuesBroadcast(const TXmlNode& node, TProfileValuesOpMode mode)
      : TBroadcast(mode == pvLoad ? irProfileValuesLoad : irProfileValuesSave), Node(node) {}

  TXmlNode Node;
};

/// A query: the listener that knows the command and finds it enabled sets `Handled`.
struct TActionEnabledBroadcast : TBroadcast {
  explicit TActionEnabledBroadcast(const QString& command) : TBroadcast(irActionEnabled), Command(command) {}

  const QString Command;
  bool Handled = false;
};

}  // namespace salvent
