#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "engine/model/KelmaFwd.h"
#include "foundation/prompts/ModalResult.h"
#include "platform/Fixed.h"
#include "store/VynFwd.h"

class QObject;

namespace salvent {

class TUlmarManager;

enum class TTransactionValidatorMode { tvmInteractive, tvmBatch };
using enum TTransactionValidatorMode;

/// What the sessions need of the checker of transaction parameters. mrYes means valid, or confirmed by the user.
class IValidationManager {
public:
  virtual ~IValidationManager() = default;

  /// The main store has been built for this interface: whatever is bound to its tables, the history of lot sizes
  /// included, starts over.
  virtual void SetMarket(TKelmaIface* market) = 0;
  /// Rewrites the text of a security's price criterion. Either row may be null.
  virtual void UpdateSecsValidationFlag(TVynRecord* secRow, TVynRecord* validationRow, bool validationRowDeleted) = 0;
  virtual TModalResult ValidateParameter(QObject* popupParent, const QString& transaction, const QString& name,
                                         TFixed value, QChar buySell, TVynRecord* validationRow, TVynRecord* secRow,
                                         bool allowAbort, const TVynParams* params) = 0;
  virtual TModalResult ValidateTransaction(QObject* popupParent, const QString& name, const TVynParams& params,
                                           TTransactionValidatorMode mode, bool allowAbort) = 0;

  /// Loads the criteria file that the profile names, telling the user of its faults. True when it was loaded.
  virtual bool LoadProfileParams(const QString& fileName, bool readOnly) = 0;
  /// Silently imports the criteria that the cache has kept as a text file.
  virtual void LoadCachedParams(const QString& fileName) = 0;
};

/// Makes the validator of each new TUlmarManager. Without it every transaction is valid.
inline std::function<std::unique_ptr<IValidationManager>(TUlmarManager& manager)> ValidationManagerClass;

}  // namespace salvent
