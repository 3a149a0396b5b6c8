#include "ui/controls/render/StatusRenderers.h"

#include "store/VynData.h"
#include "ui/controls/render/RenderHost.h"
#include "ui/controls/styles/KelmaColors.h"

namespace salvent {
namespace {

int MarkImage(QChar mark) {
  return mark >= u'A' && mark <= u'I' ? riMarkRed + (mark.unicode() - u'A') : -1;
}

}  // namespace

int TCharMapImageRenderer::GetImageIndex(const TVynColumn* keyColumn, const TVynRecord* row) const {
  const qsizetype index = fCharacters.indexOf(row->AsChar(keyColumn));
  return index < 0 ? -1 : fOffset + static_cast<int>(index);
}

int TOrderStatusRenderer::GetImageIndex(const TVynColumn* keyColumn, const TVynRecord* row) const {
  static constexpr std::pair<QStringView, TRenderImage> Images[] = {
      {u"O", riActive},   {u"M", riMatched},      {u"ABCDFLRW", riWithdrawn},
      {u"ET", riWaiting}, {u"QX", riLightYellow}, {u"S", riLightRed},
  };
  const QChar status = row->AsChar(keyColumn);
  for (const auto& [statuses, image] : Images) {
    if (statuses.contains(status)) return image;
  }
  return -1;
}

bool TCheckMarkRenderer::Render(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) {
  DrawImage(canvas, rect, MarkImage(row->AsChar(KeyColumn(column, row))));
  return true;
}

bool TUrgencyRenderer::Render(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) {
  if (row->AsChar(KeyColumn(column, row)) == u'U') DrawImage(canvas, rect, riUrgent);
  return true;
}

bool TEntryStatusRenderer::Format(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect&) {
  const TVynColumn* key = FindKeyColumn(column, row);
  if (!key || row->GetIsNullC(key)) return true;
  if (const QChar status = row->AsChar(key); status == u'N') {
    canvas.Fill = 0xFFFF2B05;
    canvas.Stroke = 0xFFFFFFFF;
  } else if (status == u'Y') {
    canvas.Fill = 0xFF00FB9E;
    canvas.Stroke = 0xFF000000;
  }
  return false;
}

QString TEntryStatusRenderer::GetHint(const TVynColumn* column, const TVynRecord* row) {
  const TVynRecord* status = column->SourceField() ? row->GetAsRowC(column) : row;
  return status ? status->AsString(status->Table()->Columns().Find("DESCRIPTION")) : QString();
}

bool TBuySellRenderer::Format(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect&) {
  const TVynColumn* key = FindKeyColumn(column, row);
  const TKelmaColors* colors = key && RenderHost() ? RenderHost()->GetEntryColors(GetDirection(key, row)) : nullptr;
  ApplyColors(canvas, colors);
  return colors == nullptr;
}

QChar TBuySellRenderer::GetDirection(const TVynColumn* keyColumn, const TVynRecord* row) const {
  return row->AsChar(keyColumn);
}

TSecCodeRenderer::TSecCodeRenderer(TVynTable* table, TVynColumn* board, TVynColumn* code, TVynTable* securities)
    : fTable(table), fSecurities(securities), fSecBoard(board), fSecCode(code) {}

bool TSecCodeRenderer::Render(TCellCanvas& canvas, const TVynColumn*, const TVynRecord* row, QRect& rect) {
  const TVynRecord* security = FindSecurity(*row);
  const int image = security ? MarkImage(security->AsChar("SYS_CHECKMARK", QChar())) : -1;
  if (image >= 0) DrawImage(canvas, rect, image, true);
  return false;
}

TSecCodeRenderer::TRendererMode TSecCodeRenderer::ChooseMode() {
  using enum TRendererMode;
  if (TVynTable* securities = fSecurities; !securities && OnGetSecurities) {
    OnGetSecurities(securities);
    fSecurities = securities;
  }
  if (!fSecurities) return rmDisabled;
  bool singleBoard = false;
  if (OnGetBoardMarketType) OnGetBoardMarketType(singleBoard, fBoard);
  return singleBoard ? rmEnabledWithSingleBoard : fSecBoard ? rmEnabled : rmDisabled;
}

const TVynRecord* TSecCodeRenderer::FindSecurity(const TVynRecord& row) {
  using enum TRendererMode;
  if (row.Table() != fTable || !fSecCode) fMode = rmDisabled;
  if (fMode == rmUninitialized) {
    // Stays off if the choice throws, so that the error doesn't come again with every cell.
    fMode = rmDisabled;
    fMode = ChooseMode();
  }
  if (fMode == rmDisabled || !fSecurities) return nullptr;
  return fSecurities->Records().Find({fMode == rmEnabled ? row.GetDataC(fSecBoard) : fBoard, row.GetDataC(fSecCode)});
}

}  // namespace salvent
