#include "ui/shell/dialogs/MoreOptionsDialog.h"

#include "foundation/translation/Texts.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {
namespace {

constexpr TText ShowOptions{"BaseMoreOptions", "ShowOptions", "Show &Options"};

}  // namespace

TdlgBaseMoreOptions::TdlgBaseMoreOptions(QObject* owner) : TdlgBaseOkCancel(owner) {
  OptionsButton->setFlat(true);
  OptionsButton->setIcon(Images().Icon(imgUp));
  OptionsButton->setStyleSheet("text-align: left");
  WhenClicked(OptionsButton, [this] { SetOptionsHidden(!fOptionsHidden); });
}

void TdlgBaseMoreOptions::Loaded() {
  TdlgBaseOkCancel::Loaded();
  fHideOptionsPrompt = OptionsButton->text();
  fShowOptionsPrompt = ShowOptions();
}

void TdlgBaseMoreOptions::SetContent(const TLayoutItem& content, const TLayoutItem& options,
                                     const TLayoutItem& footnote, TLayoutItems buttons) {
  InstallLayout(OptionsPanel, options, 0);
  if (buttons.empty()) buttons = {Ok, Cancel};
  buttons.insert(buttons.begin(), {OptionsButton, Stretch()});
  SetLayout(Column{content, OptionsPanel, Buttons(buttons), footnote});
}

void TdlgBaseMoreOptions::SetOptionsHidden(bool hidden) {
  if (hidden == fOptionsHidden) return;
  // The dialog's size follows its layout, so the panel's room goes and comes with it.
  fOptionsHidden = hidden;
  OptionsPanel->setVisible(!hidden);
  OptionsButton->setIcon(Images().Icon(hidden ? imgDown : imgUp));
  OptionsButton->setText(hidden ? fShowOptionsPrompt : fHideOptionsPrompt);
}

}  // namespace salvent
