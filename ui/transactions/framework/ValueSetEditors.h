#pragma once

#include "platform/Variant.h"
#include "settings/valuesets/ValueLists.h"
#include "store/VynFwd.h"

class QWidget;

namespace salvent {

class TUlmarManager;
class TValueSet;
class TValueSets;
class TVynParams;

/// A working copy of what a value set holds for one board.
struct TBoardValues {
  QString board;
  TValueList list;
  bool empty = true;  ///< The board has no list yet, or an empty one.
  Variant defaultValue;
};

/// The editors that transaction dialogs open for the user's value sets. The user tools install them.
class IValueSetEditors {
public:
  virtual ~IValueSetEditors() = default;

  /// Lets the user choose among the offered rows. True for OK, with `values` edited.
  virtual bool EditList(QWidget* form, const TValueSet& valueSet, TVynView& offered, TBoardValues& values) = 0;
  /// Shows the dialog of all sets at the BOARDID and VALUESET of `params`, and applies and announces what OK changed.
  virtual void EditSets(QWidget* form, TValueSets& valueSets, TUlmarManager& manager, TVynStore& store,
                        const TVynParams& params) = 0;
};

/// Null while none are installed.
inline IValueSetEditors* ValueSetEditors = nullptr;

}  // namespace salvent
