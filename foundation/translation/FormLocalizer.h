#pragma once

#include <QString>

#include "foundation/translation/Translator.h"

class QMetaProperty;
class QObject;
struct QMetaObject;

namespace salvent {

/// Translates a form, frame or module from the sections named after its classes. A key of such a section is a dotted
/// path to a property: "Ok.Text", "Kind.Items.Strings", "Events.Columns.Time.Text". A path leads through owned
/// components and through properties that hold an object, a `QObjectList` (by index or `ItemIdent`) or a
/// `QStringList`. The widget layer overrides the two hooks for what widgets don't expose that way.
class TFormLocalizer {
public:
  explicit TFormLocalizer(const TKelmaTranslator& translator = Translator()) : fTranslator(translator) {}
  virtual ~TFormLocalizer() = default;

  /// Applies the sections of the classes from `stopClass` (null for the root class) down to the component's own.
  void Localize(QObject& component, const QMetaObject* stopClass = nullptr) const;
  /// Applies the section of one class, whose name may carry a namespace.
  void HandleClass(QObject& component, const QString& className) const;

  /// Expands the variables in the object's text properties.
  void ExpandClassVars(QObject& object) const;

protected:
  /// The component that `owner` itself owns under `name`; here, its direct child.
  virtual QObject* FindComponent(QObject& owner, const QString& name) const;
  /// Sets what `path` names on `object`, if anything. Called again for each object along the path.
  virtual void ApplyPath(QObject& object, const QString& path, const QString& value) const;

private:
  void HandleChain(QObject& component, const QMetaObject& type, const QMetaObject* stopClass) const;
  void ApplyInside(QObject& object, const QMetaProperty& property, const QString& rest, const QString& value) const;

  const TKelmaTranslator& fTranslator;
};

/// How a key names an item of a collection: the letters, digits and underscores of its display name.
QString ItemIdent(const QString& displayName);

}  // namespace salvent
