#include "scene.h"

#include <map>

namespace {

// Built on first use: registrations run during static initialisation, in no
// fixed order across files.
std::multimap<QString, std::function<QList<Scene>()>>& groups() {
    static std::multimap<QString, std::function<QList<Scene>()>> registered;
    return registered;
}

} // namespace

SceneRegistration::SceneRegistration(QString group, std::function<QList<Scene>()> scenes) {
    groups().emplace(std::move(group), std::move(scenes));
}

QList<Scene> registeredScenes() {
    QList<Scene> scenes;
    for (const auto& [group, make] : groups())
        scenes += make();
    return scenes;
}
