#pragma once

#include <QLabel>

#include "store/views/VynViewLink.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemMember;

/// The central counterparty's trade type of an order or deal, CCPTRADETYPE, which only the users whose type allows it
/// choose; for the others it stays blank.
class TfrmTransElemCcpTradeType : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemCcpTradeType(QWidget* owner);

  /// Whether the dialog's transaction has the field, and so the element a use.
  bool Supported() const;

  TVynLookupCombo* Lookup() const { return lcList; }

  void UpdateEnabledState() override;
  void DisplayParams(TVynParams& params) override;
  void FinalizeControls() override;
  void GatherParams(TVynParams& params) override;
  void InitializeControls() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  bool InputAccepted() const override;

protected:
  QLabel* Text = Add<QLabel>("Text", "Liability trade type:");
  TVynLookupCombo* lcList = Add<TVynLookupCombo>("lcList");

private:
  /// Chooses the type, and chooses it again when the list gets its rows only later.
  void ShowType(const Variant& type);
  void ShowTypeWhenListed();

  TfrmTransElemMember* fMemberFrame = nullptr;
  TVynTable* fTable = nullptr;
  /// The type that the element shows: the one last displayed or chosen.
  Variant fType;
  TVynViewHandler fListWatch;
};

}  // namespace salvent
