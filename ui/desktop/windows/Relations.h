#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QPointer>
#include <QStringList>

#include "platform/Text.h"
#include "store/criteria/VynFilter.h"
#include "ui/controls/actions/ContextAction.h"
#include "ui/framework/mdi/MDIEvent.h"

// A master is a kind of window with its key columns. Its details are kinds of windows that follow its key values.
namespace salvent {

class TMasterPeer;

enum class TRelationKind {
  rkImplicit,  ///< The values become the link criteria of a table window.
  rkExplicit,  ///< The values replace those of the parameters that the window was opened with.
};
using enum TRelationKind;

enum class TUpdateOption { uoRemove, uoForce, uoRename };
using enum TUpdateOption;
using TUpdateOptions = FlagSet<TUpdateOption>;

/// Implemented by the windows that implicit relations can filter.
class ILinkTarget {
public:
  virtual ~ILinkTarget() = default;

  /// Criteria that the window applies on top of its own, whenever they change.
  virtual TVynParams& LinkParams() = 0;
};

/// A kind of window, and the names of the fields by which it is related.
class TPeer {
public:
  Q_DISABLE_COPY_MOVE(TPeer)

  /// Null once the action is gone.
  TVynContextAction* Action() const { return fAction; }
  const QStringList& Fields() const { return fFields; }

protected:
  TPeer(TVynContextAction* action, const QString& fields) : fAction(action), fFields(SplitCommaText(fields)) {}
  ~TPeer() = default;

  QPointer<TVynContextAction> fAction;
  QStringList fFields;
};

/// The windows of one kind that follow a master.
class TDetailPeer : public TPeer {
public:
  TDetailPeer(TMasterPeer& master, TVynContextAction* action, const QString& fields, TRelationKind kind,
              TVynParamOptions options, TVynRelation relation);

  TRelationKind Method() const { return fMethod; }
  /// Renames the criteria in the linked windows too.
  void SetFields(const QStringList& fields);
  /// The criteria that the linked table windows get while the master's filter is inactive.
  TVynParams& Fakers() { return fFakers; }

  void Append(IVynDisplay& display);
  void Remove(const IVynDisplay* display);
  /// Gives the filter's values to that window, or with null to all linked ones.
  void Update(TUpdateOptions options, const TVynFilter& filter, const IVynDisplay* display = nullptr);

private:
  struct TDetailLink {
    QPointer<QObject> window;
    IVynDisplay* target;
    /// The values last given to the window.
    TVynParams actual;
  };

  void UpdateCriteria(TDetailLink& link, TUpdateOptions options, const TVynParams& values, bool active);
  static void UpdateContext(TDetailLink& link, TUpdateOptions options, const TVynParams& values);

  TMasterPeer& fMaster;
  TRelationKind fMethod;
  TVynParamOptions fOptions;
  TVynRelation fRelation;
  TVynParams fFakers;
  std::vector<std::shared_ptr<TDetailLink>> fLinked;
  /// Postponed while the master's filter was locked.
  TUpdateOptions fPending;
};

/// A kind of window whose key values, the criteria of its filter, its details follow.
class TMasterPeer : public TPeer {
public:
  TMasterPeer(TVynContextAction* action, const QString& fields);

  /// Every change reaches the details.
  TVynFilter& Filter() { return fFilter; }

  /// Throws EStringListError for an action that is a detail already.
  TDetailPeer& Add(TVynContextAction* action, const QString& fields, TRelationKind kind,
                   TVynParamOptions options = poStorable, TVynRelation relation = prEQ);
  TDetailPeer* Find(const QString& code) const;
  /// In the order of their codes.
  std::vector<TDetailPeer*> Details() const;

  /// Without uoForce, only the details whose action is enabled.
  void Update(TUpdateOptions options);

private:
  TVynFilter fFilter;
  std::map<QString, std::unique_ptr<TDetailPeer>, TextLess> fItems;
};

/// Keeps the relations, and links each window to its masters while it is open. Attach it to the desktop manager.
class TRelationsManager : public IMDIObserver {
public:
  /// Returns the master that the action has already, if any. `fields` are separated by commas.
  TMasterPeer& RegisterMaster(TVynContextAction* action, const QString& fields);
  TDetailPeer& RegisterRelation(TVynContextAction* master, const QString& masterFields, TVynContextAction* detail,
                                const QString& detailFields, TRelationKind kind, TVynParamOptions options = poStorable);
  void ClearRelations() { fMasters.clear(); }

  /// The master that the context's action is, or null.
  TMasterPeer* FindMaster(const IVynContext& context) const;
  /// Keeps those of a detail window's parameters that a sibling detail on `table` has, under the sibling's names.
  void MapLinkedParams(const IVynContext& context, const TVynTable& table, TVynParams& params) const;

  void HandleEvent(const TMDIEvent& event) override;

private:
  std::map<QString, std::unique_ptr<TMasterPeer>, TextLess> fMasters;
};

}  // namespace salvent
