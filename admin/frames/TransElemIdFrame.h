#pragma once

#include <QLabel>

#include "store/views/VynView.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

enum class TListMode { lmNone, lmFirm, lmUser };
using enum TListMode;

/// Picks a firm or a user, and sends it as FIRMID or USERID. Unless the dialog sets the mode, the parameters shown
/// first choose it: a firm when they name one.
class TfrmTransElemId : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemId(QWidget* owner);

  TListMode ListMode() const { return fListMode; }
  void SetListMode(TListMode mode);
  bool GetUserIdMode() const { return fListMode == lmUser; }
  /// The labels of the two modes.
  void SetCaptions(const QString& firm, const QString& user);
  /// Which rows the list offers; the dialog may set it before the list is made.
  TVynAcceptRecordEvent OnAccept;
  /// Makes the list again, after OnAccept has changed its mind.
  void RefreshList();

  QString Id() const { return VarToStr(lcId->KeyValue()); }
  void SetId(const QString& id) { lcId->SetKeyValue(id); }
  TVynLookupCombo* Lookup() const { return lcId; }

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  QLabel* IdLabel = Add<QLabel>("Id", "Firm:");
  TVynLookupCombo* lcId = Add<TVynLookupCombo>("lcId");

private:
  void SetupList();

  TListMode fListMode = lmNone;
  QString fFirmCaption;
  QString fUserCaption;
  bool fInitialized = false;
};

}  // namespace salvent
