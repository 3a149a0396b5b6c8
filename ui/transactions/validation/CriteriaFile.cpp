#include <ranges>

#include <QRegularExpression>

#include "engine/import/VynUlmarImporter.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "store/helpers/VynHelpers.h"
#include "ui/transactions/validation/ValidationManager.h"

namespace salvent {
namespace {

constexpr TText ValidationPrompt{"ValidationPrompt", "order validation parameters"};
constexpr TText BadValidationParams{"BadValidationParams", "validation criteria does not match board"};
constexpr TText BadValidationValues{"BadValidationValues", "validation parameters are incorrect"};
constexpr TText ValidationDecimOvf{"ValidationDecimOvf", "too many digits after decimal separator in column \"%s\""};

constexpr int PercentDecimals = 2;
constexpr int MaxDecimals = 14;

/// Replaces the rows of SYS_VALIDATION with those of a text file that the manager's rules allow.
class TTransactionValidationLoader : private TNamedTableHelper, private IVynTextImporter {
public:
  explicit TTransactionValidationLoader(TValidationManager& manager)
      : TNamedTableHelper(manager.Store(), "SYS_VALIDATION"), fManager(manager) {}

  TVynImportResult LoadFromFile(QObject* popupParent, const QString& fileName, TVynImportMode mode,
                                TVynImportOptions options) {
    try {
      return TVynUlmarImporter(Table(), fManager.Market())
          .LoadFromFile(popupParent, fileName, ValidationPrompt(), mktAnything, mode, options, this);
    } catch (...) {
      if (IsEmpty()) RestoreKept();
      throw;
    }
  }

private:
  /// A load replaces the criteria; they are kept aside until it is known whether any row of the file loads.
  void BeforeLoading(const TImportColumns&) override {
    while (!IsEmpty()) {
      TVynRecord* row = Table()->Records().Last();
      auto kept = Table()->NewRow(false);
      for (const TVynColumn* column : Table()->Columns()) {
        if (column->IsPlain()) kept->CopyValueC(column, row, column);
      }
      fKept.push_back(std::move(kept));
      fManager.UpdateSecsValidationFlag(nullptr, row, true);
      row->Delete();
    }
  }

  /// A file of which no row loads leaves the criteria as they were.
  void LoadingFinished(TVynImportMode, TVynImportOptions, TVynImportResult, int readCount, int loadCount) override {
    if (readCount > 0 && loadCount == 0) RestoreKept();
  }

  void RestoreKept() {
    for (auto& kept : fKept | std::views::reverse) {
      if (TVynRecord* row = Table()->Records().Add(std::move(kept))) {
        fManager.UpdateSecsValidationFlag(nullptr, row, false);
      }
    }
    fKept.clear();
  }

  /// An empty cell of an optional column takes the column's default.
  bool NullsAllowed(const TVynColumn* column) override {
    return column && (column == cOrderTypes || column == cUrgent || column == cProhibitBreach);
  }

  /// The importer would count trailing zeros as decimals.
  void ValueRead(const TVynColumn* column, Variant& value, bool&) override {
    static const QRegularExpression trailingZeros(R"(^([-+]?\d*[.,]\d+?)0+$)");
    const bool isArgument = column == cValue || column == cPercent || column == cMinimum || column == cMaximum;
    if (isArgument && value.IsString()) value = value.ToString().replace(trailingZeros, "\\1");
  }

  void RecordLoaded(TVynRecord* row) override {
    CheckCondition(*row);
    SetDefault(*row, cOrderTypes, "A");
    SetDefault(*row, cUrgent, "N");
    SetDefault(*row, cProhibitBreach, "N");
    if (cUserStatus) row->SetDataC(cUserStatus, true);

    const TVynRecord* security = fManager.Market()->FindSecurity(row);
    const int boundDecimals = fManager.ParameterDecimals(row->AsString(cParameter), security);
    CheckDecimals(*row, cPercent, PercentDecimals);
    if (security) CheckDecimals(*row, cValue, security->Decimals());
    CheckDecimals(*row, cMinimum, boundDecimals);
    CheckDecimals(*row, cMaximum, boundDecimals);
    fManager.UpdateSecsValidationFlag(nullptr, row, false);
  }

  void CheckCondition(const TVynRecord& row) const {
    const QString board = row.AsString(cSecBoard);
    const QString parameter = row.AsString(cParameter);
    const QString condition = row.AsString(cValidation);
    if (!fManager.AcceptParameter(parameter, fManager.Market()->GetBoardOrderMethods(board), board) ||
        !fManager.AcceptCondition(parameter, condition)) {
      throw EImportLineError(BadValidationParams());
    }
    for (const auto& [argument, column] :
         {std::pair{vaValue, cValue}, {vaPercent, cPercent}, {vaMinimum, cMinimum}, {vaMaximum, cMaximum}}) {
      if (row.GetIsNullC(column) == fManager.AcceptArgument(condition, argument)) {
        throw EImportLineError(BadValidationValues());
      }
    }
  }

  static void SetDefault(TVynRecord& row, const TVynColumn* column, const char* value) {
    if (column && row.GetIsNullC(column)) row.SetDataC(column, value);
  }

  static void CheckDecimals(const TVynRecord& row, const TVynColumn* column, int limit) {
    if (row.GetIsNullC(column)) return;
    if (FixedCompact(row.GetDataC(column).ToFixed()).Scale > (limit < 0 ? MaxDecimals : limit)) {
      throw EImportLineError(ValidationDecimOvf(column->Name()));
    }
  }

  TValidationManager& fManager;
  TVynColumn* cSecBoard = Bind("SECBOARD");
  TVynColumn* cParameter = Bind("PARAMETER");
  TVynColumn* cValidation = Bind("VALIDATION");
  TVynColumn* cValue = Bind("VALUE");
  TVynColumn* cPercent = Bind("PERCENT");
  TVynColumn* cMinimum = Bind("MINIMUM");
  TVynColumn* cMaximum = Bind("MAXIMUM");
  TVynColumn* cOrderTypes = Bind("ORDERTYPES", caOptional);
  TVynColumn* cUrgent = Bind("URGENT", caOptional);
  TVynColumn* cProhibitBreach = Bind("PROHIBITBREACH", caOptional);
  TVynColumn* cUserStatus = Bind("SYS_USERSTATUS", caOptional);
  std::vector<std::unique_ptr<TVynRecord>> fKept;
};

}  // namespace

TVynImportResult TValidationManager::LoadParams(QObject* popupParent, const QString& fileName, TVynImportMode mode,
                                                TVynImportOptions options) {
  return TTransactionValidationLoader(*this).LoadFromFile(popupParent, fileName, mode, options);
}

bool TValidationManager::LoadProfileParams(const QString& fileName, bool readOnly) {
  const auto options = readOnly ? TVynImportOptions{ioRaiseErrors, ioIgnoreWrongContent} : TVynImportOptions();
  return LoadParams(nullptr, fileName, imVerboose, options) != irFailed;
}

void TValidationManager::LoadCachedParams(const QString& fileName) {
  LoadParams(nullptr, fileName, imSilent);
}

}  // namespace salvent
