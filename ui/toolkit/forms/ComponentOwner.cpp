#include "ui/toolkit/forms/ComponentOwner.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/forms/ClassRegistry.h"
#include "ui/toolkit/forms/Form.h"

namespace salvent {
namespace {

/// Gives stock controls the settings that every form wants.
void ApplyDefaults(QObject* child) {
  if (auto* label = qobject_cast<QLabel*>(child)) {
    label->setTextFormat(Qt::PlainText);
  } else if (auto* combo = qobject_cast<QComboBox*>(child)) {
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo->setMaxVisibleItems(16);
  } else if (auto* group = qobject_cast<QGroupBox*>(child)) {
    group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(child)) {
    memo->setTabChangesFocus(true);
  }
}

}  // namespace

TAction* TComponentOwner::AddAction(const QString& name, const TActionInfo& info, std::function<void()> onExecute,
                                    std::function<void(TAction&)> onUpdate) {
  auto* action = Add<TAction>(name, info);
  action->OnExecute = std::move(onExecute);
  action->OnUpdate = std::move(onUpdate);
  return action;
}

void TComponentOwner::Adopt(QObject* child, const QString& name) {
  child->setObjectName(name);
  ApplyDefaults(child);
  std::erase(fComponents, nullptr);
  fComponents.emplace_back(child);

  auto* widget = qobject_cast<QWidget*>(&fSelf);
  if (auto* action = qobject_cast<QAction*>(child); action && widget) {
    // A frame's shortcuts hold only while it has the focus, since a window may show several copies of it.
    if (!dynamic_cast<TForm*>(this)) action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    widget->addAction(action);
  }
  if (auto* nested = dynamic_cast<TComponentOwner*>(child); nested && fStage != TStage::Constructing) {
    nested->Initialize();
  }
}

std::vector<QObject*> TComponentOwner::Components() const {
  std::vector<QObject*> alive;
  for (const auto& component : fComponents) {
    if (component) alive.push_back(component);
  }
  return alive;
}

QObject* TComponentOwner::FindComponent(const QString& name) const {
  for (const auto& component : fComponents) {
    if (component && component->objectName().compare(name, Qt::CaseInsensitive) == 0) return component;
  }
  return nullptr;
}

QString TComponentOwner::ClassName() const {
  return ClassNameOf(*fSelf.metaObject());
}

std::vector<TComponentOwner*> TComponentOwner::NestedOwners() const {
  std::vector<TComponentOwner*> nested;
  for (const auto& component : fComponents) {
    if (auto* owner = dynamic_cast<TComponentOwner*>(component.data())) nested.push_back(owner);
  }
  return nested;
}

void TComponentOwner::Initialize() {
  if (fStage != TStage::Constructing) return;
  Localize();
  RunLoaded();
  RunAfterConstruction();
}

void TComponentOwner::RunLoaded() {
  const auto nested = NestedOwners();
  for (TComponentOwner* owner : nested) {
    if (owner->fStage == TStage::Constructing) owner->RunLoaded();
  }
  fStage = TStage::Loaded;
  Loaded();
}

void TComponentOwner::RunAfterConstruction() {
  for (TComponentOwner* owner : NestedOwners()) {
    if (owner->fStage == TStage::Loaded) owner->RunAfterConstruction();
  }
  fStage = TStage::Initialized;
  AfterConstruction();
}

void TComponentOwner::Finalize() {
  if (std::exchange(fStage, TStage::Finalized) == TStage::Finalized) return;
  Guarded([this] { BeforeDestruction(); });
  for (TComponentOwner* owner : NestedOwners()) owner->Finalize();
  FreeFormsOwnedBy(&fSelf);
}

void Free(QObject* object) {
  if (auto* owner = dynamic_cast<TComponentOwner*>(object)) owner->Finalize();
  delete object;
}

}  // namespace salvent
