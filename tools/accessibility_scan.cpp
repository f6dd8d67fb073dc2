/*
 * Renders each chosen scene in a ScreenHarness and collects controls that a screen reader could
 * not name, from both the item tree and the accessibility tree. The count of failing scenes is
 * printed and returned.
 */
#include "accessibility_scan.h"

#include "accessibility_check.h"
#include "screen_harness.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>

int checkAccessibleNames(const QList<Scene>& scenes, const QString& only) {
    // As when a screen reader runs: the controls then fill in their roles.
    QAccessible::setActive(true);
    QTextStream out(stdout);
    int failing = 0;
    for (const Scene& scene : scenes) {
        // startsWith with an empty string is true, so an empty filter selects every scene.
        if (!scene.name.startsWith(only))
            continue;
        ScreenHarness::Options options;
        options.size = scene.size.value_or(QSize(1280, 800));
        if (scene.account)
            options.authService = scene.account();
        ScreenHarness harness(options);
        scene.setUp(harness);
        // Short settle so bindings and layouts finish before the trees are walked.
        harness.settle(100);
        QStringList found = unnamedInteractiveItems(*harness.window()->contentItem());
        // Both the item tree and the accessibility tree are checked, and their findings are
        // reported together.
        found += unnamedTreeControls(QAccessible::queryAccessibleInterface(harness.window()));
        if (found.isEmpty())
            continue;
        // A scene counts once however many unnamed controls it has.
        ++failing;
        for (const QString& line : found)
            out << scene.name << ": " << line << "\n";
    }
    out << (failing == 0 ? "Every control of every scene has a name and a role\n"
                         : QStringLiteral("%1 scenes with unnamed controls\n").arg(failing));
    return failing;
}
