#pragma once

#include <QString>

class QObject;

// The app's own modules: parts built as plugins of their own (the keychain,
// the click sound) because the libraries they need are large and needed late.
// A module is loaded on its first use, so its libraries are mapped only then.
// It is looked for next to the executable, in the installed module folder
// (<prefix>/<libdir>/avilune beside <prefix>/bin), then in the build tree's
// module folder (development, tests and benchmarks).
namespace AppModules {

// The module's root object, which lives until the process ends; raises
// AppError saying why when the module cannot be found or loaded. Safe to call
// from any thread.
QObject& load(const QString& name);

// The file a module is looked for under in each folder.
QString fileName(const QString& name);

} // namespace AppModules
