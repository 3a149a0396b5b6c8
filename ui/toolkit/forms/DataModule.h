#pragma once

#include <QObject>

#include "ui/toolkit/forms/ClassRegistry.h"
#include "ui/toolkit/forms/ComponentOwner.h"
#include "ui/toolkit/forms/Localization.h"

namespace salvent {

/// An owner of named actions, timers and the like that has no window.
class TDataModule : public QObject, public TComponentOwner {
  Q_OBJECT

public:
  using TClass = TClassOf<TDataModule, QObject*>;

  explicit TDataModule(QObject* owner = nullptr) : QObject(owner), TComponentOwner(static_cast<QObject&>(*this)) {}

  void Localize() override { LocalizeContainer(*this, staticMetaObject); }
};

}  // namespace salvent
