#pragma once

#include "settings/valuesets/ValueSet.h"
#include "store/VynFwd.h"

class QObject;

namespace salvent {

struct TValueSetLoadResult {
  int LinesRead = 0;  ///< The lines that aren't empty, loaded or not.
  QString Errors;     ///< The first ten failures, one on a line.
};

/// A value set whose rows come from a text file of the user's, and are kept in a store table of its own.
class TExternalValueSet : public TValueSet {
public:
  /// The file is checked against the `linkedTables`, so they must be loaded before it.
  explicit TExternalValueSet(TValueSetInfo info, QStringList linkedTables = {});

  const QStringList& LinkedTables() const { return fLinkedTables; }
  const QString& FileName() const { return fFileName; }
  /// A new name switches automatic loading on, an empty one off.
  void SetFileName(const QString& name);
  /// Whether the file is remembered, and loaded at the next logon.
  bool AutoLoad() const { return fAutoLoad; }
  void SetAutoLoad(bool autoLoad);

  /// Replaces the rows of the set's table by the good lines of the file. Questions are asked over `form`.
  /// Throws when a table is missing or the file can't be read.
  TValueSetLoadResult LoadFromFile(QObject* form, const QString& fileName, TVynStore& store) const;
  /// Removes the lists and the defaults, and empties the set's table.
  void Unload(TVynStore& store);

  void Load(const TXmlNode& element) override;
  void Save(const TXmlNode& element) const override;
  void CopyFrom(const TValueSet& source) override;

private:
  std::unique_ptr<TValueSet> CreateAlike() const override;

  QStringList fLinkedTables;
  QString fFileName;
  bool fAutoLoad = false;
};

}  // namespace salvent
