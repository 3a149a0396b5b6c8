#include "engine/import/VynUlmarImporter.h"

#include "engine/model/KelmaIface.h"
#include "foundation/prompts/UserPrompts.h"
#include "store/import/ImportTexts.h"
#include "store/tables/VynTable.h"

namespace salvent {

TVynImportResult TVynUlmarImporter::LoadFromFile(QObject* popupParent, const QString& fileName, const QString& prompt,
                                                 TVynMarketType marketType, TVynImportMode mode,
                                                 TVynImportOptions options, IVynTextImporter* loader) {
  fPopupParent = popupParent;
  fMarketType = marketType;
  const TVynImportResult result = TVynTextImporter::LoadFromFile(fileName, prompt, mode, options, loader);
  if (!fFileFailed && mode != imSilent) {
    const QString stats = Format(Pluralize(iidStats(), {fReadCount, fLoadCount}), fReadCount, fLoadCount);
    UserPrompts().Show({.message = iidFileOk(fileName), .content = stats, .parent = fPopupParent});
  }
  return result;
}

void TVynUlmarImporter::CheckColumns(TVynImportOptions options) {
  TVynTextImporter::CheckColumns(options);
  fMarketColumn = fTable->Columns().Find("SYS_MARKETID");
}

void TVynUlmarImporter::BeforeRecordRead(TVynRecord*) {
  fHasBoard = fHasCode = false;
}

void TVynUlmarImporter::AfterColumnRead(TVynRecord* row, const TVynColumn* column) {
  fHasBoard |= SameText(column->Name(), "SECBOARD");
  fHasCode |= SameText(column->Name(), "SECCODE");
  if (!fHasBoard || !fHasCode || !fMarket) return;
  fHasBoard = fHasCode = false;
  CheckSecurity(row);
}

void TVynUlmarImporter::CheckSecurity(TVynRecord* row) {
  const PSecurityAttributes security =
      fMarket->GetSecurityAttributes(row->AsString("SECBOARD"), row->AsString("SECCODE"));
  if (!security) throw EImportLineError(iidBadSecurity());
  const QString marketId = Trim(FromAnsi(security->Security.MarketId.Text()));
  if (fMarketType != mktAnything && marketId != NameOfMarket(fMarketType)) throw EImportLineError(iidBadSecMarket());
  if (fMarketColumn) row->SetDataC(fMarketColumn, marketId);
  if (fLoader) fLoader->CheckSecurity(row);
  row->SetDecimals(security->Props.Decimals);
}

void TVynUlmarImporter::AfterRecordRead(TVynRecord* row) {
  if (fMarketColumn && row->GetIsNullC(fMarketColumn)) row->SetDataC(fMarketColumn, NameOfMarket(fMarketType));
}

TModalResult TVynUlmarImporter::RecordLoadError(const QString& message) {
  bool dontAskAgain = false;
  const TModalResult answer = UserPrompts().Show({.kind = mtError,
                                                  .message = iidContinue(fPrompt),
                                                  .content = message,
                                                  .buttons = {mrYes, mrNo},
                                                  .activeButton = mrNo,
                                                  .dontShowAgain = &dontAskAgain,
                                                  .parent = fPopupParent});
  return answer == mrYes && dontAskAgain ? mrYesToAll : answer;
}

void TVynUlmarImporter::FileLoadError(const QString& message) {
  UserPrompts().Show({.kind = mtError, .message = iidFileBad(fPrompt), .content = message, .parent = fPopupParent});
}

}  // namespace salvent
