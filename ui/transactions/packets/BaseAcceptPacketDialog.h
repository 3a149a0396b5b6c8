#pragma once

#include <cstdint>
#include <vector>

#include <QLabel>
#include <QPushButton>
#include <QSet>

#include "store/model/VynPointer.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/transactions/framework/BaseTEDialog.h"
#include "ui/transactions/packets/OrderPacket.h"

namespace salvent {

/// Turns rows marked in a table window into prepared orders of one packet kind: counter-orders that accept others'
/// orders, quotes or deals, or copies of the user's own orders. The common parameters are entered once in the
/// dialog's frames; the orders go into the kind's packet table, or into a delimited file without staying in the packet.
///
/// The opener sets the key column, the single-security mode, the rows and the kind before it restores the parameters
/// "$TableId" (the source table's name) and "$TableName" (its caption) and shows the dialog.
class TdlgBaseAcceptPacket : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgBaseAcceptPacket(const TTransDialogArgs& args);

  /// Takes the kind's packet table and fills it from the session's cache. The kind must outlive the dialog.
  void SetOrderPacket(const TOrderPacket& packet);
  const TOrderPacket* OrderPacket() const { return fOrderPacket; }
  TVynTable* PacketTable() const { return fPacketTable.get(); }
  /// The source table of the rows; null until the parameters are shown.
  TVynTable* Table() const { return fTable.get(); }
  TAcceptMode AcceptMode() const { return fAcceptMode; }
  /// Those of the board of the first marked row that still exists.
  std::int64_t OrderMethods() const { return fOrderMethods; }

  void GatherParams(TVynParams& params) override;
  void UpdateActions() override;
  bool CanWorkOffline() const override { return true; }

  /// The column of the source that holds the number of an order, a quote or a deal.
  QString RecNoColumnName = "DEALNO";
  /// All marked rows are of one security.
  bool SingleSecMode = false;
  /// The ids of the marked rows; they are taken in ascending order.
  std::vector<std::uint32_t> Deals;
  /// Rows whose quantity is below 1 are left out without a question.
  bool IgnoreEmptyOrders = false;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void OkClick() override;

  void SetAcceptMode(TAcceptMode mode) { fAcceptMode = mode; }
  /// Lays the descendant's controls out between the hint and the buttons.
  void SetBody(const TLayoutItem& content);

  // The steps that a descendant may change. CurrentRecord is the row being handled.

  /// Before each pass over the marked rows.
  virtual void BeginScanning() {}
  /// Whether an existing row takes part.
  virtual bool AcceptFilter(const TVynRecord* /*row*/) { return true; }
  virtual std::int64_t GetQuantity();
  /// Whether a row whose quantity is below 1 still becomes an order.
  virtual bool IsZeroQtyAllowed();
  /// Adds the orders that the row gives to the packet table, and counts them.
  virtual int MakeOrder(const TVynParams& params, const TVynRecord* row);

  TVynRecord* CurrentRecord = nullptr;
  TVynPointer<TVynColumn> QuantityColumn;
  TVynPointer<TVynColumn> StatusColumn;
  /// The column named by RecNoColumnName.
  TVynPointer<TVynColumn> cOrderNo;
  /// The source is the order book of quotes.
  bool QuoteMode = false;
  /// The securities row in single-security mode.
  TVynRecord* SingleSecRow() const;

  QLabel* HintMessage = Add<QLabel>("HintMessage");
  QPushButton* SaveToFile = AddButton("SaveToFile", "Save to File...");

private:
  void UpdateParams(const TVynParams& params);
  bool IsActive(const TVynRecord* row) const;
  bool RecordsStillAliveAndQuantityIsGood();
  bool OverwritePacket();
  bool ChooseFile(QString& fileName, QChar& delimiter);
  void CreateAcceptPacket(bool toFile);
  int BuildOrders();
  QSet<std::uint32_t> RowIds() const;
  void SavePacket(const QString& fileName, QChar delimiter, const QSet<std::uint32_t>& rows);

  QWidget* Body = Add<QWidget>("Body");
  TKelmaSaveDialog* SaveDialog = Add<TKelmaSaveDialog>("SaveDialog");

  const TOrderPacket* fOrderPacket = nullptr;
  TVynPointer<TVynTable> fPacketTable;
  TVynPointer<TVynTable> fTable;
  TAcceptMode fAcceptMode = amAccept;
  bool fDontAskAgain = false;
  QString fBoardId;
  std::int64_t fOrderMethods = 0;
  QString fSingleSecBoard;
  QString fSingleSecCode;
  QString sSingleSecHint;
  QString sMultiSecHint;
};

}  // namespace salvent
