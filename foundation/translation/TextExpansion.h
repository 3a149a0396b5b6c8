#pragma once

#include <QString>

namespace salvent {

class TKelmaTranslateSections;

/// Resolves the backslash escapes of a language text: \n, \r, \t, \\ and \_ (a space).
QString Convert(const QString& text);

/// Replaces each "${name}" by its value in the section "Variables" of `texts`, capitalised as the name is.
/// Throws on an unknown name or bad syntax; `section` and `ident` say in the message where the text came from.
QString ExpandVariables(const QString& text, const TKelmaTranslateSections& texts, const QString& section,
                        const QString& ident);

}  // namespace salvent
