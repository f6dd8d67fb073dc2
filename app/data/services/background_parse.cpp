/*
 * Rejects blank answers and HTML pages with plain messages before the JSON reader parses the text
 * and gives its own account.
 */
#include "data/services/background_parse.h"

namespace background {

Json decodeDocument(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw AppError("The server sent an empty answer");
    if (trimmed.startsWith('<'))
        throw AppError("The server sent a web page instead of checklist data");
    return json::parse(text);
}

} // namespace background
