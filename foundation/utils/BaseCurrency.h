#pragma once

namespace salvent {

/// The currency in which limits and the values of assets are expressed.
inline constexpr char BASE_CURR[] = "RUB";

}  // namespace salvent
