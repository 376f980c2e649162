#include "qt_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>

namespace stonemark {

namespace {

std::filesystem::path Native(const QString& path) {
    return std::filesystem::path(QFile::encodeName(QDir::cleanPath(path)).toStdString());
}

}  // namespace

Folders LocateFolders(const QString& programFolder, const QString& shareFromProgram) {
    const QDir program(programFolder);
    const QString share = QDir::cleanPath(program.filePath(shareFromProgram));
    const bool installed = !shareFromProgram.isEmpty() && QFileInfo(share).isDir();
    Folders folders = Folders::AllIn(Native(programFolder));
    if (installed) folders.program = Native(share);
    if (!installed && QFileInfo(programFolder).isWritable()) return folders;

    // Without a home folder Qt would name folders under the file system's root.
    const bool home = !qEnvironmentVariableIsEmpty("HOME");
    const bool dataHome = QDir::isAbsolutePath(qEnvironmentVariable("XDG_DATA_HOME"));
    const QString data = home || dataHome
                             ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             : QString();
    folders.data = data.isEmpty() ? std::filesystem::path() : Native(data);
    const QString documents =
        home ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : QString();
    if (!documents.isEmpty()) {
        folders.games = Native(documents + QStringLiteral("/Stonemark"));
    } else {
        folders.games = folders.data.empty() ? std::filesystem::path() : folders.data / "games";
    }
    return folders;
}

bool SettleHome() {
    if (!qEnvironmentVariableIsEmpty("HOME")) return true;
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_dir || entry->pw_dir[0] != '/') return false;
    return ::setenv("HOME", entry->pw_dir, 1) == 0;
}

Folders LocateFolders(const QString& programFolder) {
    return LocateFolders(programFolder, QStringLiteral(STONEMARK_SHARE_FROM_PROGRAM));
}

}  // namespace stonemark
