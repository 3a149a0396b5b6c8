#include "platform/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace salvent {

QString TypeName(const std::type_info& type) {
  const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                         &std::free);
  return QString::fromLatin1(name ? name.get() : type.name()).section("::", -1);
}

}  // namespace salvent
