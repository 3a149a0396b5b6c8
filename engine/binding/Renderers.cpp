#include "engine/binding/Renderers.h"

#include <QRegularExpression>

#include "engine/model/KelmaIface.h"
#include "store/VynData.h"
#include "store/render/VynInterfaces.h"

namespace salvent {

namespace {

std::shared_ptr<IVynRender> CreateSecCodeRenderer(IVynRendererFactory& factory, const TKelmaMessage& message) {
  // The table, and with it the renderer, may outlive the interface.
  const auto getSecurities = [store = TVynPointer<TVynStore>(message.Iface().MainStore)](TVynTable*& securities) {
    securities = store->Tables().GetTable("SECURITIES");
  };
  const auto getBoard = [weakIface = message.Iface().Watch()](bool& singleBoard, Variant& board) {
    const auto iface = weakIface.lock();
    singleBoard = iface && iface->Options.Has(kmoSingleBoard);
    board = iface ? iface->SingleBoardId : QString();
  };
  return factory.CreateSecCodeRenderer(message.VynTable, ColumnOf(message.Output.SecBoard),
                                       ColumnOf(message.Output.SecCode), getSecurities, getBoard);
}

}  // namespace

std::pair<QString, QString> SplitCall(const QString& text) {
  const QString call = Trim(text);
  const qsizetype open = call.indexOf(u'(');
  if (open < 0 || call.indexOf(u')') != call.size() - 1) return {call, {}};
  return {Trim(call.left(open)), Trim(call.mid(open + 1).chopped(1))};
}

std::shared_ptr<IVynRender> GetRendererByName(TKelmaMessage& message, TVynColumn* column, const QString& spec) {
  IVynRendererFactory* factory = RendererFactory();
  if (!factory) return nullptr;
  const auto [name, argumentText] = SplitCall(spec);
  static const QRegularExpression separators("[,; ]");
  const QStringList arguments = argumentText.split(separators, Qt::SkipEmptyParts);
  const TVynColumnList& columns = message.VynTable->Columns();

  if (SameText(name, "Balance")) {
    message.Iface().NotAdminRenderers.emplace_back(column);
    return factory->CreateBalanceRenderer(message.VynTable, columns.GetName(arguments.value(0, "QUANTITY")),
                                          SameText(arguments.value(1), "True"));
  }
  if (SameText(name, "PriceUpDown") && !arguments.isEmpty()) {
    return factory->CreatePriceUpDownRenderer(columns.GetName(arguments.first()));
  }
  if (SameText(spec, "SecCode")) return CreateSecCodeRenderer(*factory, message);
  if (auto renderer = FindVynInterface(spec).Renderer) return renderer;
  throw EQELError(Format("VynRenderer '%s' not found", spec), "GetRendererByName");
}

}  // namespace salvent
