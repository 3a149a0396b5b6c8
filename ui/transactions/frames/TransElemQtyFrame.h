#pragma once

#include <array>
#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemHidden;
class TfrmTransElemOrderValue;

/// What the quantity of a security amounts to.
struct TSecurityProps {
  bool byFaceValue = false;   ///< Futures and commodities: the lot is the instrument's face value.
  bool hasFaceValue = false;  ///< Bonds and currencies: the quantity has a value in the face unit.
  TFixed lotSize;
  double faceValue = 1;
  QString faceUnit;
};

/// Edits the quantity in lots, and checks it as lots and as an amount of securities, the hidden part included.
class TfrmTransElemQtyBase : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemQtyBase(QWidget* owner);

  bool IsDisabled() const;
  /// The quantity, or that of the prompt, with the hidden quantity.
  std::optional<std::int64_t> TryGetQuantity() const;
  /// The quantity in securities.
  std::optional<std::int64_t> TryGetAmount() const;
  TSecurityProps GetSecurityProps(const TVynRecord* secRow) const;

  TKelmaNumberEdit* QtyEdit() const { return edQty; }

  void InitializeColors() override;
  void UpdateEnabledState() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void AfterDisplayParams() override;
  void GatherParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void SetupFocus() override;
  bool InputAccepted() const override;
  bool Validate(TVynParams& params) override;
  void BoardChanged(TVynRecord* boardRow) override;

  QString ValueParamName = "QUANTITY";
  QString ValidationNameQty = "QTY";
  QString ValidationNameAmount = "AMOUNT";

protected:
  bool OnMarket(TVynMarketType market) const;
  void LayOut(const TLayoutItem& beside, const TLayoutItems& below = {});

  QLabel* Qty = Add<QLabel>("Qty", "Quantity:");
  TKelmaNumberEdit* edQty = Add<TKelmaNumberEdit>("edQty");

  TfrmTransElemOrderValue* fOrderValueFrame = nullptr;
  TfrmTransElemHidden* fHiddenFrame = nullptr;
};

/// The quantity with the lot size and what the quantity amounts to beneath it.
class TfrmTransElemQtyBaseA : public TfrmTransElemQtyBase {
  Q_OBJECT

public:
  explicit TfrmTransElemQtyBaseA(QWidget* owner);

  /// "Secs", "Value" and "face value".
  std::array<QString, 3> ValueCaptions;
  bool ShowFaceValue = false;

  void InitializeColors() override;
  void InitializeControls() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

protected:
  virtual void UpdateQuantity(const TVynRecord* secRow);
  /// What follows an amount of the security's asset; nothing here.
  virtual QString GetAssetUnits(const TVynRecord*) const { return {}; }

  QLabel* LotSize = Add<QLabel>("LotSize", "Lot size: %s\n%s: %s %s");
  /// The width of the lines of the lot and the value, in digits: that of the value of a large quantity, so that the
  /// controls beside them stay where they are while the quantity is typed.
  static constexpr int LotSizeWidth = 28;

private:
  QString fLotSizePrompt;
};

/// The quantity with six buttons of common quantities, which fill it or another registered edit.
class TfrmTransElemQtyA : public TfrmTransElemQtyBaseA {
  Q_OBJECT

public:
  explicit TfrmTransElemQtyA(QWidget* owner);

  /// Lots on the button at `index`: 1, 10, 50, 100, 500, 1000. Zero leaves it empty.
  static std::int64_t DoGetButtonValue(const TVynRecord* secRow, int index, bool inLots, QString& suffix,
                                       bool& allowed);
  static std::int64_t GetButtonLots(const TVynRecord* secRow, int index);
  /// "1K" for 1000; empty, and not allowed, below 1.
  static QString FormatButtonCaption(const TVynRecord* secRow, int index, bool& allowed);
  /// The caption of a value with its units.
  static QString FormatButtonCaption(std::int64_t value, const QString& suffix, bool& allowed);

  /// Lets the buttons fill the edit, when it was the dialog's active control as the dialog was last activated.
  void RegisterEditor(TKelmaNumberEdit* edit);
  /// The edit that the buttons fill.
  TKelmaNumberEdit* Current() const;

  void InitializeControls() override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

protected:
  /// The value of the button at `index` on this element's market, in lots or in the units that `suffix` names;
  /// `allowed` is false where the lots don't make up the value exactly. The plain values here.
  virtual std::int64_t ButtonValue(const TVynRecord* secRow, int index, bool inLots, QString& suffix,
                                   bool& allowed) const {
    return DoGetButtonValue(secRow, index, inLots, suffix, allowed);
  }
  void UpdateQuantity(const TVynRecord* secRow) override;
  void UpdateButtons();
  bool eventFilter(QObject* watched, QEvent* event) override;

  std::array<QPushButton*, 6> Buttons;

private:
  void QtyButtonClick(int index);
  bool IsEditor(const TKelmaNumberEdit* edit) const;

  std::vector<QPointer<TKelmaNumberEdit>> fEditors;
  QPointer<TKelmaNumberEdit> fCurrent;
  std::array<bool, 6> fAllowed{};
};

/// The quantity with the security's lot size beside it.
class TfrmTransElemQty : public TfrmTransElemQtyBase {
  Q_OBJECT

public:
  explicit TfrmTransElemQty(QWidget* owner);

  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

protected:
  QLabel* Label3 = Add<QLabel>("Label3", "/");
  QLineEdit* edLotSize = Add<QLineEdit>("edLotSize");
};

}  // namespace salvent
