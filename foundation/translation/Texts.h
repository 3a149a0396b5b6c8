#pragma once

#include <QString>

#include "foundation/translation/WordForms.h"
#include "platform/Format.h"

namespace salvent {

/// The text of `name` in `section` of the current language, else `english`.
QString Translate(const QString& section, const QString& name, const QString& english);

/// A named constant that the whole terminal shares; CommonConsts.cpp lists them.
QString TranslateConst(const QString& name);

/// A translatable text, declared in the unit that shows it. It needs no registration:
///
///     constexpr TText BadBoard{"BadBoard", "Board %s is closed"};          // section "Consts"
///     constexpr TText Found{"Search", "Found", "%d %[row;rows] found"};
///     ... BadBoard(boardId) ... Found.Plural(count) ...
struct TText {
  constexpr TText(const char* name, const char* english) : TText("Consts", name, english) {}
  constexpr TText(const char* section, const char* name, const char* english)
      : section(section), name(name), english(english) {}

  QString operator()() const { return Translate(section, name, english); }

  /// The text as a `Format` pattern, filled with `args`.
  template <class... Args>
  QString operator()(const Args&... args) const {
    return Format((*this)(), args...);
  }

  /// The text with its plural group resolved by `count`, filled with `count` and then `args`.
  template <class... Args>
  QString Plural(int count, const Args&... args) const {
    return Format(Pluralize((*this)(), count), count, args...);
  }

  const char* section;
  const char* name;
  const char* english;
};

}  // namespace salvent
