#include "ui/transactions/packets/OrderPacket.h"

#include <algorithm>

#include "engine/UlmarManager.h"
#include "platform/Text.h"
#include "ui/transactions/packets/BaseOrderPacketFrame.h"

namespace salvent {

TOrderPacket::TOrderPacket(TOrderPacketInfo info) : fInfo(std::move(info)), fColumns(SplitCommaText(fInfo.columns)) {
  fFrame = fInfo.frame ? fInfo.frame : TPacketFrameFactory(&TfrmBaseOrderPacket::Make<TfrmBaseOrderPacket>);
}

int TOrderPacket::Index() const {
  return fOwner ? fOwner->IndexOf(this) : -1;
}

TVynContextAction* TOrderPacket::GetAction(TAcceptMode mode) const {
  return mode == amAccept ? fInfo.acceptAction : fInfo.storeAction;
}

const TTransactionDialogClass* TOrderPacket::GetAcceptClass(TAcceptMode mode) const {
  return mode == amAccept ? fInfo.acceptClass : fInfo.storeClass;
}

void TOrderPacketManager::Add(int position, std::unique_ptr<TOrderPacket> packet) {
  if (!fManager.FindVynTable(packet->TableName())) return;
  const auto after = std::ranges::find_if(fList, [&](const auto& kind) { return kind->Position() > position; });
  packet->fOwner = this;
  packet->fPosition = position;
  fList.insert(after, std::move(packet));
}

TOrderPacket* TOrderPacketManager::Find(const QString& transName) const {
  const auto found =
      std::ranges::find_if(fList, [&](const auto& kind) { return SameText(kind->TransName(), transName); });
  return found == fList.end() ? nullptr : found->get();
}

int TOrderPacketManager::IndexOf(const TOrderPacket* packet) const {
  const auto found = std::ranges::find(fList, packet, &std::unique_ptr<TOrderPacket>::get);
  return found == fList.end() ? -1 : static_cast<int>(found - fList.begin());
}

}  // namespace salvent
