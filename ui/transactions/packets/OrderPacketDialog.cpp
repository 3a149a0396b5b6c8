#include "ui/transactions/packets/OrderPacketDialog.h"

#include <utility>

#include <QTimer>

#include "engine/UlmarManager.h"
#include "settings/access/AccessManager.h"
#include "store/views/VynBookmarks.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/forms/DialogPositions.h"
#include "ui/transactions/packets/BaseOrderPacketFrame.h"
#include "ui/transactions/packets/ExecutePacketDialog.h"
#include "ui/transactions/packets/OrderPacket.h"

namespace salvent {
namespace {

constexpr int DepositsHelpContext = 20580;

constexpr char PacketFilter[] = "CSV (comma-separated) (*.csv)|*.csv|Text files (tab-separated) (*.txt)|*.txt";
constexpr char CompatibleFilter[] = "|PLV-compatible text files (*.txt)|*.txt";

}  // namespace

TdlgOrderPacket::TdlgOrderPacket(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Enter Packet");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  Ok->setText("Calculate Provision...");
  Ok->hide();
  SetDefaultButton(nullptr);
  SaveDialog->DefaultExt = "txt";
  SaveDialog->Filter = PacketFilter;
  SaveDialog->Title = "Save Packet";
  OpenDialog->DefaultExt = "txt";
  OpenDialog->Filter = QString(PacketFilter) + CompatibleFilter;
  OpenDialog->Title = "Load Packet";
  SetLayout(Column{Grow(MinSize(Packets, 100, 24)), Buttons{Ok, Stretch(), ExecuteAll, ExecuteSel, Cancel}});
  WhenClicked(ExecuteAll, [this] { ExecutePacket(true); });
  WhenClicked(ExecuteSel, [this] { ExecutePacket(false); });
}

void TdlgOrderPacket::ShowPackets(TTransDialogArgs args, const TOrderPacketManager& packets) {
  if (packets.Count() == 0) return;
  if (!ActiveSheetName.isEmpty()) {
    if (const TOrderPacket* kind = packets.Find(ActiveSheetName)) ActiveSheetIndex = kind->Index();
    ActiveSheetName.clear();
  }
  auto* editor = salvent::OpenDialog<TdlgOrderPacket>(args);
  if (editor->isVisible()) return editor->DisplayPage(ActiveSheetIndex);
  for (int index = 0; index < packets.Count(); ++index) {
    const TOrderPacket& kind = packets.Packets(index);
    TfrmBaseOrderPacket* frame = kind.FrameClass()(*editor, kind.DialogClass(), kind.TransName(), kind.ImporterClass());
    editor->AddPage(kind.Caption(), kind.TableName(), frame, kind.Columns());
  }
  editor->RestoreParams({});
  editor->ShowModal();
}

void TdlgOrderPacket::FormCreate() {
  TdlgBaseTE::FormCreate();
  if (GetMarketType() == mktDeposits) HelpContext = DepositsHelpContext;
  const bool provision = HasShellServices() && ShellServices().GUIBehaviour().Has(ibCalcProvision);
  Ok->setVisible(provision && AccessManager().HasGroup("TransactionsAllowed") &&
                 AccessManager().MemberOf("TransactionsAllowed"));
}

void TdlgOrderPacket::AddPage(const QString& caption, const QString& tableName, TfrmBaseOrderPacket* frame,
                              const QStringList& columns) {
  frame->setObjectName({});
  Packets->addTab(frame, caption);
  TVynTable& table = *Manager()->NeedVynTable(tableName);
  Manager()->LoadTableFromCache(table);
  frame->SetupGrid(table);
  frame->Localize();
  frame->SetupColumns(columns);
  frame->UpdateActions();
}

void TdlgOrderPacket::DisplayPage(int index) {
  if (index >= 0 && index < Packets->count()) Packets->setCurrentIndex(index);
}

TfrmBaseOrderPacket* TdlgOrderPacket::ActiveFrame() const {
  return qobject_cast<TfrmBaseOrderPacket*>(Packets->currentWidget());
}

void TdlgOrderPacket::DoShow() {
  TdlgBaseTE::DoShow();
  DisplayPage(ActiveSheetIndex);
  if (!std::exchange(fFitted, true) && !HasStoredSize(*this)) {
    // Once its pages are laid out, the editor widens to show the columns of the page, within the screen.
    QTimer::singleShot(0, this, [this] {
      TfrmBaseOrderPacket* frame = ActiveFrame();
      if (!frame) return;
      ExpandFormToFitGrid(this, frame->Grid);
    });
  }
}

void TdlgOrderPacket::DoHide() {
  ActiveSheetIndex = Packets->currentIndex();
  TdlgBaseTE::DoHide();
}

void TdlgOrderPacket::ExecutePacket(bool all) {
  TfrmBaseOrderPacket* frame = ActiveFrame();
  if (!frame) return;
  const auto dialog = CreateOwned<TdlgExecutePacket>(this, *Manager(), *frame, all);
  dialog->ShowModal();
}

void TdlgOrderPacket::OkClick() {
  TfrmBaseOrderPacket* frame = ActiveFrame();
  TVynRecord* row = frame && frame->Grid->RowCount() > 0 ? frame->Grid->FocusedRow() : nullptr;
  ShellServices().CalculateOrderPacketProvision(row);
}

void TdlgOrderPacket::UpdateActions() {
  TdlgBaseTE::UpdateActions();
  TfrmBaseOrderPacket* frame = ActiveFrame();
  if (frame) frame->UpdateActions();
  const bool connected = Manager()->State() == kcsConnected;
  Ok->setEnabled(true);
  ExecuteAll->setEnabled(connected && frame && frame->Grid->RowCount() > 0 && frame->CanExecute(false));
  ExecuteSel->setEnabled(connected && frame && frame->Grid->VynSelection()->Count() > 0 && frame->CanExecute(true));
}

}  // namespace salvent
