#include "qt_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!data.isEmpty()) folders.data = Native(data);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    folders.games = documents.isEmpty() ? folders.data / "games"
                                        : Native(documents + QStringLiteral("/Stonemark"));
    return folders;
}

Folders LocateFolders(const QString& programFolder) {
    return LocateFolders(programFolder, QStringLiteral(STONEMARK_SHARE_FROM_PROGRAM));
}

}  // namespace stonemark
