#pragma once

#include <QString>

#include "foundation/xml/XmlObjects.h"
#include "platform/Xml.h"

namespace salvent {

class TSettingsManager;

/// Where a storage's file lies: in the settings folder, or in the current user's folder below it.
enum class TStorageScope { Shared, PerUser };

/// One XML settings file with a fixed root element. A derived storage reads its model after the document is loaded and
/// writes it before the document is saved.
class TSettingsStorage {
public:
  TSettingsStorage(TSettingsManager& manager, const QString& fileName, QString rootName, TStorageScope scope);
  virtual ~TSettingsStorage() = default;
  Q_DISABLE_COPY_MOVE(TSettingsStorage)

  /// The root element; an empty one until the file is loaded.
  TXmlNode Document();
  const QString& FileName() const { return fFileName; }
  /// The file's folder, with a trailing separator.
  QString FilePath() const;
  QString FullName() const { return FilePath() + fFileName; }
  bool Relative() const;

  bool CanLoad(bool relativeOnly = false) const;
  /// A storage that was never loaded nor asked for its document has nothing to save.
  bool CanSave(bool relativeOnly = false) const { return fDocument && CanLoad(relativeOnly); }

  /// A missing, empty, damaged or foreign file gives an empty document; a damaged or foreign one is first set aside.
  virtual void Load() { DoLoad(true); }
  /// Replaces the file atomically. A failure is put to the user, who may retry; it is never thrown.
  virtual void Save() { WriteDocument(Document()); }
  /// Returns whether the file was read. Unless `createIfBad`, a failure is thrown.
  bool DoLoad(bool createIfBad);
  /// Loads the file unless that has been done or isn't possible yet.
  void EnsureLoaded();
  void Unload() {
    fDocument = {};
    fKeepFile = false;
  }

protected:
  /// The file as it is on disk now. Throws unless it is XML with this storage's root.
  TXmlNode ReadDocument() const;
  /// Returns false when the user gave up on a failure, or when the file is a damaged one that has to stay.
  bool WriteDocument(const TXmlNode& root) const;
  /// Copies the file of this name in `folder` over the storage's own, unless that is a damaged one that has to stay.
  void GetDefaultConfig(const QString& folder) const;
  TXmlNode EmptyDocument() const { return TXmlNode::Create(fRootName); }
  bool FileExists() const;

private:
  /// False for a missing file and for one of blanks only, which hold no settings to lose.
  bool HoldsAnything() const;
  /// Renames a file that can't be read, so that what it holds is never written over, and tells the user where it is.
  /// One that can't be renamed stays, and is then not written.
  void SetAside(const QString& failure);

  TSettingsManager& fManager;
  QString fFileName;
  QString fRootName;
  TStorageScope fScope;
  TXmlNode fDocument;
  bool fKeepFile = false;
};

}  // namespace salvent
