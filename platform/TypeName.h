#pragma once

#include <typeinfo>

#include <QString>

namespace salvent {

/// The name of a class without its namespace.
QString TypeName(const std::type_info& type);

}  // namespace salvent
