#pragma once

#include "platform/FlagSet.h"
#include "store/views/VynAccept.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

class IVynBrowser;
class IVynDisplay;
struct TVynCell;

/// Where FindSecurity() looks besides the engine's securities.
enum class TFindSecurityOption {
  fsoIndexes,  ///< Also in the engine's indexes.
  fsoOPV,      ///< Also in the search results.
  fsoButVyn,   ///< Not in the engine's tables; of the search results only those found outside the engine.
};
using enum TFindSecurityOption;
using TFindSecurityOptions = FlagSet<TFindSecurityOption>;

/// Where the securities of a window come from, and how many rows are meant.
enum class TSecuritiesSourceItem {
  ssFoundInWeb,  ///< The current security was found only by the information server.
  ssFoundInVyn,  ///< It is in the engine's tables.
  ssSingleRec,   ///< One row is meant.
  ssMultipleRec  ///< Several rows are.
};
using enum TSecuritiesSourceItem;
using TSecuritiesSource = FlagSet<TSecuritiesSourceItem>;

/// The securities row behind whatever the user points at: a row of any table, the parameters of a window, or the
/// current window; and the window of the securities that a search found, which marks where each comes from. While
/// the user's data sets are fixed, the search results keep only the securities of the user's set.
class TSecurityFinder : public TShellModule {
  Q_OBJECT

public:
  explicit TSecurityFinder(TfmBaseMain& main);

  void OnKelmaStoreCreate(TVynStore& store) override;
  void OnKelmaStoreReset(TVynStore& store) override;
  void PrepareDrawing() override;

  /// These all give null when there is none, rather than failing.
  TVynRecord* FindSecurity(const QString& board, const QString& code, TFindSecurityOptions options) const;
  /// The row itself when it is one of the engine's securities (or, with fsoIndexes, indexes).
  TVynRecord* FindSecurity(TVynRecord* row, TFindSecurityOptions options) const;
  TVynRecord* FindSecurity(const TVynParams& params, TFindSecurityOptions options) const;
  /// The current row's, else that of the parameters of the window's context.
  TVynRecord* FindSecurity(const IVynBrowser* browser, TFindSecurityOptions options) const;
  TVynRecord* FindSecurity(const IVynDisplay* display, TFindSecurityOptions options) const;
  TSecuritiesSource SecuritiesSource(const IVynDisplay* display) const;

  bool FinderGlobalFilterAccept(const TVynRecord& row) const;
  bool SearchGlobalFilterAccept(const TVynRecord& row) const;

  TVynBrowseAction* const FoundSecurities;

private:
  void FoundSecuritiesPrepare(const PVynContext& context) const;
  void FoundSecuritiesFormat(const TVynCell& cell) const;

  TVynAccept fFinderGlobalFilter;
  TVynAccept fSearchGlobalFilter;
  TVynPointer<TVynTable> fSearchTable;
  TVynColumn* cFinderSecCode = nullptr;
  TVynColumn* cSearchSecBoard = nullptr;
  TVynColumn* cSearchSecCode = nullptr;
  TVynColumn* fLocationColumn = nullptr;
  TVynColumn* IsTradedColumn = nullptr;
};

}  // namespace salvent
