/*
 * Builds the update-check document from a PublishedRelease by copying its five fields into an
 * ordered JSON object, so the keys keep the order listed here.
 */
#include "checklists/release_document.h"

namespace avilune::server {

nlohmann::ordered_json releaseDocument(const PublishedRelease& release) {
    return nlohmann::ordered_json{{"version", release.version},
                                  {"build_number", release.buildNumber},
                                  {"download_url", release.downloadUrl},
                                  {"changelog", release.changelog},
                                  {"is_critical", release.isCritical}};
}

} // namespace avilune::server
