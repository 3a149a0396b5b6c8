#include "foundation/translation/FormLocalizer.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <QMetaProperty>
#include <QObject>
#include <QRegularExpression>

#include "foundation/translation/TextExpansion.h"

namespace salvent {
namespace {

template <class T>
bool Holds(const QMetaProperty& property) {
  return property.metaType() == QMetaType::fromType<T>();
}

QMetaProperty FindProperty(const QObject& object, const QString& name) {
  const QMetaObject& type = *object.metaObject();
  for (int i = type.propertyCount() - 1; i >= 0; --i) {
    if (SameText(QString(type.property(i).name()), name)) return type.property(i);
  }
  return {};
}

QObject* FindItem(const QObjectList& items, const QString& key) {
  bool isIndex = false;
  const int index = key.toInt(&isIndex);
  if (isIndex) return items.value(index);
  const auto found = std::ranges::find(items, key, [](const QObject* item) { return ItemIdent(item->objectName()); });
  return found == items.end() ? nullptr : *found;
}

QString WithoutNamespace(const QString& className) {
  return className.section(':', -1);
}

/// The properties of a class that may hold variables: its writable texts and lists of texts, and its lists of objects,
/// whose items may hold some. QObject's own property is the component's name, which is never expanded. A form has
/// hundreds of components of a few dozen classes, each with dozens of properties, so the answer is kept per class.
const std::vector<QMetaProperty>& TextProperties(const QMetaObject& type) {
  static std::unordered_map<const QMetaObject*, std::vector<QMetaProperty>> known;
  auto [place, added] = known.try_emplace(&type);
  if (!added) return place->second;
  for (int i = QObject::staticMetaObject.propertyCount(); i < type.propertyCount(); ++i) {
    const QMetaProperty property = type.property(i);
    if (Holds<QObjectList>(property) ||
        (property.isWritable() && (Holds<QString>(property) || Holds<QStringList>(property)))) {
      place->second.push_back(property);
    }
  }
  return place->second;
}

}  // namespace

void TFormLocalizer::Localize(QObject& component, const QMetaObject* stopClass) const {
  HandleChain(component, *component.metaObject(), stopClass);
}

void TFormLocalizer::HandleChain(QObject& component, const QMetaObject& type, const QMetaObject* stopClass) const {
  if (&type != stopClass && type.superClass()) HandleChain(component, *type.superClass(), stopClass);
  HandleClass(component, type.className());
}

void TFormLocalizer::HandleClass(QObject& component, const QString& className) const {
  const QString name = TKelmaTranslator::StripPrefix(WithoutNamespace(className));
  const TKelmaTranslateSection* section = fTranslator.FindSection(name);
  if (!section) return;
  for (const auto& [key, text] : *section) ApplyPath(component, key, fTranslator.ExpandVars(Convert(text), name, key));
}

void TFormLocalizer::ExpandClassVars(QObject& object) const {
  const QMetaObject& type = *object.metaObject();
  const QString owner = object.objectName().isEmpty() ? WithoutNamespace(type.className()) : object.objectName();
  for (const QMetaProperty& property : TextProperties(type)) {
    if (Holds<QObjectList>(property)) {
      for (QObject* item : property.read(&object).value<QObjectList>()) ExpandClassVars(*item);
    } else {
      const QVariant value = property.read(&object);
      const bool single = Holds<QString>(property);
      const QString text = single ? value.toString() : value.toStringList().join('\n');
      if (!text.contains(u"${")) continue;
      const QString expanded = fTranslator.ExpandVars(text, owner, property.name());
      if (expanded == text) continue;
      property.write(&object, single ? QVariant(expanded) : QVariant(expanded.split('\n')));
    }
  }
}

QObject* TFormLocalizer::FindComponent(QObject& owner, const QString& name) const {
  for (QObject* child : owner.children()) {
    if (!name.isEmpty() && SameText(child->objectName(), name)) return child;
  }
  return nullptr;
}

void TFormLocalizer::ApplyPath(QObject& object, const QString& path, const QString& value) const {
  const QString head = path.section('.', 0, 0);
  const QString rest = path.section('.', 1);
  QMetaProperty property = FindProperty(object, head);
  if (head == path) {
    if (!property.isValid() && SameText(path, u"Caption")) property = FindProperty(object, "Text");
    if (property.isValid()) property.write(&object, value);
  } else if (property.isValid()) {
    ApplyInside(object, property, rest, value);
  } else if (QObject* component = FindComponent(object, head)) {
    ApplyPath(*component, rest, value);
  }
}

void TFormLocalizer::ApplyInside(QObject& object, const QMetaProperty& property, const QString& rest,
                                 const QString& value) const {
  if (Holds<QStringList>(property)) {
    property.write(&object, SplitLines(value));
  } else if (Holds<QObjectList>(property)) {
    QObject* item = FindItem(property.read(&object).value<QObjectList>(), rest.section('.', 0, 0));
    if (item) ApplyPath(*item, rest.section('.', 1), value);
  } else if (auto* nested = property.read(&object).value<QObject*>()) {
    ApplyPath(*nested, rest, value);
  }
}

QString ItemIdent(const QString& displayName) {
  static const QRegularExpression others("[^0-9A-Za-z_]");
  return QString(displayName).remove(others);
}

}  // namespace salvent
