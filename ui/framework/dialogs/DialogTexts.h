#pragma once

#include <QString>

#include "foundation/prompts/ModalResult.h"

namespace salvent {

/// A button identifier without the flag bit that callers may add, which means nothing.
TModalResult WithoutButtonFlag(TModalResult identifier);

/// The translated stock caption, or the identifier in hexadecimal when there is none.
QString GetButtonCaption(TModalResult identifier);

/// Where a word too long for a line, such as a file's path, may wrap: it shows nothing, so the word reads as it is.
inline constexpr QChar WordBreak{0x200B};

/// Tidies a message: single blanks, a blank after punctuation, typographic dashes and quotes, "&" doubled, and words of
/// `maxCharCount` characters or more given a WordBreak. What stands in quotes is kept as it is, breaks aside, and its
/// blanks don't break, so that a quoted name stays on one line.
QString NormalizeQuotesAndDoubleSpaces(const QString& text, bool englishStyle, int maxCharCount);

}  // namespace salvent
