#pragma once

#include <cstdint>
#include <initializer_list>

#include <QString>

namespace salvent {

enum class TWordGender : std::uint8_t { wgMale, wgFemale, wgNeutral, wgplural };
using enum TWordGender;

/// Resolves the first plural group, "%[order;orders]" or a Slavic one of three forms. Do it before formatting.
QString Pluralize(const QString& text, int count);

/// Resolves one plural group for each count, in order.
QString Pluralize(const QString& text, std::initializer_list<int> counts);

/// Resolves the first gender group, "%(male;female;neutral;plural)"; a missing form gives the first.
QString Genderize(const QString& text, TWordGender gender);

}  // namespace salvent
