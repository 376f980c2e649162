#include "qt_mail.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <system_error>

namespace stonemark {

namespace {

QString Native(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return QString::fromStdString((ec ? path : absolute).string());
}

// Starts xdg-email and waits, with the window's events going on, until it ends or
// QtMail::VerdictWaitMs pass.  False when it could not start or ended in failure (no mail
// program set up); a process still running is a mail program opening, left to run on its own.
bool RunXdgEmail(const QString& program, const QStringList& arguments) {
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process->start();
    if (!process->waitForStarted(QtMail::VerdictWaitMs)) {
        delete process;
        return false;
    }
    timer.start(QtMail::VerdictWaitMs);
    if (process->state() != QProcess::NotRunning) loop.exec();
    if (process->state() != QProcess::NotRunning) {
        // It goes on; the object goes with it once it ends.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return ok;
}

}  // namespace

bool QtMail::Compose(const std::string& address, const std::string& subject,
                     const std::filesystem::path& attachment) {
    if (!IsPlainAddress(address)) return false;
    const QString to = QString::fromStdString(address);
    const QString about = QString::fromStdString(subject);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!program.isEmpty()) {
        return RunXdgEmail(program, {QStringLiteral("--subject"), about, QStringLiteral("--attach"),
                                     Native(attachment), to});
    }
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(to, QUrl::StrictMode);
    url.setQuery(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(about)),
                 QUrl::StrictMode);
    return QDesktopServices::openUrl(url);
}

bool QtMail::OpenFile(const std::filesystem::path& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Native(file)));
}

}  // namespace stonemark
