#pragma once

#include <QString>

#include "store/VynFwd.h"

namespace salvent {

/// The over-the-counter boards, OTCT and OTCF.
bool IsOTCT(const QString& board);
/// Whether the security's asset is gold, which is traded in troy ounces.
bool IsOunce(const TVynRecord* security);

}  // namespace salvent
