#include "qt_mail.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <system_error>

namespace stonemark {

namespace {

QString Native(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return QString::fromStdString((ec ? path : absolute).string());
}

}  // namespace

bool QtMail::Compose(const std::string& address, const std::string& subject,
                     const std::filesystem::path& attachment) {
    if (!IsPlainAddress(address)) return false;
    const QString to = QString::fromStdString(address);
    const QString about = QString::fromStdString(subject);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!program.isEmpty()) {
        return QProcess::startDetached(
            program, {QStringLiteral("--subject"), about, QStringLiteral("--attach"),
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
