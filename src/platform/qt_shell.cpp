#include "qt_shell.h"

#include <QDesktopServices>

namespace stonemark {

QUrl QtShell::WebUrl(const std::string& address) {
    const QUrl url(QString::fromStdString(address).trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return {};
    }
    return url;
}

QUrl QtShell::MailUrl(const std::string& address) {
    const QString to = QString::fromStdString(address).trimmed();
    if (!to.contains(QLatin1Char('@'))) return {};
    // The address is the link's path: every character that would end it or start a query
    // ("?", "#", "%", spaces) is percent-encoded.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(to, QUrl::DecodedMode);
    return url.isValid() ? url : QUrl();
}

void QtShell::OpenWebAddress(const std::string& address) {
    const QUrl url = WebUrl(address);
    if (!url.isEmpty()) QDesktopServices::openUrl(url);  // a failure stays silent
}

void QtShell::OpenMailTo(const std::string& address) {
    const QUrl url = MailUrl(address);
    if (!url.isEmpty()) QDesktopServices::openUrl(url);
}

}  // namespace stonemark
