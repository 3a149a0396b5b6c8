#pragma once

#include <QString>

#include "foundation/prompts/ModalResult.h"

namespace salvent {

/// A button identifier without the flag bit that callers may add, which means nothing.
TModalResult WithoutButtonFlag(TModalResult identifier);

/// The translated stock caption, or the identifier in hexadecimal when there is none.
QString GetButtonCaption(TModalResult identifier);

/// Tidies a message: single blanks, a blank after punctuation, typographic dashes and quotes, "&" doubled, and words of
/// `maxCharCount` characters or more broken. What stands in quotes is kept as it is.
QString NormalizeQuotesAndDoubleSpaces(const QString& text, bool englishStyle, int maxCharCount);

}  // namespace salvent
