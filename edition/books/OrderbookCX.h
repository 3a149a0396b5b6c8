#pragma once

#include <QLabel>

#include "edition/books/TurboOrder.h"
#include "ui/tables/quotes/BrowseQuotes.h"
#include "ui/tables/quotes/SetupQuotes.h"

namespace salvent {

/// The currency market's order book: the turbo order panel above the grid, swap-aware captions of the sides' columns
/// and, on request, the best quotes in a larger bold font.
class TfrBrowseOrderbookCX : public TfrBrowseOrderbook {
  Q_OBJECT

public:
  explicit TfrBrowseOrderbookCX(QWidget* owner);

  void SettingsChanged() override;
  /// Turbo orders aren't offered on the fixing and average-price boards.
  bool TurboModeAllowed() const;
  bool IsSwap() const { return fIsSwap; }
  bool MarkBestQuotes() const { return fMarkBestQuotes; }
  /// With the whole of the turbo panel, whatever room the layout gives it now.
  QSize WorkingSize(int width) const override;

  TfrTurboOrder* frmTurboOrder = Add<TfrTurboOrder>("frmTurboOrder");

protected:
  void Prepare() override;
  void MakeQuotes() override;
  void FindSecurity(bool force) override;
  void ReadyQuotes(const TQuoteIndices& indices) override;
  void GridFontChanged() override;
  void GridFormatCell(TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states) override;
  void DoLoadExtra(const TXmlNode& node) override;
  void DoSaveExtra(const TXmlNode& node) const override;
  const TFrame::TClass* GetPropertySheetClass() const override;
  void InitPropertySheets(IKelmaPropertySheets& sheets) override;
  void SavePropertySheets() override;

private:
  void UpdateTurboFrame();

  bool fIsSwap = false;
  bool fMarkBestQuotes = false;
};

/// The page of the currency market's book: the turbo panel, the marking of the best quotes and whether orders for the
/// book's security are confirmed.
class TfrSetupOrderbookCX : public TfrSetupOrderbook {
  Q_OBJECT

public:
  explicit TfrSetupOrderbookCX(QWidget* owner);

  QCheckBox* BuySellButtons = Add<QCheckBox>("BuySellButtons", "Quick order entry buttons (turbo mode)");
  QCheckBox* MarkBestQuotes = Add<QCheckBox>("MarkBestQuotes", "Mark best quotes with large font");
  QGroupBox* SecConfirmation = Add<QGroupBox>("SecConfirmation", " Request order confirmation by this security * ");
  QRadioButton* rbDefault = Add<QRadioButton>("rbDefault", "Default");
  QRadioButton* rbAlways = Add<QRadioButton>("rbAlways", "Always");
  QRadioButton* rbNever = Add<QRadioButton>("rbNever", "Never");
  QLabel* TurboModeHint = Add<QLabel>("TurboModeHint", "* No confirmations are requested when turbo mode is ON");

  int ConfirmationIndex() const { return rbAlways->isChecked() ? 1 : rbNever->isChecked() ? 2 : 0; }
  void SetConfirmationIndex(int index);
};

}  // namespace salvent
