#pragma once

namespace salvent {

/// What a sorted container does with an item equal to one that it holds.
enum class TDuplicates { dupIgnore, dupAccept, dupError };
using enum TDuplicates;

}  // namespace salvent
