#pragma once

#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

/// An OK/Cancel dialog whose options part, below the main controls, can be folded away.
class TdlgBaseMoreOptions : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  explicit TdlgBaseMoreOptions(QObject* owner = nullptr);

  bool OptionsHidden() const { return fOptionsHidden; }
  /// An override acts only on a change, and then calls this one.
  virtual void SetOptionsHidden(bool hidden);

protected:
  void Loaded() override;
  /// Lays the dialog out as `content`, the options part and the row of the options button and `buttons` (by default OK
  /// and Cancel), with `footnote` under them.
  void SetContent(const TLayoutItem& content, const TLayoutItem& options, const TLayoutItem& footnote = nullptr,
                  TLayoutItems buttons = {});

  QWidget* OptionsPanel = Add<QWidget>("OptionsPanel");
  QPushButton* OptionsButton = AddButton("OptionsButton", "Hide &Options");

private:
  bool fOptionsHidden = false;
  /// The unfolded prompt is the button's text after translation.
  QString fShowOptionsPrompt;
  QString fHideOptionsPrompt;
};

}  // namespace salvent
