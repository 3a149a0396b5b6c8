#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "store/model/VynPointer.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/controls/basic/WrappedCheckBox.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/transactions/frames/TransElemSecFrame.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

/// Edits the user's own order validation criteria of a board and a security, or of a whole board, and loads them from
/// a criteria file. It sends nothing: every change goes straight into the local table SYS_VALIDATION.
class TdlgOrderValidationSetup : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgOrderValidationSetup(const TTransDialogArgs& args);

  void UpdateActions() override;
  void BoardChanged(TVynRecord* boardRow) override;
  void SecurityChanged(TVynRecord* secRow) override;

protected:
  void FormCreate() override;
  void DoShow() override;
  void BeforeDestruction() override;
  void DisplayParams(TVynParams& params) override;
  void SetupFocus() override;
  void CancelClick() override;

private:
  class TFilling;

  QString Parameter() const;
  QString ValidationType() const;
  bool SecBoardFilter(const TVynRecord* row) const;
  void UpdateColumns();
  void UpdateEditors(bool filling);
  void ParamChange();
  void EditChange();
  void SelectionChanged();
  void FillEdits(const TVynRecord* row);
  bool InputValid() const;
  void DoSetupParams(bool select);
  void Setup(const QString& secCode, bool overwrite);
  void DeleteRows(bool all);
  bool EnsureChangesSaved(bool cancelling);
  void FocusParameter(const QString& parameter);
  void LoadFromFile(const QString& fileName);

  TfrmTransElemSec* frmSec = Add<TfrmTransElemSec>("frmSec");
  QCheckBox* WholeBoard = Add<QCheckBox>("WholeBoard", "Set for all securities on the board");
  QLabel* SpecList = Add<QLabel>("SpecList", "Specified:");
  TVynGrid* ParamList = Add<TVynGrid>("ParamList");
  QPushButton* Delete = AddButton("Delete", "Delete");
  QPushButton* DeleteAll = AddButton("DeleteAll", "Delete All");
  QGroupBox* Criteria = Add<QGroupBox>("Criteria", "Setup parameter");
  QLabel* Param = Add<QLabel>("Param", "Parameter:");
  TVynLookupCombo* lcParam = Add<TVynLookupCombo>("lcParam");
  QLabel* ValType = Add<QLabel>("ValType", "Validation type:");
  TVynLookupCombo* lcValType = Add<TVynLookupCombo>("lcValType");
  QCheckBox* ModifyExisting = Add<TWrappedCheckBox>("ModifyExisting", "Modify existing parameters");
  QLabel* Value = Add<QLabel>("Value", "Value:");
  TKelmaNumberEdit* edValue = Add<TKelmaNumberEdit>("edValue");
  QLabel* Percent = Add<QLabel>("Percent", "Deviation, %:");
  TKelmaNumberEdit* edDeviation = Add<TKelmaNumberEdit>("edDeviation");
  QLabel* Min = Add<QLabel>("Min", "Minimum:");
  TKelmaNumberEdit* edMinimum = Add<TKelmaNumberEdit>("edMinimum");
  QLabel* Max = Add<QLabel>("Max", "Maximum:");
  TKelmaNumberEdit* edMaximum = Add<TKelmaNumberEdit>("edMaximum");
  QPushButton* SetupButton = AddButton("Setup", "Apply");
  QLabel* OrderType = Add<QLabel>("OrderType", "Order types:");
  TVynLookupCombo* lcOrderType = Add<TVynLookupCombo>("lcOrderType");
  QCheckBox* ProhibitBreach = Add<QCheckBox>("ProhibitBreach", "Prohibit breach of the limit");
  QCheckBox* Urgent = Add<QCheckBox>("Urgent", "High importance");
  QGroupBox* LoadPrompt = Add<QGroupBox>("LoadPrompt", "Load from file");
  QLineEdit* edFileName = Add<QLineEdit>("edFileName");
  QPushButton* BrowseFile = AddButton("BrowseFile", "Browse...");
  QCheckBox* AutoLoad = Add<QCheckBox>("AutoLoad", "Load automatically");
  QLabel* lAboutPrices = Add<QLabel>("lAboutPrices");
  TKelmaOpenDialog* OpenDialog = Add<TKelmaOpenDialog>("OpenDialog");

  TVynPointer<TVynTable> FTable;
  TVynViewPtr FView;
  TVynPointer<TVynColumn> FBoardColumn;
  TVynPointer<TVynColumn> FSecColumn;
  int fFillingEdits = 0;
  bool fModified = false;
  bool fFitted = false;
};

}  // namespace salvent
