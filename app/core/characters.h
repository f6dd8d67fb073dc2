#pragma once

#include <QString>

// Counting and cutting text as the pilot sees it. QString counts UTF-16
// units, so its size() counts an emoji or a rare CJK character twice and its
// left() can split one in half.
namespace Characters {

// Unicode code points: what limits on names, passwords and codes count, on
// this side and on the server.
qsizetype codePointCount(const QString& text);
// The first `count` code points; a surrogate pair is never split.
QString leftCodePoints(const QString& text, qsizetype count);

// User-perceived characters (grapheme clusters): a letter with its accents,
// an emoji with its modifiers, a flag. What shortened display text keeps.
qsizetype graphemeCount(const QString& text);
// The first `count` grapheme clusters.
QString leftGraphemes(const QString& text, qsizetype count);

} // namespace Characters
