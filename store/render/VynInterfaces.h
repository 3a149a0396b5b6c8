#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "platform/Variant.h"
#include "store/VynFwd.h"

// The cell renderers and formatters by name. The grids supply them; the engine layer gives them to its columns.
namespace salvent {

class IVynFormat;

/// What is registered under one name.
struct TVynInterface {
  std::shared_ptr<IVynRender> Renderer = {};
  std::shared_ptr<IVynFormat> Formatter = {};
};

/// Replaces whatever had the name, which ignores letter case.
void RegisterVynInterface(const QString& name, TVynInterface item);
/// Empty for an unknown name.
TVynInterface FindVynInterface(const QString& name);

using TGetSecuritiesEvent = std::function<void(TVynTable*& securities)>;
using TGetBoardMarketTypeEvent = std::function<void(bool& singleBoard, Variant& board)>;

/// Makes the renderers that are bound to the columns of one table.
class IVynRendererFactory {
public:
  virtual ~IVynRendererFactory() = default;

  virtual std::shared_ptr<IVynRender> CreateBalanceRenderer(TVynTable* table, TVynColumn* total, bool noHint) = 0;
  virtual std::shared_ptr<IVynRender> CreatePriceUpDownRenderer(TVynColumn* delta) = 0;
  /// Either column may be null.
  virtual std::shared_ptr<IVynRender> CreateSecCodeRenderer(TVynTable* table, TVynColumn* board, TVynColumn* code,
                                                            TGetSecuritiesEvent onGetSecurities,
                                                            TGetBoardMarketTypeEvent onGetBoardMarketType) = 0;
};

/// Null in a program without grids, whose columns then get no renderers at all.
IVynRendererFactory* RendererFactory();
/// Installs `factory` (not owned; null for none) and returns the one before.
IVynRendererFactory* InstallRendererFactory(IVynRendererFactory* factory);

}  // namespace salvent
