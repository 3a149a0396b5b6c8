// Reads the input, from its second byte on, as one of the files of named things that the terminal keeps, which its
// first byte chooses: the user's named desktops, the saved filters or the column templates. Each name that the file
// lists must find what it names; a filter loaded and saved again under its name must save the same again; what is
// saved must read again as it was saved; and deleting one of them must lose nothing else.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "fuzz/support/ChosenFile.h"
#include "platform/Exceptions.h"
#include "platform/Streams.h"
#include "platform/Xml.h"
#include "settings/storage/NamedStorages.h"
#include "store/criteria/ParamsXml.h"
#include "store/criteria/VynFilter.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/settings/support/ScopedSettings.h"

namespace salvent {
namespace {

void Expect(bool holds, const char* fault, const QString& name = {}) {
  if (holds) return;
  std::fprintf(stderr, "%s: \"%s\"\n", fault, qPrintable(name));
  std::abort();
}

/// The entries of a storage's document, but `except`: a desktop, or a filter or template with the table it belongs to.
QStringList Entries(const TXmlNode& document, int depth, const TXmlNode& except = {}) {
  QStringList entries;
  for (const TXmlNode& child : document.Children()) {
    if (depth == 1) {
      if (child != except) entries << XmlToText(child);
      continue;
    }
    const QString table = child.Name() + ' ' + child.GetAttr("Code") + ' ';
    for (const TXmlNode& entry : child.Children()) {
      if (entry != except) entries << table + XmlToText(entry);
    }
  }
  entries.sort();
  return entries;
}

/// Deletes the entry that the name finds, as the dialogs of named things do, and checks that nothing else goes.
template <class Find, class Drop>
void DropEach(const TXmlNode& document, int depth, const QStringList& names, Find find, Drop drop) {
  for (const QString& name : names) {
    const QStringList others = Entries(document, depth, find(name));
    drop(name);
    Expect(Entries(document, depth) == others, "Deleting one entry lost another", name);
  }
}

/// The filter as it reads, saved again into its element as saving it under its name does.
QString Resaved(const TXmlNode& element) {
  TVynFilter filter;
  LoadFilter(element, {}, filter, true);
  element.RemoveAllChildren();
  SaveFilter(element, {}, filter, false);
  return XmlToText(element);
}

void UseLayouts(TKelmaSettingsManager& settings) {
  TKelmaLayouts& layouts = settings.Layouts();
  const QStringList names = layouts.Enum();
  for (const QString& name : names) Expect(layouts.Find(name, false).GetAttr("Name") == name, "Found another", name);
  DropEach(
      layouts.Document(), 1, names, [&](const QString& name) { return layouts.Find(name, false); },
      [&](const QString& name) { layouts.Drop(name); });
}

void UseFilters(TKelmaSettingsManager& settings) {
  TKelmaFilters& filters = settings.Filters();
  for (const TXmlNode& table : filters.Document().Children("Table")) {
    const QString code = table.GetAttr("Code");
    if (filters.Document().FindChild("Table", "Code", code) != table) continue;  // Hidden by the first of its code.
    for (const QString& name : filters.Enum(code)) {
      const TXmlNode filter = filters.Find(code, name, false);
      Expect(filter.GetAttr("Name") == name, "Found another", name);
      try {
        const QString saved = Resaved(filter);
        Expect(Resaved(filter) == saved, "Saved again otherwise", name);
      } catch (const Exception&) {
        // A filter that can't be read is refused with a message, and stays as it is.
      }
    }
  }
}

void DropFilters(TKelmaSettingsManager& settings) {
  TKelmaFilters& filters = settings.Filters();
  for (const TXmlNode& table : filters.Document().Children("Table")) {
    const QString code = table.GetAttr("Code");
    if (filters.Document().FindChild("Table", "Code", code) != table) continue;
    DropEach(
        filters.Document(), 2, filters.Enum(code), [&](const QString& name) { return filters.Find(code, name, false); },
        [&](const QString& name) { filters.Drop(code, name); });
  }
}

void UseTemplates(TKelmaSettingsManager& settings) {
  TKelmaTemplates& templates = settings.Templates();
  for (const TXmlNode& table : templates.Document().Children()) {
    const QString kind = table.Name();
    const QString code = table.GetAttr("Code");
    if (templates.Document().FindChild(kind, "Code", code) != table) continue;
    const QStringList names = templates.Enum(kind, code);
    for (const QString& name : names) {
      Expect(templates.Find(kind, code, name, false, false).GetAttr("Name") == name, "Found another", name);
    }
    DropEach(
        templates.Document(), 2, names,
        [&](const QString& name) { return templates.Find(kind, code, name, false, false); },
        [&](const QString& name) { templates.Drop(kind, code, name); });
  }
}

/// A file of named things, in the settings folder or the user's, and what the program does with what it holds.
struct TNamedFile {
  QString name;
  void (*use)(TKelmaSettingsManager& settings);
  void (*drop)(TKelmaSettingsManager& settings);
  TSettingsStorage& (*storage)(TKelmaSettingsManager& settings);
};

const TNamedFile NamedFiles[] = {
    {"Profiles/ann/layout.xml", [](TKelmaSettingsManager&) {}, UseLayouts,
     [](TKelmaSettingsManager& settings) -> TSettingsStorage& { return settings.Layouts(); }},
    {"filters.xml", UseFilters, DropFilters,
     [](TKelmaSettingsManager& settings) -> TSettingsStorage& { return settings.Filters(); }},
    {"template.xml", [](TKelmaSettingsManager&) {}, UseTemplates,
     [](TKelmaSettingsManager& settings) -> TSettingsStorage& { return settings.Templates(); }},
};

void ReadUseAndDrop(const TNamedFile& file, const QByteArray& content) {
  static ScriptedPrompts& prompts = *new ScriptedPrompts;
  static ScopedSettings& scoped = *new ScopedSettings;
  CloseSettings();
  QDir(scoped.Folder).removeRecursively();
  QDir().mkpath(QFileInfo(scoped.Folder + file.name).path());
  WriteFile(scoped.Folder + file.name, content);
  scoped.Restart("ann");
  file.use(Settings());
  TSettingsStorage& storage = file.storage(Settings());
  const QString used = XmlToText(storage.Document());
  storage.Save();
  scoped.Restart("ann");
  Expect(XmlToText(file.storage(Settings()).Document()) == used, "Read otherwise than saved", file.name);
  file.drop(Settings());
  prompts.Shown.clear();
}

}  // namespace
}  // namespace salvent

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const test::Sandbox sandbox;
  if (const auto file = test::ChosenFile(salvent::NamedFiles, data, size))
    salvent::ReadUseAndDrop(file->first, file->second);
  return 0;
}
