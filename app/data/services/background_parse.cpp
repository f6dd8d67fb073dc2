#include "data/services/background_parse.h"

namespace background {

Json decodeDocument(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw AppError("FormatException: the server sent an empty answer");
    if (trimmed.startsWith('<'))
        throw AppError("FormatException: the server sent a web page instead of checklist data");
    return json::parse(text);
}

} // namespace background
