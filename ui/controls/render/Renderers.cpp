#include "ui/controls/render/Renderers.h"

#include "ui/controls/render/NumberRenderers.h"
#include "ui/controls/render/StatusRenderers.h"

namespace salvent {
namespace {

class TRendererFactory final : public IVynRendererFactory {
public:
  std::shared_ptr<IVynRender> CreateBalanceRenderer(TVynTable* table, TVynColumn* total, bool noHint) override {
    return std::make_shared<TBalanceRenderer>(table, total, noHint);
  }

  std::shared_ptr<IVynRender> CreatePriceUpDownRenderer(TVynColumn* delta) override {
    return std::make_shared<TPriceUpDownRenderer>(delta);
  }

  std::shared_ptr<IVynRender> CreateSecCodeRenderer(TVynTable* table, TVynColumn* board, TVynColumn* code,
                                                    TGetSecuritiesEvent onGetSecurities,
                                                    TGetBoardMarketTypeEvent onGetBoardMarketType) override {
    const auto renderer = std::make_shared<TSecCodeRenderer>(table, board, code);
    renderer->OnGetSecurities = std::move(onGetSecurities);
    renderer->OnGetBoardMarketType = std::move(onGetBoardMarketType);
    return renderer;
  }
};

template <class Renderer, class... Args>
void Register(const QString& name, Args... arguments) {
  RegisterVynInterface(name, {.Renderer = std::make_shared<Renderer>(arguments...)});
}

}  // namespace

void RegisterRenderers() {
  Register<TPlusMinusRenderer>("PlusMinus");
  Register<TCheckMarkRenderer>("CheckMark");
  Register<TEntryStatusRenderer>("EntryStatus");
  Register<TCharMapImageRenderer>("RtdeStatus", "ACF", riLightGreen);
  Register<TBuySellRenderer>("BuySell");
  Register<TBuySellRenderer>("SecTransferBuySell");
  Register<TOrderStatusRenderer>("OrderStatus");
  Register<TUrgencyRenderer>("Urgency");
  Register<TBaseRenderer>("AlertMark");
  Register<TQuantityRenderer>("Quantity");

  static TRendererFactory factory;
  InstallRendererFactory(&factory);
}

}  // namespace salvent
