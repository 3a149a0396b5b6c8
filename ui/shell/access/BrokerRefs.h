#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

class TKelmaField;
class TKelmaMessage;
class TMasterPeer;

/// Keeps a client code inside the broker reference, as the code, a slash and the reference, on markets with client
/// codes when the profile asks for it; and re-points the windows linked to the firm filter when it takes in the firms
/// that the user's firm clears for.
class TBrokerRefs : public TShellModule {
  Q_OBJECT

public:
  explicit TBrokerRefs(TfmBaseMain& main);

  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;
  void SessionClosed() override;

  /// A value formatter of the transactions that carry a broker reference: writes the combined text into the field.
  void FormatBrokerRef(const TKelmaMessage& message, const TKelmaField& field, const Variant& value, int decimals,
                       const TVynParams* params, QString& text) const;
  /// Links the firm filter's windows by the firm alone, or also by the firm that clears for it.
  void SwitchFirmRelations(bool lowerLevel);

  /// "ABC/REF1" gives the client code "ABC" and the reference "REF1", unless a client code is given already.
  static void SplitBrokerRef(TVynParams& params, const QString& refName, const QString& codeName);
  /// The client code, a slash and the reference, cut or padded with blanks to the field's size.
  static QString CombineBrokerRef(const QString& clientCode, const QString& reference, int size);
  /// Replaces the whole run of ";"-separated names `oldNames` in the entry by `newNames`, unless those are there.
  static QString ReplaceLinkNames(const QString& entry, const QString& oldNames, const QString& newNames);
  /// Rewrites the linked fields of the master's details whose tables have the column.
  void SwitchRelationParams(TMasterPeer* master, const QString& oldNames, const QString& newNames,
                            const QString& checkColumn) const;

  /// The master peer of the firm filter; null while there is none.
  TMasterPeer* FirmMaster = nullptr;
  /// The linked field names that the firm filter uses now.
  QString FirmFilterParams = "FIRMID";

private:
  bool Active() const;
};

}  // namespace salvent
