#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QStringList>

#include "store/VynFwd.h"

namespace salvent {

class TdlgBaseTE;
class TfrmBaseOrderPacket;
class TKelmaIface;
class TUlmarManager;
class TVynContextAction;
class TVynUlmarImporter;
class IProgressIndicator;
struct TTransactionDialogClass;

/// How an accept-packet dialog fills a packet: with the user's own marked orders, or with counter-orders to others'.
enum class TAcceptMode : std::uint8_t { amStoreOwn, amAccept };
using enum TAcceptMode;

/// Reads a file of a kind's "compatible" layout into its packet table.
using TPacketImporterFactory =
    std::function<std::unique_ptr<TVynUlmarImporter>(TVynTable*, const TKelmaIface*, IProgressIndicator*)>;

/// Makes a kind's page on the packet editor: the editor, the row dialog's class, the transaction and the importer.
using TPacketFrameFactory = std::function<TfrmBaseOrderPacket*(TdlgBaseTE& editor, const TTransactionDialogClass*,
                                                               const QString& transName, TPacketImporterFactory)>;

/// One kind of order packet: where its rows are kept, what sends them, what edits and shows them.
struct TOrderPacketInfo {
  QString caption;
  QString transName;
  QString tableName;
  /// Edits one row; without it the page is read-only, and its frame prepares the rows for sending.
  const TTransactionDialogClass* dialogClass = nullptr;
  TPacketImporterFactory importer = {};
  TVynContextAction* acceptAction = nullptr;
  TVynContextAction* storeAction = nullptr;
  const TTransactionDialogClass* acceptClass = nullptr;
  const TTransactionDialogClass* storeClass = nullptr;
  /// Comma text: shown, saved and expected in files in this order.
  QString columns;
  /// The plain page when empty.
  TPacketFrameFactory frame = {};
};

class TOrderPacketManager;

class TOrderPacket {
public:
  explicit TOrderPacket(TOrderPacketInfo info);

  const QString& Caption() const { return fInfo.caption; }
  const QString& TransName() const { return fInfo.transName; }
  const QString& TableName() const { return fInfo.tableName; }
  const QStringList& Columns() const { return fColumns; }
  const TTransactionDialogClass* DialogClass() const { return fInfo.dialogClass; }
  const TPacketImporterFactory& ImporterClass() const { return fInfo.importer; }
  const TPacketFrameFactory& FrameClass() const { return fFrame; }
  TVynContextAction* AcceptAction() const { return fInfo.acceptAction; }
  const TTransactionDialogClass* AcceptClass() const { return fInfo.acceptClass; }
  int Position() const { return fPosition; }
  /// -1 while it isn't registered.
  int Index() const;

  TVynContextAction* GetAction(TAcceptMode mode) const;
  const TTransactionDialogClass* GetAcceptClass(TAcceptMode mode) const;

private:
  friend TOrderPacketManager;

  TOrderPacketInfo fInfo;
  QStringList fColumns;
  TPacketFrameFactory fFrame;
  TOrderPacketManager* fOwner = nullptr;
  int fPosition = 0;
};

/// The kinds of order packets, in the order of their positions. Whoever needs it makes one, lets the main window fill
/// it, and lets it go.
class TOrderPacketManager {
public:
  TOrderPacketManager(TVynStore& mainStore, TUlmarManager& manager) : fMainStore(mainStore), fManager(manager) {}

  /// A kind whose table the engine doesn't define is dropped. Kinds of equal positions keep the order of adding.
  void Add(int position, std::unique_ptr<TOrderPacket> packet);
  void Add(int position, TOrderPacketInfo info) { Add(position, std::make_unique<TOrderPacket>(std::move(info))); }
  void Clear() { fList.clear(); }

  int Count() const { return static_cast<int>(fList.size()); }
  TOrderPacket& Packets(int index) const { return *fList.at(index); }
  /// In any letter case; null for an unknown one.
  TOrderPacket* Find(const QString& transName) const;
  int IndexOf(const TOrderPacket* packet) const;

  TVynStore& MainStore() const { return fMainStore; }
  TUlmarManager& Manager() const { return fManager; }

private:
  TVynStore& fMainStore;
  TUlmarManager& fManager;
  std::vector<std::unique_ptr<TOrderPacket>> fList;
};

}  // namespace salvent
