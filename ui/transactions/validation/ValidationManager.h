#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "engine/ValidationManager.h"
#include "store/import/ImportTypes.h"
#include "store/model/VynPointer.h"
#include "store/tables/VynTable.h"

namespace salvent {

class TTransactionValidator;

/// The argument columns of a criterion: VALUE, PERCENT, MINIMUM and MAXIMUM.
enum class TValidationArgument { vaValue, vaPercent, vaMinimum, vaMaximum };
using enum TValidationArgument;

/// A value that breaks its criterion, as it is put to the user.
struct TValidationWarningInfo {
  QString Reason;
  QString Description;
  bool Urgent = false;
  bool AllowAbort = false;
  bool ProhibitBreach = false;
  QString Transaction;
  QString ParamName;
  TFixed ParamValue;
  QChar OrderTypes;
  TVynRecord* SecRow = nullptr;
  std::vector<TModalResult> Buttons = {};
  bool* pDontShowAgain = nullptr;  ///< Null when no check box is offered.
};

/// Checks the parameters of transactions against the exchange's price criteria and the user's own, the rows of
/// SYS_VALIDATION. A check answers mrYes for a value that is valid or that the user has confirmed.
class TValidationManager : public IValidationManager {
public:
  explicit TValidationManager(TUlmarManager& manager) : fManager(manager) {}

  /// That of the application's sessions; null while there is none.
  static TValidationManager* Instance();

  // The validators, by the exact names of their transactions.
  static void Register(const QStringList& names, const std::shared_ptr<TTransactionValidator>& validator);
  static std::vector<std::shared_ptr<TTransactionValidator>> FindValidator(const QString& name);
  static bool IsRegularOrder(const QString& transaction);

  // What the edition has checked.
  static inline bool ValidateValueForQuotesAndNegdeals = false;
  static inline bool ValidateQtyForTransfers = true;
  static inline bool ValidateValueForTransfers = false;

  /// Whether a board with these order methods may have a criterion for the parameter.
  virtual bool AcceptParameter(const QString& parameter, std::int64_t orderMethods, const QString& board) const;
  /// Whether the parameter may have that validation type.
  virtual bool AcceptCondition(const QString& parameter, const QString& condition) const;
  /// Whether the validation type uses the argument.
  virtual bool AcceptArgument(const QString& condition, TValidationArgument argument) const;
  /// -1 for as many as the value has. The row may be null.
  virtual int ParameterDecimals(const QString& parameter, const TVynRecord* secRow) const;

  TVynStore& Store() const;
  /// Null before the first logon.
  TKelmaIface* Market() const;
  void SetMarket(TKelmaIface* market) override;
  TVynRecord* FindCriteria(const Variant& secBoard, const Variant& secCode, const QString& parameter) const;
  TVynRecord* FindCriteria(const TVynParams& params, const QString& parameter) const;

  /// With `allowAbort` the answer may also be mrAbort, mrYesToAll or mrNoToAll.
  TModalResult ValidateParameter(QObject* popupParent, const QString& transaction, const QString& name, TFixed value,
                                 QChar buySell, TVynRecord* validationRow, TVynRecord* secRow, bool allowAbort,
                                 const TVynParams* params) override;
  /// Runs the validators of the transaction that serve the mode, up to the first answer other than mrYes.
  TModalResult ValidateTransaction(QObject* popupParent, const QString& name, const TVynParams& params,
                                   TTransactionValidatorMode mode, bool allowAbort) override;

  /// The text of a security's price criterion; `validationRow` may be null.
  QString GetPriceValidationParams(const TVynRecord* validationRow, const TVynRecord& secRow) const;
  void UpdateSecsValidationFlag(TVynRecord* secRow, TVynRecord* validationRow, bool validationRowDeleted) override;

  /// Replaces the user's criteria with those of a text file.
  TVynImportResult LoadParams(QObject* popupParent, const QString& fileName, TVynImportMode mode,
                              TVynImportOptions options = {});
  bool LoadProfileParams(const QString& fileName, bool readOnly) override;
  void LoadCachedParams(const QString& fileName) override;

  /// May put a warning to the user itself; mrNone leaves that to the manager.
  std::function<TModalResult(QObject* popupParent, const TValidationWarningInfo& info)> OnWarning;

private:
  TVynTable* CriteriaTable() const;
  Variant BestQuote(const TVynRecord& secRow, QChar buySell, const TVynParams* params) const;
  QString ParameterCaption(const QString& name) const;
  TModalResult ParameterValidationWarning(QObject* popupParent, TValidationWarningInfo info) const;

  TUlmarManager& fManager;
  TVynPointer<TVynTable> fBestNegdeals;
};

/// Gives every later TUlmarManager a TValidationManager, and registers the validators of the common transactions.
void RegisterValidation();

}  // namespace salvent
