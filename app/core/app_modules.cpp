/*
 * Finds and loads an app module plugin by name. It builds the platform's file name and tries the
 * program folder, the installed module folder and the build-tree folder, in that order. The first
 * plugin file found decides the outcome.
 */
#include "core/app_modules.h"

#include "core/app_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

QString AppModules::fileName(const QString& name) {
#if defined(Q_OS_WIN)
    return name + QStringLiteral(".dll");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("lib") + name + QStringLiteral(".dylib");
#else
    return QStringLiteral("lib") + name + QStringLiteral(".so");
#endif
}

QObject& AppModules::load(const QString& name) {
    QStringList folders;
    // Without a QCoreApplication the program folder cannot be asked for, so only the build-tree
    // folder is searched.
    if (QCoreApplication::instance()) {
        const QDir programFolder(QCoreApplication::applicationDirPath());
        folders.append(programFolder.path());
        // An installed app: <prefix>/bin/avilune finds <prefix>/<libdir>/avilune/.
        folders.append(QDir::cleanPath(programFolder.filePath(QStringLiteral(AVILUNE_INSTALLED_MODULE_DIR))));
    }
    folders.append(QStringLiteral(AVILUNE_MODULE_DIR));
    const QString file = fileName(name);
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: the root object and the libraries stay for the run.
        QPluginLoader loader(path);
        if (QObject* root = loader.instance())
            return *root;
        // A file that exists but fails to load ends the search; later folders are not tried.
        throw AppError("The " + name + " module could not be loaded: " + loader.errorString());
    }
    throw AppError("The " + name + " module was not found in " + folders.join(QStringLiteral(", ")));
}
