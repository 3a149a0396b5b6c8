#include "store/model/VynList.h"

namespace salvent {

void CheckAsciiName(const QString& name) {
  for (QChar character : name) {
    if (character.unicode() > 127) VynError("Object name cannot contain '%s' character", character);
  }
}

}  // namespace salvent
