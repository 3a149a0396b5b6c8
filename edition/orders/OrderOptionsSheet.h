#pragma once

#include <QCheckBox>

#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

class TForm;

/// The page of the preferences dialog with the currency market's options of the order dialogs. It takes the profile's
/// values when it is made, and gives them back when the dialog closes with OK.
class TfrOrderOptions : public TfrBase {
  Q_OBJECT

public:
  explicit TfrOrderOptions(TForm& setupDialog);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Save();

  QCheckBox* CloseOnSuccess = Add<QCheckBox>("CloseOnSuccess", "&Close the order dialog after a successful order");
  QCheckBox* DualOrderDialogs = Add<QCheckBox>("DualOrderDialogs", "Enter orders in &two-sided dialogs");
  QCheckBox* ShowQuantityFirst =
      Add<QCheckBox>("ShowQuantityFirst", "Show the &quantity above the price in two-sided dialogs");

  TForm& fDialog;
};

}  // namespace salvent
