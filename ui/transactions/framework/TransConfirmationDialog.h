#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>

#include "foundation/prompts/UserPrompts.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/transactions/framework/TransConfirmation.h"

namespace salvent {

class TKelmaField;
class TKelmaMessage;

/// Lists the parameters of a transaction under a question or a result, in the colour of its direction.
class TdlgTransConfirmation : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  using TClass = TClassOf<TdlgTransConfirmation, QObject*>;

  explicit TdlgTransConfirmation(QObject* owner);

  TModalResult Ask(const QString& prompt, const QString& transName, const TVynParams& params, TConfirmFlags flags,
                   const TConfirmOptions& options);
  void View(TDateTime time, const QString& transName, const TVynParams& params, TTransactionStatus status,
            const QString& resultText);

  bool SavePosition() const override { return true; }
  void UpdateActions() override;
  /// Y and N answer, as the buttons' mnemonics do in any language.
  bool KeyDown(const TKeyStroke& stroke) override;

protected:
  virtual void ShowParams(const QString& transName, const TVynParams& params);
  /// These two return false to end the filling. The second is for a parameter that the transaction doesn't know.
  virtual bool AddParameter(const TVynParam& param, const TKelmaField& field, const QString& caption,
                            const Variant& value);
  virtual bool AddSyntheticParam(const TVynParam&, int /*pass*/) { return true; }
  /// The field may be null.
  virtual QString GetParamName(const QString& name, const TKelmaField* field) const;
  virtual QString GetDisplayValue(const QString& name, const TKelmaField* field, const Variant& value) const;
  /// The direction whose colour is shown.
  virtual QChar GetBuySellColor(const TKelmaMessage* transaction, const TKelmaField* field, QChar direction) const;
  /// False once the list is full.
  bool AddListItem(const QString& caption, QString value);

  /// Null for a transaction that the engine doesn't describe.
  const TKelmaMessage* fTransaction = nullptr;
  const TVynParams* fParams = nullptr;
  int fDecimals = -1;

private:
  void SetSubject(const QString& text, TMsgDlgTypeEx icon);
  bool AddPass(int pass, QChar& direction);
  void FitList();

  QFrame* DirectionIndicator = Add<QFrame>("DirectionIndicator");
  QLabel* Img = Add<QLabel>("Img");
  QLabel* reSubject = Add<QLabel>("reSubject");
  QTreeWidget* ParamList = Add<QTreeWidget>("ParamList");
  QCheckBox* DontShow = Add<QCheckBox>("DontShow", "Don't show again");
  QCheckBox* DoubleCheck = Add<QCheckBox>("DoubleCheck", "&I confirm the action");
  QPushButton* Stop = AddButton("Stop", "Abort", mrAbort);
};

/// The class of the confirmations; null stands for TdlgTransConfirmation itself.
inline const TdlgTransConfirmation::TClass* TransConfirmationDialogClass = nullptr;

}  // namespace salvent
