#pragma once

#include <QCheckBox>
#include <QLabel>

#include "store/VynFwd.h"
#include "store/criteria/MarketType.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

/// Edits a firm's money limit, the external or the internal one, whether it is checked, and whether planned positions
/// may break it.
class TfrmTransElemSetLimit : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemSetLimit(QWidget* owner);

  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

  /// Shows the limits that a row of a limits table holds in the frame's columns; null empties the edits and the box.
  void DisplayRow(const TVynRecord* row);
  /// Whether the user has typed a limit or ticked the box since the frame last showed a row.
  bool Modified() const { return fActiveEdit->Modified || fCheckClicked; }

  void SetFormat(TNumberEditFormat format);
  /// The limits of the equities, currency and clearing markets are sums with two decimals; the others keep the format.
  void SetFormatOfMarkets(TVynMarketTypes markets);
  /// The longest number, sign included, that either edit takes.
  void SetMaxLength(int length);
  bool ExternalLimit() const { return fExternalLimit; }
  void SetExternalLimit(bool external);
  TKelmaNumberEdit* ActiveEdit() const { return fActiveEdit; }
  /// The parameter that carries the limit of the edit in use.
  const QString& LimitParam() const { return fExternalLimit ? Limit1Name : Limit2Name; }

  QString SetLimitName = "SETLIMIT";
  QString Limit1Name = "LIMIT1";
  QString Limit2Name = "LIMIT2";

  QLabel* const Limit = Add<QLabel>("Limit", "Limit:");

private:
  QLabel* ExtLimit = Add<QLabel>("ExtLimit", "External limit:");
  TKelmaNumberEdit* edLimit = Add<TKelmaNumberEdit>("edLimit");
  TKelmaNumberEdit* edExtLimit = Add<TKelmaNumberEdit>("edExtLimit");
  QCheckBox* Check = Add<QCheckBox>("Check", "Check");
  QCheckBox* AllowBreach = Add<QCheckBox>("AllowBreach", "The planned positions can break limits");

  bool fExternalLimit = false;
  TKelmaNumberEdit* fActiveEdit = edLimit;
  bool fCheckClicked = false;
};

}  // namespace salvent
