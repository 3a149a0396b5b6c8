#pragma once

#include <QCheckBox>

#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

/// Lets a user whose type allows it send one transaction without the check of the single limit (RMCHECKFLAGS "U"). It
/// is offered only where the engine's transaction has that field.
class TfrmTransElemRmCheck : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemRmCheck(QWidget* owner);

  /// The transaction whose fields decide whether the element is offered; empty is the dialog's.
  QString TransactionName;
  QString GetTransactionName() const;

  /// A changed order goes back into the book unchecked: in dmEdit the dialog's copy of the order it was opened with
  /// gets RMCHECKFLAGS "U".
  void RestoreParams();

  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void AfterDisplayParams() override;
  void GatherParams(TVynParams& params) override;

  QCheckBox* CheckBox() const { return RmCheckFlag; }

protected:
  QCheckBox* RmCheckFlag = Add<QCheckBox>("RmCheckFlag", "Do not check SL");

private:
  bool fOffered = false;
};

/// The transfer's choice of the checks to skip: that of the single limit ("U"), or of every limit ("C").
class TfrmTransElemRmCheckTransfer : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemRmCheckTransfer(QWidget* owner);

  QString TransactionName;
  QString GetTransactionName() const;

  void UpdateEnabledState() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;

protected:
  QCheckBox* DontCheckSL = Add<QCheckBox>("DontCheckSL", "Normal transfer, do not check Single Limit");
  QCheckBox* DontCheckAll = Add<QCheckBox>("DontCheckAll", "Normal transfer, do not check any limits at all");

private:
  void DontCheckAllClick(QCheckBox* sender);
  void SetChecks(bool singleLimit, bool all);

  bool fChecking = false;
  bool fOffered = false;
};

/// Whether the engine's transaction has the input field RMCHECKFLAGS.
bool HasRmCheckFlags(const TdlgBaseTE& dialog, const QString& transaction);

}  // namespace salvent
