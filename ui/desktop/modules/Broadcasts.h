#pragma once

#include <QStringList>

#include "engine/model/MessageObserver.h"
#include "foundation/broadcast/Broadcast.h"

// The broadcasts that carry windows, rows or managers. A listener keeps none of these beyond its handler.
namespace salvent {

class IVynDisplay;
class TdlgBaseSetup;
class TForm;
class TMasterPeer;
class TOrderPacketManager;
class TQelClient;
class TRelationsManager;
class TUlmarManager;
class TVynBrowseAction;
class TVynParams;

struct TFormCreateBroadcast : TBroadcast {
  explicit TFormCreateBroadcast(TForm& mainForm) : TBroadcast(irFormCreate), MainForm(mainForm) {}

  TForm& MainForm;
};

struct TRegisterRelationsBroadcast : TBroadcast {
  TRegisterRelationsBroadcast(TRelationsManager& relationsManager, bool admin, TMasterPeer* firmMaster)
      : TBroadcast(irRegisterRelations), RelationsManager(relationsManager), Admin(admin), FirmMaster(firmMaster) {}

  TRelationsManager& RelationsManager;
  const bool Admin;
  /// May be null.
  TMasterPeer* const FirmMaster;
};

/// Each listener adds the order transactions that it offers for the row or the window.
struct TEnumOrderTypesBroadcast : TBroadcast {
  TEnumOrderTypesBroadcast(QStringList& list, TVynRecord* row, IVynDisplay* display)
      : TBroadcast(irEnumOrderTypes), List(list), Row(row), Display(display) {}

  QStringList& List;
  TVynRecord* const Row;
  IVynDisplay* const Display;
};

struct TSessionUIDChangeBroadcast : TBroadcast {
  explicit TSessionUIDChangeBroadcast(TQelClient& client) : TBroadcast(irSessionUIDChange), Client(client) {}

  TQelClient& Client;
};

/// A query: the listener that knows the command performs it and sets `Handled`. It has either parameters or a row.
struct TExecuteActionBroadcast : TBroadcast {
  TExecuteActionBroadcast(const QString& command, const TVynParams* params, TVynRecord* row)
      : TBroadcast(irExecuteAction), Command(command), Params(params), Row(row) {}

  const QString Command;
  const TVynParams* const Params;
  TVynRecord* const Row;
  bool Handled = false;
};

/// A session has opened, and the listeners may attach their row handlers to its tables.
struct TInitializeDataHandlersBroadcast : TBroadcast {
  TInitializeDataHandlersBroadcast(TUlmarManager& manager, TVynStore& store)
      : TBroadcast(irInitializeDataHandlers), Manager(manager), Store(store) {}

  TUlmarManager& Manager;
  TVynStore& Store;
};

/// The listeners register their kinds of order packets.
struct TGetOrderPacketsBroadcast : TBroadcast {
  explicit TGetOrderPacketsBroadcast(TOrderPacketManager& manager) : TBroadcast(irGetOrderPackets), Manager(manager) {}

  TOrderPacketManager& Manager;
};

/// The preferences dialog is about to be shown.
struct TPreferencesExecuteBroadcast : TBroadcast {
  explicit TPreferencesExecuteBroadcast(TdlgBaseSetup& setupDialog)
      : TBroadcast(irSettingsExecute), SetupDialog(setupDialog) {}

  TdlgBaseSetup& SetupDialog;
};

}  // namespace salvent
