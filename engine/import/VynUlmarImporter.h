#pragma once

#include <QPointer>

#include "engine/model/KelmaFwd.h"
#include "store/criteria/MarketType.h"
#include "store/import/VynImport.h"

namespace salvent {

/// The importer that checks each record's security against the engine, fills in its market, and talks to the user.
/// A security's decimals apply to the prices that come after SECBOARD and SECCODE in the file.
class TVynUlmarImporter : public TVynTextImporter {
public:
  /// Without a market the securities aren't checked.
  TVynUlmarImporter(TVynTable* table, const TKelmaIface* market, IProgressIndicator* progress = nullptr)
      : TVynTextImporter(table, progress), fMarket(market) {}

  /// Reads UTF-8, and ends with a summary unless the mode is imSilent.
  TVynImportResult LoadFromFile(QObject* popupParent, const QString& fileName, const QString& prompt,
                                TVynMarketType marketType, TVynImportMode mode, TVynImportOptions options = {},
                                IVynTextImporter* loader = nullptr);

protected:
  void CheckColumns(TVynImportOptions options) override;
  void BeforeRecordRead(TVynRecord* row) override;
  void AfterColumnRead(TVynRecord* row, const TVynColumn* column) override;
  void AfterRecordRead(TVynRecord* row) override;
  TModalResult RecordLoadError(const QString& message) override;
  void FileLoadError(const QString& message) override;

private:
  void CheckSecurity(TVynRecord* row);

  const TKelmaIface* fMarket;
  const TVynColumn* fMarketColumn = nullptr;
  TVynMarketType fMarketType = mktAnything;
  bool fHasBoard = false;
  bool fHasCode = false;
  QPointer<QObject> fPopupParent;
};

}  // namespace salvent
