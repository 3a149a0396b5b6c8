#include "ui/controls/render/Formatters.h"

#include "foundation/utils/MoneyFormat.h"
#include "platform/Exceptions.h"
#include "platform/Fixed.h"
#include "store/criteria/ParamsXml.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"

namespace salvent {

QString FormatPrice(double value, const TVynRecord* row) {
  return FormatDouble(value, row->Decimals());
}

QString TBaseFormatter::Format(const TVynColumn* column, const TVynRecord* row, const Variant& value) {
  return column->FormatValue(value, row);
}

QString TAssetPriceFormatter::Format(const TVynColumn* column, const TVynRecord* row, const Variant& value) {
  const TVynColumn* decimals = fAssets ? fAssets->Columns().Find("DECIMALS") : nullptr;
  const TVynRecord* asset = row && fAsset && decimals ? fAssets->Records().Find({row->GetDataC(fAsset)}) : nullptr;
  if (!asset || asset->GetIsNullC(decimals) || value.IsNull()) return TBaseFormatter::Format(column, row, value);
  const TFixed price = value.ToFixed();
  return FixedToStr(price, FormatSettings(), true,
                    std::max(asset->AsInteger(decimals), int(FixedCompact(price).Scale)));
}

QString TTranslogFormatter::Format(const TVynColumn*, const TVynRecord* row, const Variant& value) {
  const QString xml = VarToStr(value);
  TVynParams params;
  try {
    if (!xml.isEmpty()) StrToParams(xml, params);
  } catch (const EXmlError&) {
    // This runs while a cell is painted, where an error would come again and again.
    return RemoveUnreadableChars(xml);
  }
  return RemoveUnreadableChars(fDescribe(row->AsString(fTransColumn.get()), params));
}

QString TMultilineFormatter::Format(const TVynColumn*, const TVynRecord*, const Variant& value) {
  return RemoveUnreadableChars(VarToStr(value));
}

QString TMultilineFormatter::GetHint(const TVynColumn* column, const TVynRecord* row) {
  return row->AsString(column);
}

QString TBCMessageTextFormatter::GetHint(const TVynColumn* column, const TVynRecord* row) {
  const std::optional<QString> whole = fWholeText ? fWholeText(row) : std::nullopt;
  return whole ? *whole : TMultilineFormatter::GetHint(column, row);
}

}  // namespace salvent
