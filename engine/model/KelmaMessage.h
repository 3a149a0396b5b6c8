#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QByteArrayView>
#include <QStringList>

#include "engine/model/KelmaField.h"
#include "engine/model/KelmaLookup.h"
#include "engine/model/MessageObserver.h"
#include "engine/model/TableTypes.h"
#include "engine/securities/SecurityAttributes.h"
#include "platform/Xml.h"
#include "store/model/VynPointer.h"

namespace salvent {

enum class TKelmaMessageFlag {
  kmfTable,
  kmfUpdateable,
  kmfClearOnUpdate,
  kmfOrderBook,
  kmfSecSensitive,
  kmfVarBlock,
  kmfLookup,
  kmfSecWithoutBoard,
  kmfStaticData,
  kmfLowMemory,  ///< It has reached its row limit.
  kmfOverflow,   ///< A row could not be stored, and no new one will be.
  kmfInfoRequest,
  kmfCompleteOpen,
  kmfCompleteLoad,
  kmfCompleteWait,
};
using enum TKelmaMessageFlag;
using TKelmaMessageFlags = FlagSet<TKelmaMessageFlag, std::uint16_t>;

/// Whether, and for how long, a table's rows are kept on disk.
enum class TStorableTableType { sttNone, sttSession, sttLocal, sttGlobal };
using enum TStorableTableType;

enum class TKelmaTransactionType { ktrSingleReply, ktrMultiReply, ktrMultiReplyWithSummary };
using enum TKelmaTransactionType;

/// May rewrite the text that a field is about to get in a parameter string.
using TValueFormatter = std::function<void(const TKelmaMessage& sender, const TKelmaField& field, const Variant& value,
                                           int decimals, const TVynParams* params, QString& text)>;

/// What the rows of a reply were asked for by.
struct TRowSource {
  std::int64_t Opening = 0;  ///< The handle of the opened table; 0 for none.
  QString Params = {};       ///< The opening's parameter text, by which an order book finds its former rows.
  std::int64_t Tag = 0;      ///< The user reference of a load, for the table's request-identifier column.
};

/// A table or a transaction of the engine, or a table that only the terminal has.
class TKelmaMessage final : public TKelmaObject {
public:
  TKelmaMessage(TKelmaIface& iface, bool isTable);
  ~TKelmaMessage();
  Q_DISABLE_COPY_MOVE(TKelmaMessage)

  TKelmaIface& Iface() const { return fIface; }
  bool IsTable() const { return Flags.Has(kmfTable); }
  bool IsTeTable() const { return !NotTETable; }
  /// The name by which the engine knows it.
  const QString& GetIfaceName() const { return IfaceName.isEmpty() ? Name : IfaceName; }
  /// Sets the type and the row limits by the name.
  void InitTableType();
  /// Drops the observers and forgets the store table.
  void Reset();

  // The tables to refresh after a transaction.
  bool AffectsTables() const { return !Affected.empty(); }
  bool AffectsTable(const TKelmaMessage* table) const;
  void AffectTable(TKelmaMessage* table);
  /// Their names, separated by ", ".
  QString AffectedTables() const;
  /// Takes names separated by commas, and ignores those of no table.
  void SetAffectedTables(const QString& names);

  void LoadFailed() { ++fLoadFailsCount; }
  void LoadSuccess() { fLoadFailsCount = 0; }
  bool FailedToLoad() const { return fLoadFailsCount != 0; }

  // Parameter strings. The parameters may be null.

  /// Every input field in its width; the variable block once for each value of its longest list.
  QString ConstructParamString(const TVynParams* params, bool includeDisabled = false) const;
  /// The input field whose value ConstructParamString refuses, with the value; a null field when it refuses none.
  std::pair<const TKelmaField*, Variant> RefusedField(const TVynParams* params) const;
  /// Pads an empty text, or with `pad` fits any text, to the length of the input fields. Throws EQELError when there
  /// are parameters for a table that others look up.
  QString CheckInputParams(const QString& text, bool pad) const;
  int VisibleParamsLength(const TVynParams* params) const;
  /// The decimals of the security that the parameters name; -1 when it is unknown.
  int GetDecimalsForParams(const TVynParams* params) const;

  // Observers. They hear the table's twin in the other engine system too.

