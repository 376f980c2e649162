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
    // With the numbers shown the marked stone's number is drawn in red, where the marker would
    // hide it; an empty marked point keeps the marker.
    const bool markerShown = form_[imgPosNow].Visible;
    const bool numberMarked = markerShown && marked_ >= 0 && marked_ < kLines * kLines &&
                              numbers_[marked_] > 0 && form_.points[marked_] != Empty;
    for (int i = 0; i < kLines * kLines; ++i) {
        const QRect r = PointRect(i);
        if (!event->rect().intersects(r)) continue;
        p.drawPixmap(r.topLeft(),
                     art_.Tile(form_.points[i], StoneImageZone(i / kLines, i % kLines, kLines)));
        // A point that shows a stone (a blinking hint too) shows no cross.
        if (form_.points[i] == Empty) {
            if (crosses_[i] != ForbiddenKind::None) PaintCross(p, r);
        } else if (numbers_[i] > 0) {
            PaintNumber(p, i, numberMarked && i == marked_);
        }
    }
    PaintOpening(p);
    if (markerShown && !numberMarked) p.drawPixmap(MarkerRect(marked_).topLeft(), art_.Marker());
}

void BoardView::PaintCross(QPainter& p, const QRect& point) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(190, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = QRectF(point).center();
    constexpr qreal arm = 5;
    p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    p.drawLine(c + QPointF(arm, -arm), c + QPointF(-arm, arm));
    p.restore();
}

void BoardView::PaintNumber(QPainter& p, int pointIndex, bool marked) const {
    const QString text = QString::number(numbers_[pointIndex]);
    p.save();
    QFont font = p.font();
    font.setPixelSize(text.size() > 2 ? 9 : 11);
    font.setBold(true);
    p.setFont(font);
    // Light on the black stone, dark on the white one; the marked stone's in the marker's red.
    const bool onBlack = form_.points[pointIndex] == Black;
    p.setPen(marked    ? (onBlack ? QColor(255, 70, 70) : QColor(210, 0, 0))
             : onBlack ? QColor(255, 255, 255)
                       : QColor(0, 0, 0));
    // A pixel left and down, away from the stone's highlight.
    p.drawText(PointRect(pointIndex).translated(-1, 1), Qt::AlignCenter, text);
    p.restore();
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
