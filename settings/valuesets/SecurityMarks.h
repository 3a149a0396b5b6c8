#pragma once

#include <map>

#include <QString>

#include "platform/Xml.h"
#include "store/VynFwd.h"

namespace salvent {

/// The one-letter marks, "A" to "I", that the user has put on securities, kept from session to session.
class TSecurityPropertyList {
public:
  int Count() const { return static_cast<int>(fMarks.size()); }
  void Clear() { fMarks.clear(); }
  /// Empty for a security without a mark.
  QString CheckMark(const QString& board, const QString& code) const;

  /// Reads the node's child "Securities"; without one the list stays as it is.
  void Load(const TXmlNode& node);
  /// Takes over the marks of the table's rows and writes the list. Securities that aren't in the table keep theirs.
  void Save(const TXmlNode& node, const TVynTable& securities);

private:
  /// By "board;code".
  std::map<QString, QString> fMarks;
};

}  // namespace salvent
