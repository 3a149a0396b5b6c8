#pragma once

#include <map>

#include <QString>

#include "engine/model/KelmaFwd.h"
#include "platform/Text.h"
#include "store/types/VynTypes.h"

namespace salvent {

/// A column that shows a value of another table in place of a key; or just the need to have that table loaded first.
struct TKelmaLookup {
  /// Whether the other table belongs to another session's interface.
  bool ExternalLookup() const;

  TKelmaMessage* Owner = nullptr;
  TKelmaMessage* LookupMsg = nullptr;
  bool Dependency = false;
  QString Name;
  QString SourceField;  ///< Empty for a dependency.
  QString LookupTable;
  QString LookupField;
  QString ResultField;
  TVynVisibility Visible = viRegular;
  TVynVisibility ShowSource = viNothing;
  bool VirtualKey = true;
  QString RenderName;
  QString LookupCaption;
  QString LookupDescription;
  QString LookupFilter;
  QString SourceCaption;
  QString SourceDescription;
};

/// By source field. Only dependencies share a key, the empty one.
using TKelmaLookups = std::multimap<QString, TKelmaLookup, TextLess>;

}  // namespace salvent
