#pragma once

#include "ui/toolkit/images/ImageList.h"

namespace salvent {

/// The icons of sheets by the numbers that desktop files keep: the standard ones from 0, the additional ones from 100,
/// and after them those loaded from elsewhere.
class TPageImages : public TImageList {
public:
  TPageImages();

  /// How many icons the user chooses from.
  static int PageImagesCount();
  /// The number of the icon at that position of the choice; -1, no icon, stays.
  static int IndexToIcon(int index);
  /// The reverse; -2 for a number that the choice doesn't have.
  static int IconToIndex(int icon);

  /// Adds the picture of a file ("file://path", or the path alone) or of the program's icon resources
  /// ("res://name", "res://module/name") and returns its number. Throws EStreamError when it can't be read.
  int LoadExternalPageIcon(const QString& reference);
  /// Forgets the icons loaded that way.
  void DropExternal();
};

}  // namespace salvent