  void AppendObserver(const std::shared_ptr<IMessageObserver>& observer);
  void RemoveObserver(const std::shared_ptr<IMessageObserver>& observer);
  bool HasObservers() const { return !fObservers->empty(); }
  void NotifyObservers(TVynRecord* row, TUpdateReason reason, TUpdateMoment moment, std::uint32_t changedFields);
  bool ObserversRequireRefresh(std::int64_t tag);

  // Rows.

  /// Decodes the table's part at the start of `reply` (reference, row count, rows) into the store table, removes it
  /// from `reply` and returns the row count. Throws EQELError for a malformed one, keeping the rows before the fault.
  /// Either way the tables stay frozen until TKelmaIface::UnlockTables.
  int ParseData(QByteArrayView& reply, const TRowSource& source = {});
  /// To be called before the table is requested from the engine.
  void BeforeTEAccess();
  /// Of the boards table, after each load.
  void FindOutSingleBoardMarket();
  /// Of the securities table: makes a new row known by its attributes, and by its code in the unique securities.
  void HandleNewSecurity(const TVynRecord* row, const TSecurityAttributes& attributes);
  /// Of the securities table, once its rows are restored from the cache.
  void OnCachedSecsLoaded();
  /// Marks whether a row's security is in the user's value set; null stands for every row.
  void UpdateValueSetFlag(TVynRecord* row = nullptr);
  /// Of a table restored from the cache: marks its rows by the choice of boards, and drops those that have no place.
  void HideNotChosenBoards(const TVynTable& boards);
  /// Null when the row names no known security.
  PSecurityAttributes GetSecurityAttributesForRow(const TVynRecord* row) const;
  /// Takes what the row tells of its security; with `initialize` the rest gets its defaults.
  void GetSecPropsFromRow(const TVynRecord* row, TKelmaSecurityProps& props, bool initialize) const;

  /// Makes this table or transaction of a secondary system the twin of the principal interface's.
  void BindTo(TKelmaMessage& principal);

  TKelmaFields Input{*this, true};
  TKelmaFields Output{*this, false};
  TKelmaLookups Lookups;
  TKelmaMessageFlags Flags;
  int SystemIndex = 0;
  QString IfaceName;
  /// Of a transaction: its packet table. Of a table that was renamed: its former name.
  QString TableName;
  TVynTable* VynTable = nullptr;
  TKelmaMessage* PrincipalMsg = nullptr;
  TKelmaMessage* SecondaryMsg = nullptr;

  TKelmaTransactionType TransactionType = ktrMultiReply;
  std::vector<TKelmaMessage*> Affected;
  std::vector<TValueFormatter> ValueFormatters;

  TKelmaTableType TableType = kttNone;
  TKelmaMessage* BaseTable = nullptr;  ///< Of a derived table: where its rows come from.
  int RefererCount = 0;                ///< How many lookups lead here.
  int DefaultRefreshInterval = 0;      ///< In milliseconds.
  int DefaultPriority = 1;
  TStorableTableType Storable = sttSession;
  bool NotTETable = false;
  bool NotTeLoadAttempted = false;
  bool Hidden = false;  ///< It gets no store table.
  bool VirtualKeys = true;
  TRowLimits Limits;
  int MaxPreparseFieldIndex = -1;  ///< The last field that is needed to choose a row's record.
  std::vector<TXmlNode> AddedFields;
  QStringList OptionalColumns;
  TVynColumn* ValueSetFlagColumn = nullptr;
  TVynColumn* RequestID = nullptr;
  /// Of an order book: views to activate again when its next reply has been decoded.
  std::vector<TVynPointer<TVynView>> DisabledViews;

private:
  using TObservers = std::vector<std::shared_ptr<IMessageObserver>>;

  void Unbind();
  void AddSecUniqRecord(const TKelmaFields& securityFields, const TVynRecord* security);
  void ChangeObservers(const std::function<void(TObservers&)>& change);

  TKelmaIface& fIface;
  /// Replaced on every change, so that a notification goes on over the list that it began with.
  std::shared_ptr<const TObservers> fObservers = std::make_shared<TObservers>();
  unsigned fLoadFailsCount = 0;
};

class TKelmaMessages final : public TKelmaList<TKelmaMessage> {
public:
  using TKelmaList::TKelmaList;

  /// The first table of that type in that engine system, or else in any.
  TKelmaMessage* FindByType(TKelmaTableType type, int systemIndex = 0) const;
};

}  // namespace salvent
