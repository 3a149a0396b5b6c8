#pragma once

#include <memory>

#include "platform/Variant.h"
#include "settings/valuesets/ValueLists.h"
#include "store/model/VynPointer.h"

class QWidget;

namespace salvent {

class TUlmarManager;
class TValueSet;
class TValueSets;
class TVynParams;

/// A working copy of what a value set holds for the boards that an editor works on.
struct TBoardValues {
  QStringList boards;
  std::unique_ptr<TValueList> list;  ///< Null while the boards have no list, so that every row belongs to the set.
  Variant defaultValue;
  bool allowEmptyPrompt = false;  ///< An empty list is explained in words rather than shown as an empty grid.
};

/// The editors that transaction dialogs open for the user's value sets. The user tools install them.
class IValueSetEditors {
public:
  virtual ~IValueSetEditors() = default;

  /// Lets the user choose among the offered rows, and takes the view. True for OK, with `values` edited. A set that
  /// can't be edited now is refused with a message, and gives false.
  virtual bool EditList(QWidget* form, const TValueSets& valueSets, const TValueSet& valueSet, TVynViewPtr offered,
                        TBoardValues& values) = 0;
  /// Shows the dialog of all sets at the BOARDID and VALUESET of `params`, and applies and announces what OK changed.
  /// After Cancel the tables of the external sets are restored.
  virtual void EditSets(QWidget* form, TValueSets& valueSets, TUlmarManager& manager, TVynStore& store,
                        const TVynParams& params) = 0;
};

/// Null while none are installed.
inline IValueSetEditors* ValueSetEditors = nullptr;

}  // namespace salvent
