/*
 * Serves checklist data under a configurable base path: the library's index, a version document
 * built from the published release, and single files looked up by name in the library.
 */
#include "http/checklist_routes.h"

#include "checklists/release_document.h"
#include "http/json_answer.h"

namespace avilune::server {

void addChecklistRoutes(RouteTable& routes, const ChecklistLibrary& library, const std::string& basePath,
                        const PublishedRelease& release) {
    routes.add("GET", basePath + "/index.json.php", [&library](const HttpRequest&, HttpResponse& response) {
        answerJson(response, 200, library.index());
    });

    // Built once at registration and captured by value, so requests never rebuild it.
    const auto version = releaseDocument(release);
    routes.add("GET", basePath + "/version.json",
               [version](const HttpRequest&, HttpResponse& response) { answerJson(response, 200, version); });

    // Registered after the two fixed names, which therefore take precedence.
    routes.add("GET", basePath + "/{file}", [&library](const HttpRequest& request, HttpResponse& response) {
        // pathGroups[0] is the {file} segment; fileText decides which names exist, and no text
        // gives a 404.
        const auto text = library.fileText(request.pathGroups.at(0));
        if (!text) {
            answerError(response, 404, "No such checklist file");
            return;
        }
        // no-cache makes clients revalidate each file before reusing a stored copy.
        response.setHeader("Cache-Control", "no-cache");
        response.setContent(*text, "application/json; charset=utf-8");
    });
}

} // namespace avilune::server
