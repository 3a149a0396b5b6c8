#include "ui/tables/display/BaseDisplay.h"

#include <QApplication>
#include <QClipboard>

#include "engine/model/KelmaIface.h"
#include "platform/Format.h"
#include "store/VynData.h"
#include "store/criteria/ParamsXml.h"
#include "store/criteria/RecordParams.h"
#include "ui/desktop/shell/ShellServices.h"

namespace salvent {

TfrBaseDisplay::TfrBaseDisplay(QWidget* owner) : TfrBaseChild(owner) {}

void TfrBaseDisplay::SetContext(const PVynContext& context) {
  fContext = context;
  UpdateCaption(true);
}

void TfrBaseDisplay::CopyToClipboard(bool /*whole*/) {
  QApplication::clipboard()->setPixmap(grab());
}

void TfrBaseDisplay::CopyParams(TVynParams& params) {
  if (fContext) params = fContext->GetParams();
}

void TfrBaseDisplay::FillParams(TVynParams& params) {
  if (fContext) MergeParams(params, fContext->GetParams());
}

std::int64_t TfrBaseDisplay::GetMethods() const {
  const TKelmaIface* market = HasShellServices() ? ShellServices().TradingInterface() : nullptr;
  return market && fContext ? market->GetBoardOrderMethods(&fContext->GetParams()) : 0;
}

void TfrBaseDisplay::RequestUpdate() {
  TfrBaseChild::RequestUpdate();
  if (fContext && fContext->GetParams().VisibleCount() > 0) UpdateCaption(true);
}

void TfrBaseDisplay::UpdateCaption(bool full) {
  const QString caption = FormatCaption(full);
  const QString count = RecordCountText();
  const QString fitted = FittedCaption();
  SetCaption(caption + count, caption, fitted == caption ? QString() : fitted + count);
}

QString TfrBaseDisplay::FormatCaption(bool full) {
  if (!fContext) return fCaption;
  if (full || fCaption.isEmpty()) {
    const QString params = DisplayParams(CaptionTable(), fContext->GetParams(), psBefore);
    fCaption = fContext->GetCaption() + params;
  }
  return fCaption;
}

QString TfrBaseDisplay::DisplayParams(const TVynTable* table, const TVynParams& params, TParamsSeparator separator) {
  QStringList texts;
  for (const TVynParam& param : params) {
    if (!param.Visible() || !param.Enabled() || param.Empty()) continue;
    const TVynColumn* column = table ? table->Columns().Find(param.Name()) : nullptr;
    QString text = column ? column->FormatValue(param.Value()) : VarToStr(param.Value());
    if (!text.isEmpty()) texts.append(text);
  }
  if (texts.isEmpty()) return {};
  const QString text = texts.join(u", ");
  switch (separator) {
    case psAfter: return text + QStringLiteral(": ");
    case psBefore: return QStringLiteral(": ") + text;
    case psNone: return text;
  }
  return text;
}

void TfrBaseDisplay::ParamLoaded(TVynParam& /*param*/, bool& /*accept*/) {}

void TfrBaseDisplay::DoSaveLayout(const TXmlNode& node, TLayoutMode mode) {
  TfrBaseChild::DoSaveLayout(node, mode);
  if (mode == lmComplete && fContext) SaveParams(node, "Params", fContext->GetParams());
}

void TfrBaseDisplay::DoLoadLayout(const TXmlNode& node, TLayoutMode mode) {
  TfrBaseChild::DoLoadLayout(node, mode);
  if (mode != lmComplete || !fContext || !node.Child("Params")) return;
  LoadParams(node, "Params", fContext->GetParams(), plOnlyKnown, [this](TVynParam& param) {
    bool accept = false;
    ParamLoaded(param, accept);
    return accept;
  });
  UpdateCaption(true);
}

}  // namespace salvent
