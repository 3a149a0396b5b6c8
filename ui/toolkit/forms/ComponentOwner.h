#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include "ui/toolkit/actions/Action.h"
#include "ui/toolkit/forms/Handlers.h"

namespace salvent {

/// What forms, frames and data modules share: named children, guarded handlers and the steps of their life.
/// Make one with Create() or CreateOwned(), which run those steps; a constructor only declares.
class TComponentOwner {
public:
  TComponentOwner(const TComponentOwner&) = delete;
  TComponentOwner& operator=(const TComponentOwner&) = delete;

  /// Makes a named child. The constructor gets `arguments`, and this object as its first or last argument.
  template <class T, class... Args>
  T* Add(const QString& name, Args&&... arguments) {
    T* child = nullptr;
    if constexpr (std::constructible_from<T, Args..., decltype(ParentFor<T>())>) {
      child = new T(std::forward<Args>(arguments)..., ParentFor<T>());
    } else {
      child = new T(ParentFor<T>(), std::forward<Args>(arguments)...);
    }
    Adopt(child, name);
    return child;
  }
  /// Add() of a child that `make` constructs from the parent that Add() would give it.
  template <class T, class Make>
  T* AddMade(const QString& name, Make make) {
    T* child = make(ParentFor<T>());
    Adopt(child, name);
    return child;
  }
  TAction* AddAction(const QString& name, const TActionInfo& info, std::function<void()> onExecute = {},
                     std::function<void(TAction&)> onUpdate = {});

  /// The children made by Add(), in that order, wherever the layout has put them since.
  std::vector<QObject*> Components() const;
  /// Ignores letter case, and doesn't look into frames.
  QObject* FindComponent(const QString& name) const;

  /// The C++ class without its namespace; that of the nearest base for a class without Q_OBJECT.
  QString ClassName() const;

  /// Translates the texts of this object and its frames.
  virtual void Localize() {}

  /// Runs Localize, Loaded and AfterConstruction.
  void Initialize();
  /// Runs BeforeDestruction, once.
  void Finalize();
  bool IsDestroying() const { return fStage == TStage::Finalized; }

protected:
  explicit TComponentOwner(QObject& self) : fSelf(self) {}
  virtual ~TComponentOwner() = default;

  /// All constructors have run and the texts are translated. Frames get each step before their owner.
  virtual void Loaded() {}
  virtual void AfterConstruction() {}
  /// The last moment at which the object is whole. An owner gets it before its frames.
  virtual void BeforeDestruction() {}

  /// Connects a guarded lambda or member function, which may take fewer arguments than the signal has.
  template <class Sender, class Signal, class Handler>
  QMetaObject::Connection On(const Sender* sender, Signal signal, Handler handler) {
    return salvent::Connect(sender, signal, &fSelf, Bound(std::move(handler)));
  }
  template <class Handler>
  void WhenClicked(const QAbstractButton* button, Handler handler) {
    On(button, &QAbstractButton::clicked, std::move(handler));
  }
  /// See ConnectChange().
  template <class Handler>
  void WhenChanged(std::initializer_list<QWidget*> controls, Handler handler) {
    for (QWidget* control : controls) ConnectChange(control, &fSelf, Bound(handler));
  }

private:
  enum class TStage { Constructing, Loaded, Initialized, Finalized };

  template <class T>
  auto* ParentFor() const {
    if constexpr (std::derived_from<T, QWidget>) {
      return qobject_cast<QWidget*>(&fSelf);
    } else {
      return &fSelf;
    }
  }
  template <class Handler>
  static Handler Bound(Handler handler) {
    return handler;
  }
  template <class Method, class Class>
  auto Bound(Method Class::* method) {
    return std::bind_front(method, static_cast<Class*>(this));
  }

  void Adopt(QObject* child, const QString& name);
  std::vector<TComponentOwner*> NestedOwners() const;
  void RunLoaded();
  void RunAfterConstruction();

  QObject& fSelf;
  std::vector<QPointer<QObject>> fComponents;
  TStage fStage = TStage::Constructing;
};

/// Finalizes and deletes a form, frame or module at once; not from one of its own handlers. Null is allowed.
void Free(QObject* object);

/// Makes a form, frame or module that lives until its owner frees it, or it is released.
template <std::derived_from<TComponentOwner> T, class... Args>
T* Create(Args&&... arguments) {
  auto object = std::make_unique<T>(std::forward<Args>(arguments)...);
  object->Initialize();
  return object.release();
}

/// Frees a form, frame or module at the end of a scope, unless it is gone by then.
template <class T>
class TOwned {
public:
  explicit TOwned(T* object = nullptr) : fObject(object) {}
  TOwned(TOwned&& other) noexcept : fObject(std::exchange(other.fObject, nullptr)) {}
  TOwned& operator=(TOwned other) noexcept {
    fObject.swap(other.fObject);
    return *this;
  }
  ~TOwned() { Free(fObject); }

  T* Get() const { return fObject; }
  T* operator->() const { return fObject; }
  T& operator*() const { return *fObject; }
  explicit operator bool() const { return !fObject.isNull(); }

private:
  QPointer<T> fObject;
};

/// Create() for a modal dialog, or anything else that lives for one scope.
template <class T, class... Args>
TOwned<T> CreateOwned(Args&&... arguments) {
  return TOwned<T>(Create<T>(std::forward<Args>(arguments)...));
}

}  // namespace salvent
