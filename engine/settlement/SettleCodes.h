#pragma once

#include <memory>

#include "platform/Variant.h"
#include "store/VynFwd.h"

namespace salvent {

class TVynParams;

enum class TSettleCodesResult {
  scLoading,  ///< A request is under way, and the observer will be told.
  scFound,
  scNotDefined,  ///< There is no table or no connection, or the engine has no usable row.
};
using enum TSettleCodesResult;

/// Waits for the settlement codes of a security. One that is destroyed meanwhile isn't told.
class ISettleCodesObserver {
public:
  ISettleCodesObserver() = default;
  virtual ~ISettleCodesObserver() = default;
  Q_DISABLE_COPY_MOVE(ISettleCodesObserver)

  /// The parameters are the SECBOARD and SECCODE of the load.
  virtual void SettleCodesLoaded(bool success, const TVynParams& params) = 0;

  /// Leaves every list in which the observer waits.
  void StopWaitingForSettleCodes() { fSelf = std::make_shared<ISettleCodesObserver*>(this); }
  std::weak_ptr<ISettleCodesObserver*> WaitingHandle() const { return fSelf; }

private:
  std::shared_ptr<ISettleCodesObserver*> fSelf = std::make_shared<ISettleCodesObserver*>(this);
};

/// The columns of SEC_SETTLECODE; null for those that it lacks.
struct TSSCColumns {
  TVynColumn* cSecBoard = nullptr;
  TVynColumn* cSecCode = nullptr;
  TVynColumn* cSettleCode = nullptr;
  TVynColumn* cRepoTerm = nullptr;
  TVynColumn* cAccruedInt = nullptr;
  TVynColumn* cAccruedInt2 = nullptr;
  TVynColumn* cSettleDate = nullptr;
  TVynColumn* cSettleDate2 = nullptr;
  TVynColumn* cUpdateTime = nullptr;
};

/// The settlement codes of each security, which are asked of the engine when they are first needed and kept in
/// SEC_SETTLECODE. Observers may be null. So may rows, which only give their SECBOARD and SECCODE.
class ISecSettleCodes {
public:
  virtual ~ISecSettleCodes() = default;

  /// The settlement date of a code, and its second one if asked for. While the code isn't found, the date is that of
  /// the trading session. The code and the term may be Null.
  virtual TSettleCodesResult GetSettleDate(const Variant& secBoard, const Variant& secCode, const Variant& settleCode,
                                           const Variant& repoTerm, TDateTime& settleDate, TDateTime* settleDate2,
                                           ISettleCodesObserver* observer) = 0;
  TSettleCodesResult GetSettleDate(const TVynRecord* row, const Variant& settleCode, const Variant& repoTerm,
                                   TDateTime& settleDate, TDateTime* settleDate2, ISettleCodesObserver* observer);
  /// The row with these dates, that of the hinted code if there are several.
  virtual TSettleCodesResult FindSettleDates(const Variant& secBoard, const Variant& secCode,
                                             const Variant& settleDate1, const Variant& settleDate2,
                                             const Variant& settleCodeHint, TVynRecord*& settleCodeRow,
                                             ISettleCodesObserver* observer) = 0;

  /// Makes sure that the security's codes are loaded, or on their way.
  virtual TSettleCodesResult Needed(const Variant& secBoard, const Variant& secCode,
                                    ISettleCodesObserver* observer) = 0;
  TSettleCodesResult Needed(const TVynRecord* row, ISettleCodesObserver* observer);
  /// Needed() without a request.
  virtual TSettleCodesResult Exist(const Variant& secBoard, const Variant& secCode) = 0;
  TSettleCodesResult Exist(const TVynRecord* row);

  /// The first row with these values, of which those left Empty don't count; null when there is none.
  virtual TVynRecord* Find(const Variant& secBoard, const Variant& secCode, const Variant& settleCode = {},
                           const Variant& repoTerm = {}) const = 0;
  /// The second settlement date that follows `date`.
  virtual TDateTime FindNextDate(const Variant& secBoard, const Variant& secCode, const Variant& settleCode,
                                 TDateTime date) const = 0;

  /// Drops the security's rows, so that they are asked for again.
  virtual void Delete(const Variant& secBoard, const Variant& secCode) = 0;
  void Delete(const TVynRecord* row);

  bool Enabled() const { return SSCTable() != nullptr; }
  virtual TVynTable* SSCTable() const = 0;
  virtual const TSSCColumns& SSCColumns() const = 0;
};

/// The service over the store's tables and the application's sessions.
std::shared_ptr<ISecSettleCodes> CreateSecSettleCodes(TVynStore& store);

}  // namespace salvent
