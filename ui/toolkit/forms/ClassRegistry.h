#pragma once

#include <concepts>
#include <functional>
#include <vector>

#include <QMetaObject>
#include <QString>

#include "ui/toolkit/forms/ComponentOwner.h"

namespace salvent {

/// The name of a class without its namespace.
QString ClassNameOf(const QMetaObject& meta);

/// Stands for a class where code holds, compares or looks up classes. There is one descriptor for each class.
struct TClassDescriptor {
  virtual ~TClassDescriptor() = default;

  QString Name() const { return ClassNameOf(*Meta); }
  bool InheritsFrom(const TClassDescriptor& base) const { return Meta->inherits(base.Meta); }
  /// Whether the object is of this class or of a descendant.
  bool IsClassOf(const QObject* object) const { return Meta->cast(object) != nullptr; }

  const QMetaObject* Meta = nullptr;
};

/// The descriptor of a family of classes whose constructors take `Args`. The family's base names it `TClass`.
/// To answer questions without an instance, derive from it and extend Describe().
template <class Base, class... Args>
struct TClassOf : TClassDescriptor {
  template <class T>
  void Describe() {
    Meta = &T::staticMetaObject;
    if constexpr (std::constructible_from<T, Args...>) {
      Create = [](Args... arguments) -> Base* {
        if constexpr (std::derived_from<T, TComponentOwner>) {
          return salvent::Create<T>(std::forward<Args>(arguments)...);
        } else {
          return new T(std::forward<Args>(arguments)...);
        }
      };
      Construct = [](Args... arguments) -> Base* { return new T(std::forward<Args>(arguments)...); };
    }
  }

  /// Empty for a class that can't be made from these arguments.
  std::function<Base*(Args...)> Create;
  /// Only constructs: for a named child that its owner initialises.
  std::function<Base*(Args...)> Construct;
};

template <class T>
const typename T::TClass& ClassOf() {
  static_assert(std::same_as<decltype(&T::qt_metacast), void* (T::*)(const char*)>, "The class needs Q_OBJECT");
  static const auto descriptor = [] {
    typename T::TClass made;
    made.template Describe<T>();
    return made;
  }();
  return descriptor;
}

void RegisterClass(const TClassDescriptor& descriptor);

/// Makes classes known by name. Registering one again does no harm.
template <class... T>
void RegisterClasses() {
  (RegisterClass(ClassOf<T>()), ...);
}

/// Every registered class, in no particular order.
std::vector<const TClassDescriptor*> RegisteredClasses();

/// Ignores letter case. Null for a name that isn't registered.
const TClassDescriptor* FindClass(const QString& name);

/// Null also for a class outside the family of `Base`.
template <class Base>
const typename Base::TClass* FindClass(const QString& name) {
  const auto* descriptor = dynamic_cast<const typename Base::TClass*>(FindClass(name));
  return descriptor && descriptor->Meta->inherits(&Base::staticMetaObject) ? descriptor : nullptr;
}

/// The class registered under `name` when it is a `T`, else `T` itself: a named child of `owner` made by Add().
template <class T>
T* AddRegistered(TComponentOwner& owner, const QString& name, const QString& className) {
  return owner.AddMade<T>(name, [&](auto* parent) {
    const auto* registered = FindClass<T>(className);
    return registered && registered->Construct ? static_cast<T*>(registered->Construct(parent)) : new T(parent);
  });
}

}  // namespace salvent
