#pragma once

#include <functional>

#include "ui/shell/ShellModule.h"

namespace salvent {

/// Keeps the user's desktop: the windows, sheets, colours, dialog places and marks of securities, saved with the
/// session and restored at the next logon, in named desktops and in files. A new user starts on a layout supplied in
/// the folder "Layouts" beside the program: the one named after the user's role or the role whose rights it has, or
/// else the only one named after no role.
class TDesktopKeeper : public TShellModule {
  Q_OBJECT

public:
  explicit TDesktopKeeper(TfmBaseMain& main);

  /// Replaces the children of the "Layout" element.
  void SaveLayout(const TXmlNode& layout) const;
  /// Replaces the desktop; one without "Desktop" is the empty desktop. Errors are the caller's. Returns the windows
  /// that couldn't be opened, which stay in the desktop.
  QStringList LoadLayout(const TXmlNode& layout);
  /// Every board with its default sheet alone.
  void LoadDefaultLayout();
  /// Loads the layout, or else puts back the desktop that was there and says why: when a `headline` is given, over
  /// `aftermath` and with the reason in the details. A null one is refused.
  bool SecureLoadLayout(const TXmlNode& layout, const QString& headline = {}, const QString& aftermath = {});
  /// Loads the layout of a file as SecureLoadLayout does, after `adapt` when given; a refusal names the file. A file
  /// without "Desktop" is refused.
  bool SecureLoadLayoutFile(const QString& fileName, const std::function<TXmlNode(const TXmlNode&)>& adapt = {});
  void SaveLayoutToFile(const QString& fileName) const;
  /// Chooses and loads the desktop of a new session.
  void LoadSessionLayout(bool allowSupplied);
  void SaveSessionLayout() const;

  /// The named desktops, saved under a name and loaded again; the empty name is the previous session's.
  bool SaveCustomLayout(const QString& name) const;
  bool LoadCustomLayout(const QString& name);
  /// Asks for a file and saves the desktop into it. False when the user declined.
  bool ExportFileLayout() const;
  /// Asks for a file, starting in the folder, and loads it. True when one was loaded.
  bool ImportFileLayout(const QString& folder, bool atStart);

  /// The root of the file, or null when it can't be read.
  static TXmlNode LoadXMLDocumentElement(const QString& fileName);

  void ProfileValuesLoaded() override;
  void SaveProfileValues(TXmlNode& profile) override;
  void SessionClosed() override;

private:
  bool SecureLoad(const TXmlNode& layout, const QString& headline, const QString& aftermath, const QString& fileName);
  /// The dialog of the named desktops, to save one or to load one.
  void DesktopLoadExecute(bool save);
  bool LoadSuppliedLayout();
  void SaveDesktop(const TXmlNode& desktop) const;
  void LoadDesktop(const TXmlNode& desktop);
  QString SuppliedFolder() const;

  TAction* DesktopLoad;
  TAction* DesktopSave;
  /// A layout supplied beside the program is no user's work: its windows that can't be opened aren't worth a message.
  bool fNamesUnopened = true;
};

}  // namespace salvent
