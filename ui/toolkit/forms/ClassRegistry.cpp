#include "ui/toolkit/forms/ClassRegistry.h"

#include <QHash>

namespace salvent {
namespace {

QHash<QString, const TClassDescriptor*>& Registry() {
  static QHash<QString, const TClassDescriptor*> byLowerCaseName;
  return byLowerCaseName;
}

}  // namespace

QString ClassNameOf(const QMetaObject& meta) {
  return QString::fromLatin1(meta.className()).section("::", -1);
}

void RegisterClass(const TClassDescriptor& descriptor) {
  Registry().insert(descriptor.Name().toLower(), &descriptor);
}

std::vector<const TClassDescriptor*> RegisteredClasses() {
  const auto& registry = Registry();
  return {registry.cbegin(), registry.cend()};
}

const TClassDescriptor* FindClass(const QString& name) {
  return Registry().value(name.toLower());
}

}  // namespace salvent
