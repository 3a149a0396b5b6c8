#pragma once

#include <concepts>
#include <functional>
#include <utility>
#include <vector>

#include <QStringList>

#include "platform/Checked.h"
#include "platform/Variant.h"
#include "platform/Xml.h"

namespace salvent {

struct TPublishedProperty;

/// What an object stores of itself, in order: `{{"SoundOn", SoundOn}, {"Shader", Shader.Published()}}`.
/// It refers to the object's fields, so it is made for one call and not kept.
using TPublished = std::vector<TPublishedProperty>;

/// One stored property: a value, or a nested object. Enumerations and sets go through a getter and a setter, as names.
struct TPublishedProperty {
  TPublishedProperty(QString name, std::function<Variant()> get, std::function<void(const Variant&)> set)
      : name(std::move(name)), get(std::move(get)), set(std::move(set)) {}
  TPublishedProperty(QString name, TPublished nested) : name(std::move(name)), nested(std::move(nested)) {}

  template <class T>
    requires std::is_arithmetic_v<T> || std::same_as<T, QString> || std::same_as<T, Variant>
  TPublishedProperty(QString name, T& field)
      : name(std::move(name)),
        get([&field] { return field; }),
        set([&field](const Variant& value) { Assign(field, value); }) {}

  QString name;
  std::function<Variant()> get;
  std::function<void(const Variant&)> set;
  TPublished nested;

private:
  static void Assign(Variant& field, const Variant& value) { field = value; }
  static void Assign(QString& field, const Variant& value) { field = VarToStr(value); }
  static void Assign(bool& field, const Variant& value) { field = value.ToBool(); }
  static void Assign(double& field, const Variant& value) { field = value.ToDouble(); }
  template <std::integral T>
  static void Assign(T& field, const Variant& value) {
    field = CheckedCast<T>(value.ToInt64());
  }
};

/// Empties the node and writes one child per property: those of the comma-separated `propNames`, or else all but
/// "Name" and "Tag".
void SaveObject(const TXmlNode& node, const TPublished& object, const QString& propNames = {});
/// Reads the named properties, or all. One without an element keeps its value, and so does one whose value doesn't
/// convert: those are returned, each as its path of names and the text refused (`GridSize/X "abc"`).
QStringList LoadObject(const TXmlNode& node, const TPublished& object, const QString& propNames = {});

/// Writes the child `listName` with the list's own properties and one `itemName` per line; an empty list removes it.
void SaveStrings(const TXmlNode& node, const QStringList& lines, const QString& listName, const QString& itemName,
                 const TPublished& listProperties = {});
QStringList LoadStrings(const TXmlNode& node, const QString& listName, const QString& itemName,
                        const TPublished& listProperties = {});

}  // namespace salvent
