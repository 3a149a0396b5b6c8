#pragma once

#include "platform/FlagSet.h"

namespace salvent {

enum class TTreeOption {
  toShowRoot,       ///< Top-level nodes are indented and have expand buttons; off for a flat list.
  toHideSelection,  ///< The selection is shown only while the tree has the focus.
  toShowHorzGridLines,
  toShowVertGridLines,

  toAutoExpand,            ///< The focused node opens, and the sibling that the focus left closes.
  toAutoSort,              ///< Siblings are kept in the order of the header's sort column and direction.
  toAutoTristateTracking,  ///< Check states pass between a tri-state node and its children.
  toAutoFreeOnCollapse,

  toExtendedFocus,  ///< The focus is on a cell of any column, not only of the main one.
  toFullRowSelect,
  toMultiSelect,

  toCheckSupport,
  toEditable,
  toEditOnClick,
  toEditOnDblClick,
  toEditReturnMovesDown,
  toReadOnly,  ///< Freezes the structure, the checks and the texts.
  toAutoDrag,  ///< The selection can be dragged with the mouse; see `OnDragOver`.
};
using TTreeOptions = FlagSet<TTreeOption>;

}  // namespace salvent
