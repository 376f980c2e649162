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
    PaintOpening(p);
    if (form_[imgPosNow].Visible) p.drawPixmap(MarkerRect(marked_).topLeft(), art_.Marker());
    if (form_[imgGameOver].Visible) p.drawPixmap(gameOver_.topLeft(), art_.GameOver());
    if (form_[imgWebLink].Visible) p.drawPixmap(webLink_.topLeft(), art_.WebLink());
}

void BoardView::PaintOpening(QPainter& p) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The central square the step's stone goes in: a light outline around its points.
    if (form_.openingArea > 0 && form_.openingArea < kLines) {
        const int reach = (form_.openingArea - 1) / 2;
        const int centre = kLines / 2;
        const QRect first = PointRect((centre - reach) * kLines + centre - reach);
        const QRect last = PointRect((centre + reach) * kLines + centre + reach);
        const QRectF square = QRectF(first.topLeft(), last.bottomRight() + QPoint(1, 1))
                                  .adjusted(2.5, 2.5, -2.5, -2.5);
        p.setBrush(QColor(255, 255, 210, 40));
        p.setPen(
            QPen(QColor(255, 250, 200, 220), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(square);
        p.setPen(QPen(QColor(90, 60, 20, 160), 1.0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(square.adjusted(-1.5, -1.5, 1.5, 1.5));
    }
    // The fifth stones offered: translucent black stones numbered in the order offered.
    QFont font = p.font();
    font.setPixelSize(PointPixels / 2);
    font.setBold(true);
    p.setFont(font);
    for (std::size_t i = 0; i < form_.openingOffers.size(); ++i) {
        const int index = form_.openingOffers[i];
        if (index < 0 || index >= kLines * kLines) continue;
        const QRectF stone = QRectF(PointRect(index)).adjusted(3, 3, -3, -3);
        p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
        p.setBrush(QColor(0, 0, 0, 120));
        p.drawEllipse(stone);
        p.setPen(QColor(255, 255, 255));
        p.drawText(stone, Qt::AlignCenter, QString::number(i + 1));
    }
    p.restore();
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
