#pragma once

#include <memory>
#include <vector>

#include "settings/connections/Connection.h"

namespace salvent {

class TTEGlobals;

/// The connection profiles, one of them current. A profile keeps its address until it is removed or the whole list is
/// loaded or assigned.
class TTEConnections {
public:
  /// Starts with the one profile "Default".
  explicit TTEConnections(TTEGlobals& storage);

  int Count() const { return static_cast<int>(fItems.size()); }
  TTEConnection& operator[](int index) const;
  /// -1 for a profile of another list.
  int IndexOf(const TTEConnection& profile) const;
  /// Compares names exactly; null when there is none.
  TTEConnection* Find(const QString& name) const;

  TTEConnection& Current() const { return (*this)[fActive]; }
  void SetCurrent(const TTEConnection& profile);

  TTEConnection& Add();
  /// The last profile that goes is replaced by a default one.
  void Remove(const TTEConnection& profile);
  /// Takes the user off every profile.
  void DeleteUser(const QString& userId);

  void Assign(const TTEConnections& source);
  /// A separate list with the same profiles, bound to the same file.
  std::unique_ptr<TTEConnections> EditingCopy() const;

  /// Reads the elements "network" of the configuration's root; one that can't be read is skipped.
  void Load(const TXmlNode& root);
  void Save(const TXmlNode& root) const;

  /// Writes this list into the file now, leaving the rest of the file as it is. Returns false after a failure,
  /// which the user has been told of.
  bool Flush() const;
  /// Takes over the file's profiles, which another running terminal may have changed. Throws when it can't be read.
  void Reload();

private:
  /// Makes sure that there is a current profile.
  void Normalize();

  TTEGlobals& fStorage;
  std::vector<std::unique_ptr<TTEConnection>> fItems;
  int fActive = 0;
};

}  // namespace salvent
