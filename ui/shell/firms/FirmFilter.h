#pragma once

#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QToolButton>

#include "store/model/VynPointer.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

class TCmdToolbar;
class TVynLookupCombo;
class TVynRecord;

/// Narrows the table windows to one firm: the criterion FIRMID of the main window, chosen in a tool window on the
/// bottom dock or by F8 on a firm's row, and handed to the windows linked to the firm master. A member firm's user
/// may choose only the own firm and the firms that it clears for.
class TFirmFilter : public TShellModule {
  Q_OBJECT

public:
  explicit TFirmFilter(TfmBaseMain& main);

  void FormCreate() override;
  void SessionOpening() override;
  void SessionClosed() override;

  /// Whether a user who isn't an administrator may filter by the firm.
  bool IsLowerLevelFirm(const QString& firm) const { return fLowerLevelFirms.contains(firm); }
  /// Enables the actions bound to one firm: while an ordinary firm is filtered, or on an ordinary firm's row.
  void FirmPositionsUpdate(TAction& action) const;
  /// Refreshes the firms offered, after their list or the firms that may be chosen have changed.
  void UpdateFirmSource();
  /// Sorts and shows the firms offered anew, by the profile's choice of name and identifier.
  void ReorderFirms();

  /// The sort order and the list fields of the firms offered, by the profile's choice of name and identifier.
  static void GetFirmListParams(QString& orderBy, QString& fields);
  /// Whether a firm row is of an ordinary member, not of a counterparty kind.
  static bool IsOrdinaryFirm(const TVynRecord* row);
  /// Whether the window is a firms window with one ordinary firm chosen.
  bool OrdinaryFirm(const IVynBrowser* browser) const;

  TVynLookupCombo* Combo() const { return lcFirmFilter; }

private:
  void FirmFilterChanged();
  void ComboChanged();
  void UpdateFirmFilter(bool dropped);
  void OnBankaccsLoaded(bool success);
  bool Accepts(const TVynRecord* row) const;
  bool OrdinaryFirmFilter(const IVynBrowser* browser) const;
  void FilterByFirmUpdate(TAction& action);
  void FilterByFirmExecute();
  void FirmFilterListExecute();

  TCmdToolbar* FirmFilterToolbar = nullptr;
  QLabel* FirmFilterCaption = nullptr;
  TVynLookupCombo* lcFirmFilter = nullptr;
  QToolButton* FirmApply = nullptr;
  QToolButton* FirmLowerLevel = nullptr;
  TAction* FilterByFirm = nullptr;
  TAction* FirmFilterList = nullptr;

  QSet<QString> fLowerLevelFirms;
  QString fFilterByFirmCaption;
  bool fFirmReordering = false;
  bool fSynchronizing = false;
};

}  // namespace salvent
