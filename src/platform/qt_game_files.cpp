#include "qt_game_files.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

#include "files/text_board.h"

namespace stonemark {

QtFileDialogs::QtFileDialogs(QWidget* parent, Refresh refresh, const WaitPort& waits)
    : parent_(parent), refresh_(std::move(refresh)), waits_(waits) {}

std::optional<std::string> QtFileDialogs::Choose(const FileDialogRequest& request) {
    if (waits_.Closing()) return std::nullopt;
    if (refresh_) refresh_();
    QFileDialog dialog(parent_, QString::fromStdString(request.title),
                       QFile::decodeName(request.folder.string().c_str()));
    QStringList filters;
    for (const FileFilter& f : request.filters) {
        // "*.*" means every file, with or without a dot in its name.
        const QString pattern =
            f.pattern == "*.*" ? QStringLiteral("*") : QString::fromStdString(f.pattern);
        filters << QStringLiteral("%1 (%2)").arg(QString::fromStdString(f.name), pattern);
    }
    dialog.setNameFilters(filters);
    if (request.kind == FileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    const int result = dialog.exec();
    if (parent_) parent_->activateWindow();  // back to the window, for its shortcuts
    if (result != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::string();
    return QFile::encodeName(chosen.first()).toStdString();
}

// The files' own: the command line writes the same line.
std::string QtLocalTime::DateTimeText() {
    return SavedAtNow();
}

}  // namespace stonemark
