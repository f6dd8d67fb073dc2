/*
 * Registers the notes list under the "notes" key, built with the app's notes service whenever the
 * catalogue calls the factory.
 */
#include "screens/notes/notes_tools.h"

#include "data/services/notes_service.h"
#include "navigation/tool_catalogue.h"
#include "shell/app_state.h"
#include "screens/notes/notes_screen.h"

void registerNotesTools(ToolCatalogue& catalogue) {
    catalogue.registerScreen("notes", [](AppState& state) -> ScreenController* {
        return new NotesScreen(state, *state.services().notes);
    });
}
