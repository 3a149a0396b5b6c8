#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/controls/edits/DateEdit.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/edits/TimeEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

/// Whether a time or date is optional, behind a check box, or always given, beside a plain label.
enum class TTimeLabelStyle { tlsCheck, tlsLabel };
using enum TTimeLabelStyle;
enum class TDateLabelStyle { dlsCheck, dlsLabel };
using enum TDateLabelStyle;

/// Edits a time of day, which the check box says is given at all. Its owner names the parameter.
class TfrmTransElemTime : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemTime(QWidget* owner);

  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;

  QString ParamName;
  /// Checking the box fills in the next whole minute of the engine's clock.
  bool SystemTimeByDefault = false;
  TTimeLabelStyle TimeLabelStyle = tlsCheck;

protected:
  virtual Variant GetValue() const;
  virtual void SetValue(const Variant& value);
  void CheckClick();

  QCheckBox* Check = Add<QCheckBox>("Check", "Check");
  TTimeEdit* dtTime = Add<TTimeEdit>("dtTime");
  QLabel* fTimeLabel = Add<QLabel>("TimeLabel");

private:
  bool fInitializing = false;
};

/// Edits one number, written as an integer, a decimal or a double by the edit's format.
class TfrmTransElemNumeric : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemNumeric(QWidget* owner);

  TKelmaNumberEdit* NumericEdit() const { return Numeric; }

  void InitializeControls() override;
  void SettingsChanged() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

  QString ValueParamName;
  bool LoadZeroAsNull = false;
  bool SaveZeroAsNull = false;
  /// Writes a hidden zero for an empty edit.
  bool SaveNullAsZero = false;

protected:
  QLabel* Description = Add<QLabel>("Description", "Description");
  TKelmaNumberEdit* Numeric = Add<TKelmaNumberEdit>("Numeric");
};

/// The time of day at which an order becomes active.
class TfrmTransElemActivationTime : public TfrmTransElemTime {
  Q_OBJECT

public:
  explicit TfrmTransElemActivationTime(QWidget* owner);

  void UpdateEnabledState() override;
  void InitializeControls() override;
  void BoardChanged(TVynRecord* boardRow) override;
};

/// How long an order lives, sent as whole seconds.
class TfrmTransElemLifeTime : public TfrmTransElemTime {
  Q_OBJECT

public:
  explicit TfrmTransElemLifeTime(QWidget* owner);

protected:
  Variant GetValue() const override;
  void SetValue(const Variant& value) override;
};

/// A date, which the check box says is given at all. Its owner names the parameter.
class TfrmTransElemDate : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemDate(QWidget* owner);

  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;

  QString ParamName;
  TDateLabelStyle DateLabelStyle = dlsCheck;

protected:
  virtual Variant GetValue() const;
  virtual void SetValue(const Variant& value);

  QCheckBox* Check = Add<QCheckBox>("Check", "Check");
  TDateEdit* dtDate = Add<TDateEdit>("dtDate");
  QLabel* fDateLabel = Add<QLabel>("DateLabel");
};

/// The broker's reference of a transaction, free text.
class TfrmTransElemBrokerRef : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemBrokerRef(QWidget* owner);

  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;

protected:
  QLabel* BrokerRef = Add<QLabel>("BrokerRef", "Comments:");
  QLineEdit* edRef = Add<QLineEdit>("edRef");
};

/// The currency of a transaction, from the engine's list of currencies.
class TfrmTransElemCurrency : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemCurrency(QWidget* owner);

  TVynLookupCombo* Lookup() const { return lcCurrency; }

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  QLabel* Currency = Add<QLabel>("Currency", "Currency code:");
  TVynLookupCombo* lcCurrency = Add<TVynLookupCombo>("lcCurrency");
};

}  // namespace salvent
