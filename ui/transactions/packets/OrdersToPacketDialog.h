#pragma once

#include <QCheckBox>

#include "ui/transactions/packets/BaseAcceptPacketDialog.h"

namespace salvent {

/// Copies the user's own marked orders into a packet, so that they can be entered again later, edited or saved to a
/// file. Each copy takes either the order's quantity with its hidden part, or what remains of it.
class TdlgStoreOrdersToPacket : public TdlgBaseAcceptPacket {
  Q_OBJECT

public:
  explicit TdlgStoreOrdersToPacket(const TTransDialogArgs& args);

  void GatherParams(TVynParams& params) override;

  /// The last choice of the box, for the next dialog of this run.
  static inline bool UseBalance = true;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void DoClose(TCloseAction& action) override;
  std::int64_t GetQuantity() override;
  bool IsZeroQtyAllowed() override;

private:
  enum class TQuantityMode : std::uint8_t { qmQuantity, qmBalance };

  void FollowBox();

  QCheckBox* cbUseBalance = Add<QCheckBox>("cbUseBalance", "Use Balance instead of Quantity");

  TVynPointer<TVynColumn> fOriginalQtyColumn;
  TVynPointer<TVynColumn> fHiddenColumn;
  TVynPointer<TVynColumn> fBalanceColumn;
  TVynPointer<TVynColumn> cRepoFlag;
  TVynPointer<TVynColumn> cRepoValueBalance;
  TVynPointer<TVynColumn> cValueEntryType;
  TVynPointer<TVynColumn> cNegdealEntryType;
  TQuantityMode fQuantityMode = TQuantityMode::qmQuantity;
};

}  // namespace salvent
