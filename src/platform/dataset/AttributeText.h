#pragma once

#include <QStringView>

namespace ds::xml {

// The room writeAttributeText needs: kAttributeBytesPerChar bytes per
// character (the most one takes) and kAttributeSlack more, which it may
// overwrite past the end of what it writes.
constexpr qsizetype kAttributeBytesPerChar = 6;
constexpr qsizetype kAttributeSlack = 16;
constexpr qsizetype attributeRoom(qsizetype characters)
{
    return characters * kAttributeBytesPerChar + kAttributeSlack;
}

// Writes `text` at `out` as the UTF-8 of a double-quoted XML attribute value
// and returns the end; `out` has attributeRoom(text.size()) bytes. & < > "
// become entity references; tab, CR and LF character references, so they
// survive; XML 1.0 cannot hold the other control characters: they are
// written as blanks, as every name written into a file (a lone surrogate,
// no character at all, as '?').
char *writeAttributeText(char *out, QStringView text);

} // namespace ds::xml
