#pragma once

#include <functional>

#include <QString>

#include "platform/Xml.h"
#include "store/criteria/MarketType.h"
#include "store/criteria/VynParams.h"

// The form in which settings, layouts and saved filters keep criteria. A list or a filter lies in the child
// `nodeName` of the given element, or in that element itself when the name is empty.
namespace salvent {

class TVynFilter;

enum class TParamsLoading {
  plOnlyKnown,  ///< Keeps only the criteria that the list holds already.
  plAllListed,
};
using enum TParamsLoading;

/// Asked under plOnlyKnown about each unknown criterion, once it is read; returns whether to keep it after all.
using TParamEvent = std::function<bool(TVynParam& param)>;

void SaveParam(const TXmlNode& target, const TVynParam& param);
/// What the element doesn't mention of alias, relation, Enabled and Visible stays as it is.
void LoadParam(const TXmlNode& source, TVynParam& param);

/// Writes the storable criteria. An empty list leaves what was stored earlier.
void SaveParams(const TXmlNode& target, const QString& nodeName, const TVynParams& params);
/// Criteria that the element doesn't list stay as they are.
void LoadParams(const TXmlNode& source, const QString& nodeName, TVynParams& params,
                TParamsLoading option = plAllListed, const TParamEvent& onLoaded = nullptr);

/// A whole document, all of whose characters lie in code page 1251.
QString ParamsToStr(const TVynParams& params);
/// Reads such a document as LoadParams does.
void StrToParams(const QString& text, TVynParams& params);

/// `complete` stores whether the filter is active too. A filter without criteria leaves what was stored earlier.
void SaveFilter(const TXmlNode& target, const QString& nodeName, const TVynFilter& filter, bool complete);
/// Replaces the criteria. `activate` switches the filter on, whatever is stored.
void LoadFilter(const TXmlNode& source, const QString& nodeName, TVynFilter& filter, bool activate);

void SaveMarket(const TXmlNode& target, TVynMarketType market);
TVynMarketType LoadMarket(const TXmlNode& source, TVynMarketType fallback);

}  // namespace salvent
