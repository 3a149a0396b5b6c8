#include "ui/desktop/windows/Relations.h"

#include <algorithm>

#include "store/tables/VynTable.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/desktop/manager/MDIManager.h"

namespace salvent {
namespace {

void AddCriteria(TVynParams& target, const TVynParams& criteria) {
  for (const TVynParam& criterion : criteria) target.Need(criterion.Name()).Assign(criterion);
}

void DeleteCriteria(TVynParams& target, const TVynParams& criteria) {
  for (const TVynParam& criterion : criteria) target.Delete(criterion.Name());
}

const TDetailPeer* FindSibling(const TMasterPeer& master, const TDetailPeer& detail, const TVynTable& table) {
  for (const TDetailPeer* other : master.Details()) {
    const auto* browse = qobject_cast<const TVynBrowseAction*>(other->Action());
    if (other != &detail && browse && AnsiSameText(browse->Table, table.Name())) return other;
  }
  return nullptr;
}

}  // namespace

TDetailPeer::TDetailPeer(TMasterPeer& master, TVynContextAction* action, const QString& fields, TRelationKind kind,
                         TVynParamOptions options, TVynRelation relation)
    : TPeer(action, fields), fMaster(master), fMethod(kind), fOptions(options), fRelation(relation) {
  fFakers.AppendHandler(this, [this](TVynParam*) { Update(uoForce, fMaster.Filter()); });
}

void TDetailPeer::SetFields(const QStringList& fields) {
  fFields = fields;
  if (fMaster.Filter().Locked()) {
    fPending += uoRename;
  } else {
    Update({uoForce, uoRename}, fMaster.Filter());
  }
}

void TDetailPeer::Append(IVynDisplay& display) {
  const auto link = std::make_shared<TDetailLink>(TDetailLink{dynamic_cast<QObject*>(&display), &display, {}});
  if (fMethod == rkExplicit) {
    for (const QString& field : fFields) {
      if (const TVynParam* own = display.GetContext()->GetParams().Find(field)) link->actual.Add().Assign(*own);
    }
  }
  fLinked.push_back(link);
}

void TDetailPeer::Remove(const IVynDisplay* display) {
  std::erase_if(fLinked, [display](const auto& link) { return !link->window || link->target == display; });
}

void TDetailPeer::Update(TUpdateOptions options, const TVynFilter& filter, const IVynDisplay* display) {
  if (fLinked.empty()) return;
  options += std::exchange(fPending, {});

  TVynParams values = filter.Params();
  for (int index = 0; index < std::min<qsizetype>(fFields.size(), values.Count()); ++index) {
    values[index].SetName(fFields[index]);
    values[index].SetOptions(fOptions);
    values[index].SetRelation(fRelation);
  }
  // A copy, since a window that reloads may close.
  for (const auto& link : std::vector(fLinked)) {
    if (!link->window || (display && link->target != display)) continue;
    if (fMethod == rkImplicit) {
      UpdateCriteria(*link, options, values, filter.Active());
    } else {
      UpdateContext(*link, options, values);
    }
    link->actual = options.Has(uoRemove) ? TVynParams() : values;
  }
}

void TDetailPeer::UpdateCriteria(TDetailLink& link, TUpdateOptions options, const TVynParams& values, bool active) {
  auto* window = dynamic_cast<ILinkTarget*>(link.target);
  if (!window) return;
  TVynParams& criteria = window->LinkParams();
  criteria.Batch([&] {
    if (options.HasAny({uoRename, uoRemove})) DeleteCriteria(criteria, link.actual);
    if (options.Has(uoRemove) || (!active && fFakers.Enabled())) {
      if (fFakers.Enabled()) AddCriteria(criteria, fFakers);
    } else {
      DeleteCriteria(criteria, fFakers);
      if (active) AddCriteria(criteria, values);
    }
  });
}

void TDetailPeer::UpdateContext(TDetailLink& link, TUpdateOptions options, const TVynParams& values) {
  const PVynContext context = link.target->GetContext();
  if (!context || (options.Has(uoRemove) && !options.Has(uoRename))) return;
  TVynParams& params = context->GetParams();
  params.Batch([&] {
    if (options.Has(uoRename)) {
      // Found before any is renamed, as a new name may be another's old one.
      std::vector<TVynParam*> renamed;
      for (const TVynParam& actual : link.actual) renamed.push_back(params.Find(actual.Name()));
      for (int index = 0; index < std::min<qsizetype>(std::ssize(renamed), values.Count()); ++index) {
        if (!renamed[index]) continue;
        renamed[index]->SetName(values[index].Name());
        renamed[index]->SetOptions(values[index].Options());
      }
    }
    if (options.Has(uoRemove)) return;
    for (TVynParam& param : params) {
      const TVynParam* value = values.Find(param.Name());
      if (!value) continue;
      const auto [ownOptions, alias] = std::pair(param.Options(), param.Alias());
      param.Assign(*value);
      param.SetOptions(ownOptions);
      param.SetAlias(alias);
    }
  });
}

TMasterPeer::TMasterPeer(TVynContextAction* action, const QString& fields) : TPeer(action, fields) {
  fFilter.OnChange = [this] {
    Update(fFilter.Active() && fFilter.Filled() ? TUpdateOptions(uoForce) : TUpdateOptions{uoRemove, uoForce});
  };
}

TDetailPeer& TMasterPeer::Add(TVynContextAction* action, const QString& fields, TRelationKind kind,
                              TVynParamOptions options, TVynRelation relation) {
  std::unique_ptr<TDetailPeer>& detail = fItems[action->Code()];
  if (detail) throw EStringListError("String list does not allow duplicates");
  detail = std::make_unique<TDetailPeer>(*this, action, fields, kind, options, relation);
  return *detail;
}

TDetailPeer* TMasterPeer::Find(const QString& code) const {
  const auto found = fItems.find(code);
  return found == fItems.end() ? nullptr : found->second.get();
}

std::vector<TDetailPeer*> TMasterPeer::Details() const {
  std::vector<TDetailPeer*> details;
  for (const auto& [code, detail] : fItems) details.push_back(detail.get());
  return details;
}

void TMasterPeer::Update(TUpdateOptions options) {
  const auto enabled = [](TVynContextAction* action) {
    if (action) action->Update();
    return action && action->isEnabled();
  };
  for (TDetailPeer* detail : Details()) {
    if (options.Has(uoForce) || enabled(detail->Action())) detail->Update(options, fFilter);
  }
}

TMasterPeer& TRelationsManager::RegisterMaster(TVynContextAction* action, const QString& fields) {
  std::unique_ptr<TMasterPeer>& master = fMasters[action->Code()];
  if (!master) master = std::make_unique<TMasterPeer>(action, fields);
  return *master;
}

TDetailPeer& TRelationsManager::RegisterRelation(TVynContextAction* master, const QString& masterFields,
                                                 TVynContextAction* detail, const QString& detailFields,
                                                 TRelationKind kind, TVynParamOptions options) {
  return RegisterMaster(master, masterFields).Add(detail, detailFields, kind, options);
}

TMasterPeer* TRelationsManager::FindMaster(const IVynContext& context) const {
  const auto found = fMasters.find(context.GetSource());
  return found == fMasters.end() ? nullptr : found->second.get();
}

void TRelationsManager::MapLinkedParams(const IVynContext& context, const TVynTable& table, TVynParams& params) const {
  TVynParams result;
  for (const auto& [code, master] : fMasters) {
    const TDetailPeer* detail = master->Find(context.GetSource());
    const TDetailPeer* sibling = detail ? FindSibling(*master, *detail, table) : nullptr;
    if (!sibling) continue;
    for (int index = params.Count() - 1; index >= 0; --index) {
      const int field = IndexText(params[index].Name(), detail->Fields());
      if (field < 0 || field >= sibling->Fields().size()) continue;
      TVynParam& mapped = result.Add();
      mapped.Assign(params[index]);
      mapped.SetName(sibling->Fields()[field]);
    }
  }
  params = result;
}

void TRelationsManager::HandleEvent(const TMDIEvent& event) {
  using enum TMDIEventType;
  if (event.Event != mdiFrameOpened && event.Event != mdiFrameClosed) return;
  auto* display = dynamic_cast<IVynDisplay*>(ChildByFrame(FrameOf(event)));
  if (!display) return;

  for (const auto& [code, master] : fMasters) {
    TDetailPeer* detail = master->Find(SourceOf(display));
    if (!detail) continue;
    if (event.Event == mdiFrameClosed) {
      detail->Remove(display);
      continue;
    }
    detail->Append(*display);
    const TVynFilter& filter = master->Filter();
    const bool hasCriteria = (filter.Active() && filter.Filled()) || detail->Fakers().Enabled();
    if (detail->Method() == rkImplicit && hasCriteria) detail->Update(uoForce, filter, display);
  }
}

}  // namespace salvent
