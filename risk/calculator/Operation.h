#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "foundation/utils/BaseCurrency.h"
#include "platform/FlagSet.h"

namespace salvent {

/// The account that holds all currencies and every money leg.
inline constexpr char DefaultRiskAccount[] = "DEFAULT";

/// Position types. Any other letter counts as a dated position.
inline constexpr QChar PosTypeDated = u'D';
inline constexpr QChar PosTypeStock = u'G';
inline constexpr QChar PosTypeFloating = u'P';

enum class TRMCommand { cmAddCollateral, cmRegisterOrder, cmWithdrawOrder, cmRegisterTrade, cmWithdrawTrade };
using enum TRMCommand;

enum class TRMOption { opCentralClearing };
using enum TRMOption;
using TRMOptions = FlagSet<TRMOption, std::uint8_t>;

/// Whether a contribution is put in or taken out.
enum class TRMAction { ACTION_COMMIT, ACTION_REVERT };
using enum TRMAction;

constexpr TRMAction Opposite(TRMAction action) {
  return action == ACTION_COMMIT ? ACTION_REVERT : ACTION_COMMIT;
}

/// What the action adds to a sum.
constexpr double Applied(double value, TRMAction action) {
  return action == ACTION_COMMIT ? value : -value;
}

/// One change of a firm's holdings: units of the subject against money of the payment asset. Both are signed, and a
/// withdrawal carries the signs of the registration that it takes back.
struct TRMOperation {
  static TRMOperation AddCollateral(const QString& account, const QString& asset, double units) {
    return {.Command = cmAddCollateral, .Account = account, .Subject = asset, .Units = units};
  }
  static TRMOperation AlterPosition(const QString& account, const QString& asset, int shift, QChar posType,
                                    double units) {
    return {cmRegisterTrade, opCentralClearing, account, asset, BASE_CURR, shift, posType, units};
  }
  static TRMOperation RegisterOrder(const QString& account, TRMOptions options, const QString& subject,
                                    const QString& payment, int shift, QChar posType, double units, double money) {
    return {cmRegisterOrder, options, account, subject, payment, shift, posType, units, money};
  }

  bool IsOrder() const { return Command == cmRegisterOrder || Command == cmWithdrawOrder; }
  TRMAction Action() const {
    return Command == cmWithdrawOrder || Command == cmWithdrawTrade ? ACTION_REVERT : ACTION_COMMIT;
  }

  TRMCommand Command = cmRegisterOrder;
  TRMOptions Options = opCentralClearing;
  QString Account = DefaultRiskAccount;
  QString Subject;
  QString Payment = BASE_CURR;
  int Shift = 0;  ///< Days until settlement.
  QChar PosType = PosTypeDated;
  double Units = 0;
  double Money = 0;
};

/// Operations that happen together, such as the two legs of a swap: their orders are netted against each other.
using TRMTransaction = std::vector<TRMOperation>;

}  // namespace salvent
