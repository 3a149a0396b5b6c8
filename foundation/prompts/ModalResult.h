#pragma once

namespace salvent {

/// How a dialog was closed, which is also the identifier of the button that closes it that way.
enum class TModalResult {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrClose = 8,
  mrHelp = 9,
  mrTryAgain = 10,
  mrContinue = 11,
  mrAll = 12,
  mrNoToAll = 13,
  mrYesToAll = 14,
  mrNonModal = 15,  ///< The dialog was shown without waiting for it.
};
using enum TModalResult;

}  // namespace salvent
