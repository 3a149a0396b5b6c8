#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QStringList>

#include "ui/controls/actions/ContextAction.h"

namespace salvent {

enum class TActivatorOption {
  aoCurrentRecord,
  aoSingleRecord,  ///< No row but the focused one is marked.
  aoMultiRecords,  ///< The focused row is among the marked ones, if there are any.
};
using enum TActivatorOption;
using TActivatorOptions = FlagSet<TActivatorOption>;

/// Has the last word: gets the decision so far and answers the final one.
using TActivateEvent = std::function<bool(TVynContextAction& action, bool enable)>;

struct TEnablerInfo {
  /// The codes of the actions whose windows qualify. Without any, only `onCheck` can refuse.
  QStringList sources;
  TActivatorOptions options;
  /// Unless 0, the window must offer one of these order methods.
  std::int64_t methods = 0;
  /// What the affected records must meet; tested only together with one of the options.
  std::vector<TParamInfo> filters;
  TActivateEvent onCheck;
};

/// One rule of an enabler.
class TVynEnablerItem {
public:
  explicit TVynEnablerItem(const TEnablerInfo& info);
  ~TVynEnablerItem();
  Q_DISABLE_COPY_MOVE(TVynEnablerItem)

  /// Whether the rule enables the action while `display`, which may be null, is the active window.
  bool Active(TVynContextAction& action, const IVynDisplay* display);

  QStringList Sources;
  TActivatorOptions Options;
  std::int64_t Methods;
  TVynParams Filters;
  TActivateEvent OnCheck;

private:
  struct TMatcher;

  bool Qualifies(const IVynDisplay* display);
  bool RecordsMatch(const IVynBrowser& browser);
  TMatcher& NeedMatcher(TVynTable& table);

  /// The filters, compiled once for each table.
  std::vector<std::unique_ptr<TMatcher>> fMatchers;
};

/// Rules that say in which windows, and for which records, the actions that name it as their activator are enabled.
class TVynActionEnabler : public QObject {
  Q_OBJECT

public:
  TVynActionEnabler(QObject* owner, const std::vector<TEnablerInfo>& items);

  int Count() const { return static_cast<int>(fItems.size()); }
  TVynEnablerItem& Item(int index) const { return *fItems.at(index); }
  TVynEnablerItem& Add(const TEnablerInfo& item);

  /// Enables or disables the action. Returns the index of the first active item, or -1.
  int HandleAction(TVynContextAction& action);

  TActivateEvent OnCheck;

private:
  std::vector<std::unique_ptr<TVynEnablerItem>> fItems;
};

}  // namespace salvent
