#pragma once

#include <QTabWidget>

#include "ui/controls/basic/FileDialogs.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

class TfrmBaseOrderPacket;
class TOrderPacketManager;

/// The packet editor: a page for each kind of packet, from which the whole packet or its selected rows are sent. There
/// is at most one, and it works without a connection too.
class TdlgOrderPacket : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgOrderPacket(const TTransDialogArgs& args);

  static bool MultipleCopiesAllowed() { return false; }
  /// Opens the editor with a page for each kind, or brings the open one to the active page. Nothing without kinds.
  static void ShowPackets(TTransDialogArgs args, const TOrderPacketManager& packets);

  /// The page shown at the next opening: that of the transaction name, if set, else the index. They outlive the editor.
  static inline int ActiveSheetIndex = 0;
  static inline QString ActiveSheetName;

  void AddPage(const QString& caption, const QString& tableName, TfrmBaseOrderPacket* frame,
               const QStringList& columns);
  /// Nothing for an index outside the pages.
  void DisplayPage(int index);
  TfrmBaseOrderPacket* ActiveFrame() const;
  void ExecutePacket(bool all);

  bool CanWorkOffline() const override { return true; }
  void UpdateActions() override;

  TKelmaSaveDialog* const SaveDialog = Add<TKelmaSaveDialog>("SaveDialog");
  TKelmaOpenDialog* const OpenDialog = Add<TKelmaOpenDialog>("OpenDialog");

protected:
  void FormCreate() override;
  void DoShow() override;
  void DoHide() override;
  void OkClick() override;

private:
  QTabWidget* Packets = Add<QTabWidget>("Packets");
  QPushButton* ExecuteAll = AddButton("ExecuteAll", "Enter Whole Packet");
  QPushButton* ExecuteSel = AddButton("ExecuteSel", "Enter Selected Orders");
  bool fFitted = false;
};

}  // namespace salvent
