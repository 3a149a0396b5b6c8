#include "store/criteria/ParamsXml.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/xml/XmlUtils.h"
#include "store/criteria/VynFilter.h"

namespace salvent {
namespace {

/// The relations by their stored codes, which don't follow the enumeration.
constexpr std::array StoredRelations{prEQ, prNE, prGT, prGE, prLT, prLE, prCS, prEN, prNN, prEE, prBW, prNS};

constexpr std::pair<TVynParamOption, const char*> StoredOptions[] = {
    {poNoLookup, "NoLookup"}, {poFirmId, "FirmId"}, {poPartial, "Partial"}, {poAuxiliary, "Auxiliary"}};

QString RelationCode(TVynRelation relation) {
  return QString::number(std::ranges::find(StoredRelations, relation) - StoredRelations.begin());
}

TVynRelation RelationOfCode(const QString& text) {
  const int code = Variant(text).ToInt();
  return code >= 0 && code < std::ssize(StoredRelations) ? StoredRelations[code] : prNN;
}

void SaveValues(const TXmlNode& target, const TVynParam& param) {
  if (param.Items().empty()) {
    SaveValue(target, param.Value());
    if (param.Relation() == prBW) SaveValue(target.EnsureChild("Addon"), param.Addon());
    return;
  }
  const TXmlNode items = target.AppendElement("Items");
  for (const TVynValue& entry : param.Items()) {
    const TXmlNode item = items.AppendElement("Item");
    SaveValue(item, entry.Value);
    if (!entry.Visible) item.SetBoolAttr("visible", false);
  }
}

void LoadValues(const TXmlNode& source, TVynParam& param) {
  if (const TXmlNode items = source.Child("Items")) {
    for (const TXmlNode& item : items.Children("Item"))
      param.AddItem(LoadValue(item), item.GetBoolAttr("visible", true));
    return;
  }
  const TXmlNode value = source.Child("Value");
  param.SetValue(LoadValue(value ? value : source));
  if (param.Relation() == prBW) param.SetAddon(LoadValue(source.Child("Addon")));
}

TXmlNode Container(const TXmlNode& node, const QString& name) {
  return name.isEmpty() ? node : node.Child(name);
}

/// A caller's own element keeps its attributes.
TXmlNode EmptiedContainer(const TXmlNode& node, const QString& name) {
  const TXmlNode container = name.isEmpty() ? node : node.EnsureChild(name);
  container.RemoveAllChildren();
  if (!name.isEmpty()) container.RemoveAllAttrs();
  return container;
}

}  // namespace

void SaveParam(const TXmlNode& target, const TVynParam& param) {
  target.SetAttr("Name", param.Name());
  if (param.Alias() != param.Name()) target.AppendElement("Alias").SetText(param.Alias());
  if (param.Relation() != prEQ) target.AppendElement("Relate").SetText(RelationCode(param.Relation()));
  SaveValues(target, param);
  if (!param.Enabled()) target.SetBoolAttr("Enabled", false);
  if (!param.Visible()) target.SetBoolAttr("Visible", false);
  for (const auto& [option, attribute] : StoredOptions) {
    if (param.Options().Has(option)) target.SetBoolAttr(attribute, true);
  }
}

void LoadParam(const TXmlNode& source, TVynParam& param) {
  param.Batch([&] {
    param.Clear();
    param.SetName(source.GetAttr("Name"));
    if (const TXmlNode alias = source.Child("Alias")) param.SetAlias(alias.Text());
    if (const TXmlNode relation = source.Child("Relate")) param.SetRelation(RelationOfCode(relation.Text()));
    LoadValues(source, param);
    param.SetEnabled(source.GetBoolAttr("Enabled", param.Enabled()));
    param.SetVisible(source.GetBoolAttr("Visible", param.Visible()));
    for (const auto& [option, attribute] : StoredOptions) param.SetOption(option, source.GetBoolAttr(attribute));
  });
}

void SaveParams(const TXmlNode& target, const QString& nodeName, const TVynParams& params) {
  if (!target || params.IsEmpty()) return;
  const TXmlNode container = EmptiedContainer(target, nodeName);
  if (!params.Enabled()) container.SetBoolAttr("Enabled", false);
  for (const TVynParam& param : params) {
    if (param.Options().Has(poStorable)) SaveParam(container.AppendElement("Param"), param);
  }
}

void LoadParams(const TXmlNode& source, const QString& nodeName, TVynParams& params, TParamsLoading option,
                const TParamEvent& onLoaded) {
  if (!source) return;
  params.Batch([&] {
    for (const TXmlNode& element : Container(source, nodeName).Children("Param")) {
      const QString name = element.GetAttr("Name");
      if (name.isEmpty()) continue;
      const bool known = option == plAllListed || params.Find(name);
      TVynParam& param = params.Need(name);
      if (param.Options().Has(poStorable)) LoadParam(element, param);
      if (!known && !(onLoaded && onLoaded(param))) params.Delete(param.Name());
    }
  });
}

QString ParamsToStr(const TVynParams& params) {
  const TXmlNode root = TXmlNode::Create("Params");
  SaveParams(root, {}, params);
  return FromAnsi(XmlToBytes(root, TCodePage::Windows1251));
}

void StrToParams(const QString& text, TVynParams& params) {
  if (const TXmlNode root = ParseXml(text); root.Name() == "Params") LoadParams(root, {}, params);
}

void SaveFilter(const TXmlNode& target, const QString& nodeName, const TVynFilter& filter, bool complete) {
  if (!target || filter.Params().IsEmpty()) return;
  const TXmlNode container = EmptiedContainer(target, nodeName);
  if (complete) container.SetBoolAttr("Active", filter.Active());
  SaveParams(container, {}, filter.Params());
}

void LoadFilter(const TXmlNode& source, const QString& nodeName, TVynFilter& filter, bool activate) {
  const TXmlNode container = Container(source, nodeName);
  if (!container) return;
  filter.Batch([&] {
    filter.Params().Clear();
    LoadParams(container, {}, filter.Params());
    filter.SetActive(activate || container.GetBoolAttr("Active", true));
  });
}

void SaveMarket(const TXmlNode& target, TVynMarketType market) {
  target.SetAttr("Market", MarketTypeName(market));
}

TVynMarketType LoadMarket(const TXmlNode& source, TVynMarketType fallback) {
  return MarketTypeFromName(source.GetAttr("Market"), fallback);
}

}  // namespace salvent
