#include "store/criteria/ParamsXml.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/xml/XmlUtils.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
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

/// A code that is no number, as a damaged file holds, is as unknown as one beyond the table: neither costs the rest of
/// the list.
TVynRelation RelationOfCode(const QString& text) {
  int code = -1;
  try {
    code = Variant(text).ToInt();
  } catch (const EVariantError&) {
  }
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

/// The document that SaveParams and XmlToBytes give in code page 1251, written straight from the criteria, as the
/// transaction log keeps one for every transaction sent and building the tree for it cost more than the rest of the
/// row. Elements and attributes come in the order that SaveParam gives them.
class TParamsDocument {
public:
  explicit TParamsDocument(const TVynParams& params) {
    fText.reserve(80 + 64 * params.Count());
    fText += u"<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n";
    Open(u"Params", 0);
    if (!params.IsEmpty() && !params.Enabled()) Attribute(QLatin1StringView("Enabled"), u"0");
    bool any = false;
    for (const TVynParam& param : params) {
      if (!param.Options().Has(poStorable)) continue;
      if (!std::exchange(any, true)) EndStartTag(true);
      WriteParam(param);
    }
    Close(u"Params", 0, any);
  }

  const QString& Text() const { return fText; }

private:
  void WriteParam(const TVynParam& param) {
    Open(u"Param", 1);
    Attribute(QLatin1StringView("Name"), param.Name());
    const bool items = !param.Items().empty();
    if (!items) ValueAttribute(param.Value());
    if (!param.Enabled()) Attribute(QLatin1StringView("Enabled"), u"0");
    if (!param.Visible()) Attribute(QLatin1StringView("Visible"), u"0");
    for (const auto& [option, attribute] : StoredOptions) {
      if (param.Options().Has(option)) Attribute(QLatin1StringView(attribute), u"1");
    }
    const bool alias = param.Alias() != param.Name();
    const bool relation = param.Relation() != prEQ;
    const bool addon = !items && param.Relation() == prBW;
    const bool children = alias || relation || addon || items;
    if (children) EndStartTag(true);
    if (alias) TextElement(u"Alias", param.Alias(), 2);
    if (relation) TextElement(u"Relate", RelationCode(param.Relation()), 2);
    if (addon) {
      Open(u"Addon", 2);
      ValueAttribute(param.Addon());
      Close(u"Addon", 2, false);
    }
    if (items) {
      Open(u"Items", 2);
      EndStartTag(true);
      for (const TVynValue& entry : param.Items()) {
        Open(u"Item", 3);
        ValueAttribute(entry.Value);
        if (!entry.Visible) Attribute(QLatin1StringView("visible"), u"0");
        Close(u"Item", 3, false);
      }
      Close(u"Items", 2, true);
    }
    Close(u"Param", 1, children);
  }

  /// As SaveValue writes it.
  void ValueAttribute(const Variant& value) {
    if (value.IsEmpty()) return;
    if (value.IsNull()) {
      Attribute(QLatin1StringView("null"), u"1");
    } else if (value.IsString()) {
      Attribute(QLatin1StringView("text"), value.ToString());
    } else {
      Attribute(QLatin1StringView("value"), VarToText(value));
    }
  }

  void Indent(int depth) { fText.append(QStringView(u"      ").first(2 * depth)); }

  void Open(QStringView name, int depth) {
    Indent(depth);
    fText += u'<';
    fText += name;
  }

  void EndStartTag(bool children) { fText += children ? u">\n" : u">"; }

  void Attribute(QLatin1StringView name, QStringView value) {
    fText += u' ';
    fText += name;
    fText += QLatin1StringView("=\"");
    Escaped(value, true);
    fText += u'"';
  }

  void TextElement(QStringView name, QStringView text, int depth) {
    Open(name, depth);
    // A text cut to nothing at a null character still leaves the element open and closed apart.
    if (text.isEmpty()) return Close(name, depth, false);
    EndStartTag(false);
    Escaped(text, false);
    fText += u"</";
    fText += name;
    fText += u">\n";
  }

  /// An element without children or text is closed in its start tag.
  void Close(QStringView name, int depth, bool children) {
    if (!children) {
      fText += u" />\n";
      return;
    }
    Indent(depth);
    fText += u"</";
    fText += name;
    fText += u">\n";
  }

  /// The tree's texts pass as C strings, and end at a null character.
  static QStringView Cut(QStringView text) {
    const qsizetype end = text.indexOf(QChar::Null);
    return end < 0 ? text : text.first(end);
  }

  /// Marks up what XML reserves, and spells out by reference the characters that the code page lacks.
  void Escaped(QStringView text, bool attribute) {
    text = Cut(text);
    qsizetype plain = 0;  // The start of the characters that go as they are.
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar character = text[i];
      const char16_t code = character.unicode();
      const bool marked = code == u'&' || code == u'<' || code < 0x20 || code == (attribute ? u'"' : u'>');
      if (!marked && (code < 0x80 || UnicodeToAnsi(character) != '\0')) continue;
      // Tabs and line feeds stand as they are in a text, and only carriage returns are spelled out there.
      if (!attribute && (code == u'\t' || code == u'\n')) continue;
      fText.append(text.sliced(plain, i - plain));
      plain = i + 1;
      switch (code) {
        case u'&': fText += QLatin1StringView("&amp;"); continue;
        case u'<': fText += QLatin1StringView("&lt;"); continue;
        case u'>': fText += QLatin1StringView("&gt;"); continue;
        case u'"': fText += QLatin1StringView("&quot;"); continue;
        default: break;
      }
      if (code < 0x20) {
        // Always two digits.
        const char reference[] = {'&', '#', char('0' + code / 10), char('0' + code % 10), ';'};
        fText += QLatin1StringView(reference, sizeof reference);
      } else if (character.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        Reference(QChar::surrogateToUcs4(character, text[i + 1]));
        plain = ++i + 1;
      } else if (character.isSurrogate()) {
        // Half of a pair is no character, and reads as a question mark.
        fText += u'?';
      } else {
        Reference(code);
      }
    }
    fText.append(text.sliced(plain));
  }

  void Reference(char32_t code) {
    fText += QLatin1StringView("&#");
    fText += QString::number(code);
    fText += u';';
  }

  QString fText;
};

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
  return TParamsDocument(params).Text();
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
