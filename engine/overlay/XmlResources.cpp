#include "engine/overlay/XmlResources.h"

#include <map>
#include <memory>

#include <QDir>
#include <QFileInfo>

#include "foundation/translation/TextSources.h"
#include "foundation/translation/Texts.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/access/RoleFile.h"

namespace salvent {

namespace {

constexpr char Section[] = "config.xml";

constexpr TText UnreadableLayer{"UnreadableLayer", "The file \"%s\" is left out, since it can't be read: %s"};

/// The paths by name.
std::map<QString, QString, TextLess>& XMLResources() {
  static std::map<QString, QString, TextLess> resources;
  return resources;
}

/// The root element of each layer embedded in the program, once read: each session's store reads only its own
/// layers, rather than parse every layer to find them.
std::map<QString, QString>& EmbeddedRoots() {
  static std::map<QString, QString> roots;
  return roots;
}

/// The overlays have no English of their own for a language that lacks a text.
const TKelmaTranslator& EnglishTexts() {
  static const auto english = [] {
    auto translator = std::make_unique<TKelmaResourceTranslator>();
    translator->SetLanguage("English");
    return translator;
  }();
  return *english;
}

void Merge(const TXmlNode& source, const TXmlNode& target, const QString& keyAttribute) {
  for (const TXmlNode& section : source.Children()) {
    const TXmlNode targetSection = target.EnsureChild(section.Name());
    for (const TXmlNode& item : section.Children()) {
      if (const TXmlNode earlier = targetSection.FindChild(item.Name(), keyAttribute, item.GetAttr(keyAttribute))) {
        targetSection.ReplaceChild(item, earlier);
      } else {
        targetSection.AppendChild(item);
      }
    }
  }
}

}  // namespace

void RegisterXMLResource(const QString& name, const QString& path) {
  XMLResources()[name] = path;
}

void UnregisterXMLResource(const QString& name) {
  XMLResources().erase(name);
}

void RegisterInterfaceOverlays() {
  RegisterXMLResource("UserRoles", UserRolesResource);
  for (const QString name : {"TEConfiguration00", "TEConfiguration05", "TEConfiguration10"}) {
    RegisterXMLResource(name, ":/overlays/" + name + ".xml");
  }
}

void RegisterFirmRoleFile() {
  const QString path = Settings().GetAppDataFolder(upfRoaming) + "UserRoles.xml";
  if (QFileInfo::exists(path)) {
    RegisterXMLResource("UserRolesOfFirm", path);
  } else {
    UnregisterXMLResource("UserRolesOfFirm");
  }
}

TXmlNode LoadInheritableXML(const QString& prefix, const QString& rootName, const QString& keyAttribute,
                            QStringList* unreadable, const std::function<void(const TXmlNode& result)>& check) {
  bool found = false;
  TXmlNode result;
  for (const auto& [name, path] : XMLResources()) {
    if (!StartsText(prefix, name)) continue;
    found = true;
    const bool embedded = path.startsWith(u':');
    if (const auto known = EmbeddedRoots().find(path); known != EmbeddedRoots().end() && known->second != rootName) {
      continue;
    }
    TXmlNode root;
    try {
      root = LoadXmlFile(path);
    } catch (const Exception& error) {
      // The program's own layers are embedded in it; a file beside it may have been damaged.
      if (!unreadable || embedded) throw;
      *unreadable << UnreadableLayer(QDir::toNativeSeparators(path), error.Message());
      continue;
    }
    if (embedded) EmbeddedRoots()[path] = root.Name();
    if (root.Name() != rootName) continue;
    if (unreadable && check && !embedded) {
      // A file that parses may still hold what the program can't use: leaving it out costs only its own items.
      TXmlNode merged = root;
      if (result) {
        merged = result.Clone();
        Merge(root, merged, keyAttribute);
      }
      try {
        check(merged);
      } catch (const Exception& error) {
        *unreadable << UnreadableLayer(QDir::toNativeSeparators(path), error.Message());
        continue;
      }
      result = merged;
    } else if (result) {
      Merge(root, result, keyAttribute);
    } else {
      result = root;
    }
  }
  if (!found) throw Exception(Format("%s resource not found", prefix));
  return result;
}

void LoadUserRoles(QStringList& unreadable) {
  AccessManager().LoadFromXML(LoadInheritableXML("UserRoles", "RolePerms", "Id", &unreadable,
                                                 [](const TXmlNode& roles) { const TRoleFile readable(roles); }));
}

QString LocalizeConfigStr(const QString& text, const QString& fallback) {
  if (!text.startsWith(u'$')) return text;
  const QString key = text.mid(1);
  return (Translator().Contains(Section, key) ? Translator() : EnglishTexts()).Translate(Section, key, fallback);
}

}  // namespace salvent
