#pragma once

#include <array>

#include <QGroupBox>
#include <QRadioButton>

#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

/// Chooses the order type, limit or market, as the board's order methods and the dialog's switches allow.
class TfrmTransElemMktLimit : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemMktLimit(QWidget* owner);

  bool LimitEnabled() const { return !fButtonDisabled[0]; }
  void SetLimitEnabled(bool enabled) { SetButtonEnabled(0, enabled); }
  bool MarketEnabled() const { return !fButtonDisabled[1]; }
  void SetMarketEnabled(bool enabled) { SetButtonEnabled(1, enabled); }

  /// "L", "M", or a blank while nothing is checked.
  virtual QChar OrderType() const;
  void UpdateButtons();

  void UpdateEnabledState() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  void BoardChanged(TVynRecord* boardRow) override;

protected:
  virtual void DoUpdateButtons(std::int64_t orderMethods);
  void SetButtonEnabled(int index, bool enabled);
  bool eventFilter(QObject* watched, QEvent* event) override;

  QGroupBox* MktLimit = Add<QGroupBox>("MktLimit", "Type");
  QRadioButton* OptionLimit = Add<QRadioButton>("OptionLimit", "Limit");
  QRadioButton* OptionMarket = Add<QRadioButton>("OptionMarket", "Market");

  std::array<bool, 3> fButtonDisabled{};
};

/// The order type with the volume weighted average price as a third choice.
class TfrmTransElemMktLimitVWAP : public TfrmTransElemMktLimit {
  Q_OBJECT

public:
  explicit TfrmTransElemMktLimitVWAP(QWidget* owner);

  bool WaPriceEnabled() const { return !fButtonDisabled[2]; }
  void SetWaPriceEnabled(bool enabled) { SetButtonEnabled(2, enabled); }

  QChar OrderType() const override;
  void DisplayParams(TVynParams& params) override;

protected:
  void DoUpdateButtons(std::int64_t orderMethods) override;

  QRadioButton* OptionWaPrice = Add<QRadioButton>("OptionWaPrice", "Volume weighted avg. price");
};

/// The order type with the kind of a limit price: absolute, or the average, which makes the type "W".
class TfrmTransElemMktLimitWLIM : public TfrmTransElemMktLimit {
  Q_OBJECT

public:
  explicit TfrmTransElemMktLimitWLIM(QWidget* owner);

  QChar OrderType() const override;
  void DisplayParams(TVynParams& params) override;

protected:
  void DoUpdateButtons(std::int64_t orderMethods) override;
  void UpdateWLIMButtons(std::int64_t orderMethods);

  QGroupBox* WLIM = Add<QGroupBox>("WLIM", "Price limit type");
  QRadioButton* OptionAbsolute = Add<QRadioButton>("OptionAbsolute", "Absolute");
  QRadioButton* OptionAverage = Add<QRadioButton>("OptionAverage", "Average");
};

/// A group of radio buttons for a one-character option of an order, each enabled by the board's order methods, by a
/// switch of the dialog and by the order type.
class TfrmTransElemOrderOption : public TfrmBaseTransElem {
  Q_OBJECT

public:
  /// `choices` has the blank of no choice, then the character of each button.
  TfrmTransElemOrderOption(QWidget* owner, QString paramName, QString choices);

  QChar OrderType() const;
  void UpdateButtons();

  void UpdateEnabledState() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void BoardChanged(TVynRecord* boardRow) override;

protected:
  /// Enables the buttons for the board's order methods, and the order type of the dialog's market/limit frame.
  virtual void DoUpdateButtons(std::int64_t orderMethods, QChar orderType) = 0;
  bool ButtonEnabled(int index) const { return !fButtonDisabled.at(index); }
  void SetButtonEnabled(int index, bool enabled);
  /// Lays the buttons out in the group, and reports their changes.
  void SetButtons(QGroupBox* group, std::initializer_list<QRadioButton*> buttons);

  QString fChoices;

private:
  QString fParamName;
  QGroupBox* fGroup = nullptr;
  TfrmTransElemMktLimit* fMarketLimitFrame = nullptr;
  std::array<bool, 4> fButtonDisabled{};
};

/// What becomes of the part of an order that does not trade at once.
class TfrmTransElemImmCancel : public TfrmTransElemOrderOption {
  Q_OBJECT

public:
  explicit TfrmTransElemImmCancel(QWidget* owner);

  /// Offers "Book or cancel" too; set it before the frame is initialised.
  bool ShowBOC = false;
  bool KeepRemainderEnabled() const { return ButtonEnabled(0); }
  void SetKeepRemainderEnabled(bool enabled) { SetButtonEnabled(0, enabled); }
  bool WithdrawRemainderEnabled() const { return ButtonEnabled(1); }
  void SetWithdrawRemainderEnabled(bool enabled) { SetButtonEnabled(1, enabled); }
  bool FillOrKillEnabled() const { return ButtonEnabled(2); }
  void SetFillOrKillEnabled(bool enabled) { SetButtonEnabled(2, enabled); }
  bool BOCEnabled() const { return ButtonEnabled(3); }
  void SetBOCEnabled(bool enabled) { SetButtonEnabled(3, enabled); }

  void InitializeControls() override;

protected:
  void DoUpdateButtons(std::int64_t orderMethods, QChar orderType) override;

  QGroupBox* ImmCancel = Add<QGroupBox>("ImmCancel", "Remainder processing mode");
  QRadioButton* OptionQueue = Add<QRadioButton>("OptionQueue", "Put into queue");
  QRadioButton* OptionWithdraw = Add<QRadioButton>("OptionWithdraw", "Withdraw");
  QRadioButton* OptionImmCancel = Add<QRadioButton>("OptionImmCancel", "Immediately or cancel");
  QRadioButton* OptionBookCancel = Add<QRadioButton>("OptionBookCancel", "Book or cancel");
};

/// Whether an order that meets several counter orders trades at each one's price or at one price.
class TfrmTransElemSplitFlag : public TfrmTransElemOrderOption {
  Q_OBJECT

public:
  explicit TfrmTransElemSplitFlag(QWidget* owner);

  bool SplitEnabled() const { return ButtonEnabled(0); }
  void SetSplitEnabled(bool enabled) { SetButtonEnabled(0, enabled); }
  bool OnePriceEnabled() const { return ButtonEnabled(1); }
  void SetOnePriceEnabled(bool enabled) { SetButtonEnabled(1, enabled); }

protected:
  void DoUpdateButtons(std::int64_t orderMethods, QChar orderType) override;

  QGroupBox* Split = Add<QGroupBox>("Split", "Price mode");
  QRadioButton* OptionSplit = Add<QRadioButton>("OptionSplit", "Split price");
  QRadioButton* OptionOnePrice = Add<QRadioButton>("OptionOnePrice", "One price");
};

}  // namespace salvent
