#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "platform/Xml.h"

namespace salvent {

/// Makes the XML file at `path`, usually an embedded one, known by a name. A name that is known gets the new path.
void RegisterXMLResource(const QString& name, const QString& path);
void UnregisterXMLResource(const QString& name);
/// Registers the overlays of the currency market's interface: "TEConfiguration00", "05" and "10", and "UserRoles".
void RegisterInterfaceOverlays();
/// A firm's own role file beside the program's settings grants or takes away rights over the program's own; the rights
/// that it doesn't name stay as they are. Registers it while it is there, and forgets it once it has gone.
void RegisterFirmRoleFile();

/// Merges the resources whose names begin with the prefix, in the order of their names: an item of a section replaces
/// the earlier one with its tag and key. Gives the root element, which is absent when no resource has that root.
/// With `unreadable`, a file that can't be read is left out and named there with what is wrong in it; an embedded
/// resource that can't be read always throws. With `check` as well, which throws for a result that can't be used, a
/// file is also left out when the result that takes in its items fails the check.
TXmlNode LoadInheritableXML(const QString& prefix, const QString& rootName, const QString& keyAttribute,
                            QStringList* unreadable = nullptr,
                            const std::function<void(const TXmlNode& result)>& check = {});

/// Reads the roles of the role file that the program ships and of a firm's own into the access manager. A firm's file
/// that can't be read, or whose roles can't be used, is left out and named in `unreadable` with what is wrong in it.
void LoadUserRoles(QStringList& unreadable);

/// The translation of a text that begins with "$", or else the fallback; any other text as it is.
QString LocalizeConfigStr(const QString& text, const QString& fallback = {});

}  // namespace salvent
