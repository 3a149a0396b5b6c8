#pragma once

#include <cstdint>

#include "plugins/rfs/RfsMakerFrame.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {

/// The quote dialog: a window around one maker's window, titled with the auction's number, that stands beside the
/// other windows unless the profile asks for modal transaction dialogs (its default). It sends nothing itself, and one
/// auction has at most one such dialog: asking again for the same auction brings it forward.
class TdlgRfsTransMaker : public TdlgBaseTransaction {
  Q_OBJECT

public:
  explicit TdlgRfsTransMaker(const TTransDialogArgs& args);

  /// The auction of the dialog about to be opened, which the action's preparation sets before the open dialogs are
  /// looked at. Auction numbers need 64 bits.
  static inline std::int64_t AuctionIDHint = 0;

  static bool SameDialog(const TdlgBaseTransaction& other, TDialogMode mode, TVynMarketType market);
  static TTransDialogOptions GetDialogOptions();
  static bool MultipleCopiesAllowed() { return false; }

  TfrRfsMaker* Maker() const { return frmMaker; }
  bool KeyDown(const TKeyStroke& stroke) override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void SetupFocus() override;

private:
  TfrRfsMaker* frmMaker = Add<TfrRfsMaker>("frmMaker");
  QString fOriginalCaption;
  /// The parameters that the maker's window was displayed with, which it keeps a reference to.
  TVynParams fParams;
};

}  // namespace salvent
