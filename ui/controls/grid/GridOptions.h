#pragma once

#include <QPixmap>
#include <QRgb>

#include "platform/FlagSet.h"

namespace salvent {

enum class TTavroGridOption {
  tgoIndicator,  ///< A narrow column at the left that points at the focused row.
  tgoColLines,
  tgoRowLines,
  tgoVarHeight,
  tgoHideFocus,   ///< The focused row is marked only while the grid has the keyboard.
  tgoHideSort,    ///< No sort markers, and header clicks do nothing.
  tgoSearchable,  ///< Typing jumps to a row.
  tgoCheckboxes,
  tgoFitWidth,  ///< The columns are fitted to the view once, each time that this is switched on.
  tgoRowHilight,
  tgoKeepOnLast,  ///< A focus on the last row follows new rows.
  tgoMultiSelect,
  // The grid only carries these, for its owner.
  tgoDragOutHide,
  tgoColRibbon,
  tgoDragRows,
  tgoWantChars,
  tgoGraySpace,
  tgoHoverRedrawCell,
  tgoHoverRedrawRow,
  tgoLastOnTop,  ///< For tgoKeepOnLast, the newest row is the first.
};
using enum TTavroGridOption;
using TTavroGridOptions = FlagSet<TTavroGridOption>;

enum class TTavroHeaderOption {
  thoVisible,
  thoWordWrap,
  thoTinySize,  ///< A thin strip without captions.
  thoCombobox,  ///< Drop-down buttons.
  thoAlwaysLeft,
};
using enum TTavroHeaderOption;
using TTavroHeaderOptions = FlagSet<TTavroHeaderOption>;

enum class TTavroColumnOption {
  tcoVisible,
  tcoResizable,
  tcoClickable,
  tcoDraggable,
  tcoFixed,  ///< A leading run of fixed columns doesn't scroll.
  tcoMultiLine,
  tcoReadOnly,
};
using enum TTavroColumnOption;
using TTavroColumnOptions = FlagSet<TTavroColumnOption>;

enum class TColumnAlignment { caLeft, caRight, caCenter, caDefault };
using enum TColumnAlignment;

/// How a move of the focus changes the selection, over the rows from the anchor to the new cell.
enum class TSelectionMode { smAnchor, smAppend, smClear, smToggle, smSelect };
using enum TSelectionMode;
using TSelectionModes = FlagSet<TSelectionMode>;
/// Makes the new row the only selected one.
inline constexpr TSelectionModes SelectAlone{smAnchor, smClear, smSelect};

/// The settings of a grid's header row.
struct TTavroGridHeader {
  TTavroHeaderOptions Options = thoVisible;
  /// Shown half blended with white.
  QRgb Color = 0xFFD3D3D3;
  QRgb TextColor = 0xFF000000;
  /// Drawn on the drop-down buttons in place of the arrow.
  QPixmap ComboImage = {};
};

/// The colours of a grid's marks.
struct TTavroGridColors {
  QRgb FixedCellBack = 0xFFD3D3D3;
  QRgb FocusCellBack = 0xFF5DA9F2;
  QRgb FocusCellText = 0xFFFFFFFF;
  QRgb SelectionBack = 0xFFAAD5FF;
  QRgb SelectionText = 0xFF000000;
};

}  // namespace salvent
