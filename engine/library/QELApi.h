#pragma once

#include <memory>

#include <QString>

#include "libvandrel/common/vandrel.h"

namespace salvent {

/// One build of the engine client library, loaded for as long as this lives, and the addresses of its functions.
class TQELApi {
  std::unique_ptr<void, int (*)(void*)> fDllHandle;

  void* Find(const char* name) const;
  void* Need(const char* name) const;

public:
  /// Throws when the file can't be loaded or lacks a required function.
  explicit TQELApi(const QString& path);

#define SALVENT_BIND(name, lookUp) decltype(&::name) const name = reinterpret_cast<decltype(&::name)>(lookUp(#name))
  SALVENT_BIND(QELConnect, Need);
  SALVENT_BIND(QELDisconnect, Need);
  SALVENT_BIND(QELStructure, Need);
  SALVENT_BIND(QELExecTrans, Need);
  SALVENT_BIND(QELOpenTable, Need);
  SALVENT_BIND(QELCloseTable, Need);
  SALVENT_BIND(QELAddTable, Need);
  SALVENT_BIND(QELRefresh, Need);
  SALVENT_BIND(QELErrorMsg, Need);
  SALVENT_BIND(QELFreeBuffer, Need);
  SALVENT_BIND(QELGetSnapshot, Need);
  SALVENT_BIND(QELSetSnapshot, Need);

  // The add-ons, which are null in a build without them.
  SALVENT_BIND(QELGetExtData, Find);
  SALVENT_BIND(QELConnectionStats, Find);
  SALVENT_BIND(QELConnectionStatus, Find);
  SALVENT_BIND(QELGetVersion, Find);
  SALVENT_BIND(QELConnectionCerts, Find);
  SALVENT_BIND(QELGetServInfo, Find);
  SALVENT_BIND(QELSelectBoards, Find);
  SALVENT_BIND(QELGetExtDataRange, Find);
  SALVENT_BIND(QELErrorMsgEx, Find);
  SALVENT_BIND(QELExecTransEx, Find);
  SALVENT_BIND(QELStructureEx, Find);
  SALVENT_BIND(QELConnectEx, Find);
#undef SALVENT_BIND
};

}  // namespace salvent
