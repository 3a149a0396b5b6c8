#pragma once

#include <QLabel>
#include <QLineEdit>

#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

/// Edits the broker's reference of an order or deal as a client code and a reference, which the parameter joins with a
/// slash in at most 20 characters. The longer the client code, the shorter the reference may be.
class TfrmTransElemClientRef : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemClientRef(QWidget* owner);

  /// The parameter that the element edits.
  QString ElementName = "BROKERREF";

  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;

protected:
  QLabel* Client = Add<QLabel>("Client", "Client:");
  QLineEdit* edClient = Add<QLineEdit>("edClient");
  QLabel* Reference = Add<QLabel>("Reference", "Reference:");
  QLineEdit* edReference = Add<QLineEdit>("edReference");

private:
  void edClientChange();
};

}  // namespace salvent
