#include "engine/overlay/LookupOverlay.h"

#include "engine/model/KelmaIface.h"
#include "engine/overlay/FieldOverlay.h"
#include "engine/overlay/OverlayAttributes.h"

namespace salvent {

namespace {

[[noreturn]] void ThrowBadReference(const TKelmaLookup& lookup, const char* pattern, const QString& target) {
  throw EQELError(Format(pattern, lookup.Owner->Name, lookup.Name, target), "TKelmaLookups.Add");
}

/// Returns false for an optional lookup whose table is missing.
bool FindLookupTable(TKelmaLookup& lookup, bool optional) {
  const TKelmaMessage* table = lookup.LookupMsg = lookup.Owner->Iface().Host.FindQelTable(lookup.LookupTable);
  if (!table && optional) return false;
  if (!table)
    ThrowBadReference(lookup, "Field %s.%s references lookup table %s that does not exist", lookup.LookupTable);
  if (table->BaseTable == lookup.Owner) {
    ThrowBadReference(lookup, "Field %s.%s references lookup table %s that based on it, causing circular reference",
                      lookup.LookupTable);
  }
  if (table->SystemIndex != 0 && table->SystemIndex != lookup.Owner->SystemIndex && !optional) {
    ThrowBadReference(lookup, "Field %s.%s references lookup table %s from another connection", lookup.LookupTable);
  }
  return true;
}

void ReadColumnSettings(TKelmaLookup& lookup, const TXmlNode& node) {
  lookup.LookupField = node.NeedAttr("LookupField");
  lookup.ResultField = node.NeedAttr("ResultField");
  lookup.Visible = ParseVisibility(node.GetAttr("Visible"), viRegular, *lookup.Owner, lookup.Name);
  lookup.ShowSource = ParseVisibility(node.GetAttr("ShowSource"), viNothing, *lookup.Owner, lookup.Name);
  if (lookup.Visible == viSpecial && lookup.ShowSource == viRegular) lookup.ShowSource = viSpecial;
  lookup.RenderName = node.GetAttr("Renderer");
  lookup.VirtualKey = node.GetBoolAttr("VirtualKey", true);
  lookup.LookupCaption = LocalizedAttr(node, "Caption");
  lookup.LookupDescription = LocalizedAttr(node, "Description");
  lookup.LookupFilter = node.GetAttr("LookupFilter");
  lookup.SourceCaption = LocalizedAttr(node, "SourceCaption");
  lookup.SourceDescription = LocalizedAttr(node, "SourceDescription");
}

void AddLookup(TKelmaMessage& owner, const TXmlNode& node, bool isDependency) {
  if (!CheckRequires(owner, node)) return;
  TKelmaLookup lookup;
  lookup.Owner = &owner;
  lookup.Dependency = isDependency;
  lookup.Name = node.NeedAttr("Name");
  lookup.LookupTable = node.NeedAttr("LookupTable");
  if (!FindLookupTable(lookup, IsOptional(node))) return;

  TKelmaField* source = nullptr;
  if (!isDependency) {
    lookup.SourceField = node.NeedAttr("SourceField");
    source = (owner.IsTable() ? owner.Output : owner.Input).Find(lookup.SourceField);
    if (!source && !CheckRequires(owner, node.Parent().FindChild("Add", "Name", lookup.SourceField))) {
      if (IsOptional(node)) return;
      ThrowBadReference(lookup, "Field %s.%s references source field %s that does not exist", lookup.SourceField);
    }
    if (owner.Lookups.contains(lookup.SourceField)) throw EStringListError("String list does not allow duplicates");
    ReadColumnSettings(lookup, node);
  }

  TKelmaMessage& target = *lookup.LookupMsg;
  target.Flags.Include(kmfLookup);
  if (target.BaseTable) target.BaseTable->Flags.Include(kmfLookup);
  ++target.RefererCount;

  TKelmaLookup& added = owner.Lookups.emplace(lookup.SourceField, lookup)->second;
  if (!source) return;
  source->Lookup = &added;
  source->Flags.Include(kffLookup);
  ConfigureRoles(*source, node);
}

}  // namespace

void AddLookups(TKelmaMessage& message, const TXmlNode& node) {
  for (const TXmlNode& child : node.Children("Lookup")) AddLookup(message, child, false);
  for (const TXmlNode& child : node.Children("Dependency")) AddLookup(message, child, true);
}

}  // namespace salvent
