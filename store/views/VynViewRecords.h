#pragma once

#include "foundation/containers/Enumerable.h"
#include "store/VynFwd.h"

namespace salvent {

/// The records of a view, in its order. They may change while they are enumerated; a rebuild ends the enumeration.
class TVynViewRecords : public TEnumerable<TVynViewRecords, TVynRecord*> {
public:
  virtual ~TVynViewRecords() = default;

  virtual int Count() const = 0;
  bool IsEmpty() const { return Count() == 0; }
  /// Throws EListError outside the view.
  TVynRecord* operator[](int row) const;

protected:
  virtual TVynRecord* GetItem(int row) const = 0;
};

}  // namespace salvent
