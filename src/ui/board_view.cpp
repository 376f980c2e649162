#include "board_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "artwork.h"

namespace stonemark {

namespace {
constexpr int kLines = 15;
}

BoardView::BoardView(const FormModel& form, const Artwork& art, QWidget* parent)
    : QWidget(parent), form_(form), art_(art) {
    setObjectName(QStringLiteral("fraBoard"));
    setFixedSize(PointPixels * kLines, PointPixels * kLines);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const WindowLayout layout = ComputeLayout(kLines);
    gameOver_ = ToRect(layout.gameOver);
    webLink_ = ToRect(layout.webLink);
}

QRect BoardView::PointRect(int pointIndex) {
    return {PointPixels * (pointIndex % kLines), PointPixels * (pointIndex / kLines), PointPixels,
            PointPixels};
}

QRect BoardView::MarkerRect(int pointIndex) {
    const QRect point = PointRect(pointIndex);
    return {point.left() + (PointPixels - 9) / 2, point.top() + (PointPixels - 9) / 2, 9, 9};
}

void BoardView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    for (int i = 0; i < kLines * kLines; ++i) {
        const QRect r = PointRect(i);
        if (!event->rect().intersects(r)) continue;
        p.drawPixmap(r.topLeft(),
                     art_.Tile(form_.points[i], StoneImageZone(i / kLines, i % kLines, kLines)));
    }
    if (form_[imgPosNow].Visible) p.drawPixmap(MarkerRect(marked_).topLeft(), art_.Marker());
    if (form_[imgGameOver].Visible) p.drawPixmap(gameOver_.topLeft(), art_.GameOver());
    if (form_[imgWebLink].Visible) p.drawPixmap(webLink_.topLeft(), art_.WebLink());
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    setFocus();
    const QPoint at = event->position().toPoint();
    if (form_[imgWebLink].Visible && webLink_.contains(at)) {
        emit webLinkClicked();
        return;
    }
    if (form_[imgGameOver].Visible && gameOver_.contains(at)) return;
    if (form_[imgPosNow].Visible && MarkerRect(marked_).contains(at)) {
        emit markerClicked();
        return;
    }
    const int x = at.y() / PointPixels;
    const int y = at.x() / PointPixels;
    if (x < 0 || y < 0 || x >= kLines || y >= kLines) return;
    const int button = event->button() == Qt::LeftButton    ? 1
                       : event->button() == Qt::RightButton ? 2
                                                            : 4;
    emit pointPressed(x * kLines + y, button);
}

}  // namespace stonemark
