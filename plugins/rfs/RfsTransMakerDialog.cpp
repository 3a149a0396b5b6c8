#include "plugins/rfs/RfsTransMakerDialog.h"

#include "foundation/translation/Texts.h"
#include "platform/Format.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "ui/toolkit/forms/KeyStroke.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {
namespace {

/// The dialog's caption and the number of its auction, as each language writes a number.
constexpr TText NumberedCaption{"RfsTransMaker", "NumberedCaption", "%s #%s"};

}  // namespace

TdlgRfsTransMaker::TdlgRfsTransMaker(const TTransDialogArgs& args) : TdlgBaseTransaction(args) {
  SetCaption("Quote RFS");
  // The maker's window has its own buttons: the dialog has no OK of its own.
  Ok->hide();
  Cancel->hide();
  // Enter sends the quote, as in any dialog its default button; Escape goes to the maker's window, which asks first.
  SetDefaultButton(frmMaker->SendButton());
  SetContent(frmMaker);
}

bool TdlgRfsTransMaker::SameDialog(const TdlgBaseTransaction& other, TDialogMode mode, TVynMarketType market) {
  const auto* dialog = qobject_cast<const TdlgRfsTransMaker*>(&other);
  // A dialog whose auction has ended is no longer that auction's.
  return dialog && TdlgBaseTransaction::SameDialog(other, mode, market) && dialog->frmMaker->AuctionID() != 0 &&
         dialog->frmMaker->AuctionID() == AuctionIDHint;
}

TTransDialogOptions TdlgRfsTransMaker::GetDialogOptions() {
  TTransDialogOptions options = TdlgBaseTransaction::GetDialogOptions();
  options.Set(tdoMultipleDialogs, false);
  options.Set(tdoBlendInactive, Settings().Profile().BlendInactiveOrders);
  return options;
}

void TdlgRfsTransMaker::FormCreate() {
  TdlgBaseTransaction::FormCreate();
  fOriginalCaption = Caption();
}

void TdlgRfsTransMaker::DisplayParams(TVynParams& params) {
  TdlgBaseTransaction::DisplayParams(params);
  fParams = params;
  SetCaption(Format(NumberedCaption(), fOriginalCaption, VarToStr(params.Get("AUCTIONID"))));
  frmMaker->Display(fParams);
}

void TdlgRfsTransMaker::SetupFocus() {
  // The maker comes to type a price: the account and the client above the prices come chosen.
  if (!isVisible() && !focusWidget()) frmMaker->FocusFirstPrice();
  TdlgBaseTransaction::SetupFocus();
}

bool TdlgRfsTransMaker::KeyDown(const TKeyStroke& stroke) {
  if (frmMaker->OnKeyDown(stroke.key, stroke.modifiers)) return true;
  return TdlgBaseTransaction::KeyDown(stroke);
}

}  // namespace salvent
