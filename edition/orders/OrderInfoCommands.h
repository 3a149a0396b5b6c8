#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// What a trader asks of one order or deal, and of an instrument's price: the order information window, opened on an
/// order's or a deal's row or for a number typed, and the window of the price limits, which the price's button of the
/// order dialogs opens too.
class TOrderInfoCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TOrderInfoCommands(TfmBaseMain& main);
  ~TOrderInfoCommands() override;

  void FormCreate() override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;

private:
  /// The row of the active window when it is an order's or a deal's.
  const TVynRecord* ChosenOrder() const;
  /// Asks for a number, then finds the order or the deal of that number.
  void AskOrderInfo(const PVynContext& context);
  /// Shows the order of that number, or else looks among the firm's deals as the exchange has them now.
  void OnOrderInfoLoaded(const Variant& number);
  void OnDealsLoaded(const Variant& number);
  void ShowNoOrderInfo(const Variant& number);
  void ShowOrderInfo(const TVynRecord* row);
};

}  // namespace salvent
