#pragma once

#include <memory>
#include <vector>

#include "foundation/translation/Texts.h"
#include "ui/controls/actions/ContextAction.h"
#include "ui/controls/grid/KelmaPaint.h"
#include "ui/controls/styles/KelmaColors.h"

// The actions that open windows.
namespace salvent {

class TKelmaGridStyles;
class TVynGridColumn;
class TVynGrid;

/// A context action whose window has colour sets of its own, which the user may change.
class TVynStyledAction : public TVynContextAction {
  Q_OBJECT
  Q_PROPERTY(QStringList ColorCaptions READ ColorCaptions WRITE SetColorCaptions)

public:
  TVynStyledAction(QObject* owner, const TContextInfo& info, const std::vector<TKelmaColorsInfo>& colors = {});

  TKelmaColorsCollection& Colors() const { return *fColors; }
  /// For the contexts, whose stylers borrow the sets and may outlive the action.
  std::shared_ptr<const TKelmaColorsCollection> SharedColors() const { return fColors; }

  /// The captions of the colour sets as one property, through which they are translated.
  QStringList ColorCaptions() const;
  void SetColorCaptions(const QStringList& captions);

  virtual std::unique_ptr<TKelmaCustomStyler> CreateStyler();

private:
  std::shared_ptr<TKelmaColorsCollection> fColors = std::make_shared<TKelmaColorsCollection>();
};

/// The cell of a table window that is being painted.
struct TVynCell {
  TVynRecord* Record() const;
  /// Null for a grid column that is bound to none.
  TVynColumn* Column() const;
  /// Colours the cell with the window's set of that name.
  void ApplyColors(const QString& name) const;

  TVynGrid& Grid;
  TKelmaGridStyles& Styles;
  TCellCanvas& Canvas;
  QRect& Rect;
  /// The column and the row.
  QPoint Cell;
  TKelmaDrawStates States;
};

using TVynFormatEvent = std::function<void(const TVynCell& cell)>;
/// True when it has drawn the cell.
using TVynRenderEvent = std::function<bool(const TVynCell& cell)>;

/// A caption that a window gives one of its columns in place of the table's.
struct TColumnCaption {
  const char* field;
  TText caption;
};

struct TBrowseInfo {
  QString table;
  QString store = "TE";
  QString tableToLoad;
  /// These two are separated by commas.
  QString fields;
  QString hiddenFields;
  QString order;
  TVynBrowseOptions options = boRowHilight;
  TVynActionGroup* actions = nullptr;
  std::vector<TKelmaColorsInfo> colors;
  TVynFormatEvent onFormat;
  TVynRenderEvent onRender;
  std::function<void(TVynGridColumn* column, TVynRecord* row, QString& text)> onGetText;
  std::function<void(const TVynGridColumn* column, int& width)> onOptimize;
  std::vector<TColumnCaption> captions;
};

/// Opens a table window.
class TVynBrowseAction : public TVynStyledAction {
  Q_OBJECT

public:
  TVynBrowseAction(QObject* owner, const TContextInfo& info, const TBrowseInfo& browse);

  /// An IVynBrowseContext. Without boLateBinding a missing store or table throws.
  PVynContext CreateContext() override;
  std::unique_ptr<TKelmaCustomStyler> CreateStyler() override;

  QString Table;
  QString Store;
  /// The table that the engine loads, when that is not the one shown.
  QString TableToLoad;
  /// The columns shown, in order.
  QStringList Fields;
  QStringList HiddenFields;
  /// Empty for the primary key.
  QString Order;
  TVynBrowseOptions Options;
  /// What the window's rows offer.
  QPointer<TVynActionGroup> Actions;
  std::vector<TColumnCaption> Captions;

  TVynFormatEvent OnFormat;
  TVynRenderEvent OnRender;
  decltype(TBrowseInfo::onGetText) OnGetText;
  decltype(TBrowseInfo::onOptimize) OnOptimize;
};

/// Opens a chart window.
class TVynChartAction : public TVynStyledAction {
  Q_OBJECT

public:
  using TVynStyledAction::TVynStyledAction;

  PVynContext CreateContext() override;
};

/// Opens a web page in a window.
class TVynWebViewAction : public TVynStyledAction {
  Q_OBJECT

public:
  using TVynStyledAction::TVynStyledAction;

  PVynContext CreateContext() override;

  QString Location;
};

}  // namespace salvent
