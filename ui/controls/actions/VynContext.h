#pragma once

#include <cstdint>
#include <memory>

#include <QPoint>
#include <QStringList>

#include "engine/jobs/KelmaJob.h"
#include "store/VynFwd.h"
#include "store/criteria/MarketType.h"

// A context is the request that an action makes: what to open or to send, and with which parameters. A window keeps
// the context that it was opened with.
namespace salvent {

class TKelmaCustomStyler;
class TVynActionItems;
class TVynFilter;
class TVynGridBookmarks;
class TVynParams;

enum class TVynBrowseOption {
  boNoSorting,
  boNoRowCount,
  boKeepOnLast,
  boRowHilight,
  boMultiSelect,
  boNoFilters,
  boMaxHeaderSpace,
  boRefreshable,
  boNoStore,
  boNoLoadTable,
  boLateBinding,  ///< The store and the table may be absent when the context is made.
  boSearchContains,
  boTwoRowsAtLeast,  ///< A squeezed sheet leaves the window a second row before it gives any other more than a row.
};
using enum TVynBrowseOption;
using TVynBrowseOptions = FlagSet<TVynBrowseOption>;

enum class TVynExecuteOption {
  eoForceConfirm,  ///< Asks even when the user has switched confirmations off.
  eoDialog,        ///< The transaction's name is that of a dialog class.
  eoHideParams,
  eoDoubleConfirm,
};
using enum TVynExecuteOption;
using TVynExecuteOptions = FlagSet<TVynExecuteOption>;

class IVynContext {
public:
  virtual ~IVynContext() = default;

  virtual QString GetCaption() const = 0;
  virtual TVynMarketType GetMarket() const = 0;
  /// The context's own copy of the action's parameters.
  virtual TVynParams& GetParams() = 0;
  /// The code of the action that made the context.
  virtual const QString& GetSource() const = 0;
  virtual int GetHelpContext() const = 0;
};
using PVynContext = std::shared_ptr<IVynContext>;

class IVynStyledContext : public IVynContext {
public:
  /// That of a browse context is a TKelmaGridStyler, which brings the action's cell handlers to the grid it is given.
  virtual TKelmaCustomStyler& GetStyler() = 0;
};

/// A context that opens a window.
class IVynDisplayContext : public IVynStyledContext {
public:
  virtual int GetImageIndex() const = 0;
};

/// Opens a table window. The store and the tables become null when they are destroyed.
class IVynBrowseContext : public IVynDisplayContext {
public:
  virtual TVynStore* GetStore() const = 0;
  virtual TVynTable* GetTable() const = 0;
  /// Null is ignored.
  virtual void SetTable(TVynTable* table) = 0;
  /// The table that the engine is asked for.
  virtual TVynTable* GetTableToLoad() const = 0;
  virtual QStringList& GetFields() = 0;
  virtual QStringList& GetHiddenFields() = 0;
  virtual TVynFilter& GetFilter() = 0;
  /// The actions that the window's rows offer.
  virtual TVynActionItems& GetItems() = 0;
  virtual const QString& GetOrder() const = 0;
  virtual void SetOrder(const QString& order) = 0;
  virtual TVynBrowseOptions GetOptions() const = 0;
  /// The caption that the window gives the field in place of the table's, or empty.
  virtual QString GetColumnCaption(const QString& field) const = 0;
};

class IVynChartContext : public IVynDisplayContext {};

class IVynWebViewContext : public IVynDisplayContext {
public:
  virtual const QString& GetLocation() const = 0;
};

/// Sends a transaction, or opens its dialog.
class IVynExecuteContext : public IVynContext {
public:
  /// Null for the main store.
  virtual TVynStore* GetStore() const = 0;
  virtual const QString& GetTransaction() const = 0;
  virtual const QString& GetConfirmation() const = 0;
  virtual TVynExecuteOptions GetOptions() const = 0;
  virtual const TKelmaJobDoneEvent& GetOnExecuted() const = 0;
};

/// A window that shows a context.
class IVynDisplay {
public:
  virtual ~IVynDisplay() = default;

  /// May be null.
  virtual PVynContext GetContext() const = 0;
  virtual void SetContext(const PVynContext& context) = 0;
  /// Copies the whole table; otherwise the current cell, or the picture of a window without cells.
  virtual void CopyToClipboard(bool whole) = 0;
  /// Gives `params` the parameters of the window's context.
  virtual void CopyParams(TVynParams& params) = 0;
  /// Resolves the "%NAME" references of `params` from what the window points at.
  virtual void FillParams(TVynParams& params) = 0;
  /// The order methods of the board that the window points at.
  virtual std::int64_t GetMethods() const = 0;
  virtual QString LayoutCode() const = 0;
};

/// A table window. A window that implements both this and a base with IVynDisplay is still one display.
class IVynBrowser : public virtual IVynDisplay {
public:
  virtual IVynBrowseContext* GetBrowseContext() const = 0;
  /// Null without a current row.
  virtual TVynRecord* GetCurrent() const = 0;
  /// The view of the context's table.
  virtual TVynView* GetDataSet() const = 0;
  /// The view that the grid shows, which in an order book is not the data set.
  virtual TVynView* GetGridView() const = 0;
  /// Null stands for the current column.
  virtual bool CanFilter(const TVynColumn* column) const = 0;
  /// The column and the row.
  virtual QPoint GetFocused() const = 0;
  virtual void SetFocused(QPoint cell) = 0;
  /// The marked rows; may be null.
  virtual TVynGridBookmarks* GetSelection() const = 0;
};

class IVynChart : public virtual IVynDisplay {};

/// The nearest owner of an action that implements this carries out its contexts.
class IVynHandler {
public:
  virtual ~IVynHandler() = default;

  /// Resolves the placeholders among the context's parameters.
  virtual void Prepare(const PVynContext& context) = 0;
  virtual void Execute(const PVynContext& context) = 0;
  /// The window that actions apply to now, or null.
  virtual IVynDisplay* GetActiveDisplay() const = 0;
};

/// Whether both come from the same action and have the same comparable parameters.
bool EqualContext(IVynContext& a, IVynContext& b);

/// The code of the action that opened the window; empty for null and for a window without a context.
QString SourceOf(const IVynDisplay* display);

}  // namespace salvent
