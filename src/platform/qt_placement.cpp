#include "qt_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace stonemark {

namespace {

constexpr int kGap = 8;

// `start` moved into [low, high - length] where it can be; `low` where the length is larger.
int Within(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

}  // namespace

std::optional<QPoint> PlaceBeside(QSize size, const QRect& clear, const QRect& screen) {
    if (clear.isEmpty() || size.isEmpty()) return std::nullopt;
    const bool fitsTall = size.height() <= screen.height();
    const bool fitsWide = size.width() <= screen.width();
    const int y = Within(clear.center().y() - size.height() / 2, size.height(), screen.top(),
                         screen.bottom() + 1);
    const int x = Within(clear.center().x() - size.width() / 2, size.width(), screen.left(),
                         screen.right() + 1);
    if (fitsTall) {
        if (clear.right() + kGap + size.width() <= screen.right() + 1)
            return QPoint(clear.right() + 1 + kGap, y);
        if (clear.left() - kGap - size.width() >= screen.left())
            return QPoint(clear.left() - kGap - size.width(), y);
    }
    if (fitsWide) {
        if (clear.bottom() + kGap + size.height() <= screen.bottom() + 1)
            return QPoint(x, clear.bottom() + 1 + kGap);
        if (clear.top() - kGap - size.height() >= screen.top())
            return QPoint(x, clear.top() - kGap - size.height());
    }
    return std::nullopt;
}

void MoveBeside(QWidget& box, const KeepClear& keepClear) {
    if (!keepClear) return;
    const QRect clear = keepClear();
    if (clear.isEmpty()) return;
    QScreen* screen = QGuiApplication::screenAt(clear.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    box.adjustSize();
    // The frame the window manager adds is not known before the box is shown: leave room for it.
    const QSize framed = box.size() + QSize(2 * kGap, 4 * kGap);
    if (const auto at = PlaceBeside(framed, clear, screen->availableGeometry())) box.move(*at);
}

}  // namespace stonemark
