#include "artwork.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>

#include "layout.h"

namespace stonemark {

namespace {

const QColor kBoard(255, 128, 64);
const QColor kBand(128, 64, 0);
const QColor kMargin(192, 192, 192);
const QColor kWhiteStone(192, 192, 192);
const QColor kYellow(255, 244, 150);
const QColor kDark(40, 30, 20);

constexpr int kWoodPeriod = 80;  // the grain repeats across every this many pixels

QPixmap Canvas(int width, int height, qreal ratio) {
    QPixmap pixmap(qRound(width * ratio), qRound(height * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

// One 27 x 27 tile.  The grid lines are two pixels wide: the vertical one in columns 12-13,
// the horizontal one in rows 13-14.  Beyond a border line lie 6 pixels of brown band, then grey.
void DrawTile(QPainter& p, Stone side, int zone) {
    const int zx = zone / 3;  // 0 top row, 1 inside, 2 bottom row
    const int zy = zone % 3;  // 0 left column, 1 inside, 2 right column
    p.save();
    p.fillRect(0, 0, 27, 27, kBoard);

    if (zx == 0) p.fillRect(0, 0, 27, 13, kBand);
    if (zx == 2) p.fillRect(0, 15, 27, 12, kBand);
    if (zy == 0) p.fillRect(0, 0, 12, 27, kBand);
    if (zy == 2) p.fillRect(14, 0, 13, 27, kBand);
    if (zx == 0) p.fillRect(0, 0, 27, 7, kMargin);
    if (zx == 2) p.fillRect(0, 21, 27, 6, kMargin);
    if (zy == 0) p.fillRect(0, 0, 6, 27, kMargin);
    if (zy == 2) p.fillRect(20, 0, 7, 27, kMargin);

    const int vTop = zx == 0 ? 13 : 0;
    const int vBottom = zx == 2 ? 15 : 27;
    const int hLeft = zy == 0 ? 12 : 0;
    const int hRight = zy == 2 ? 14 : 27;
    p.fillRect(12, vTop, 2, vBottom - vTop, Qt::black);
    p.fillRect(hLeft, 13, hRight - hLeft, 2, Qt::black);

    if (side != Empty) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF stone(2.5, 3.5, 21, 21);  // centred on the crossing (13, 14)
        if (side == Black) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
        } else {
            p.setPen(QPen(QColor(110, 110, 110), 1));
            p.setBrush(kWhiteStone);
        }
        p.drawEllipse(stone);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(15.5, 7.5, 4.5, 3.5));
    }
    p.restore();
}

void DrawProgramIcon(QPainter& p) {
    // Three stones of a line in the making and the opponent's two beside them, on a piece of
    // the board in from its edges.
    const Stone stones[3][3] = {
        {Black, Empty, White}, {Empty, Black, Empty}, {White, Empty, Black}};
    p.save();
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, 81, 81), 9, 9);
    p.setClipPath(rounded);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            p.save();
            p.translate(column * 27, row * 27);
            DrawTile(p, stones[row][column], 4);
            p.restore();
        }
    }
    p.restore();
}

namespace {

QPixmap PaintTile(Stone side, int zone, qreal ratio) {
    QPixmap pixmap = Canvas(27, 27, ratio);
    QPainter p(&pixmap);
    DrawTile(p, side, zone);
    return pixmap;
}

QSize BoxSize(const Box& box) {
    return {static_cast<int>(box.width), static_cast<int>(box.height)};
}

// The largest pixel size, from `most` down, at which `text` fits `width` in `font`.
void FitFont(QFont& font, const QString& text, int width, int most) {
    for (int size = most; size > 7; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width) return;
    }
}

QPixmap PaintGameOver(qreal ratio) {
    const QSize size = BoxSize(ComputeLayout(15).gameOver);
    QPixmap pixmap = Canvas(size.width(), size.height(), ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(kDark, 2));
    p.setBrush(kYellow);
    p.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    const QString lines[] = {QStringLiteral("F2 : New Game"), QStringLiteral("F9 : New Challenge")};
    FitFont(font, lines[1], size.width() - 10, 12);
    p.setFont(font);
    p.drawText(QRectF(5, 5, size.width() - 10, 23), Qt::AlignCenter, lines[0]);
    p.drawText(QRectF(5, 29, size.width() - 10, 23), Qt::AlignCenter, lines[1]);
    return pixmap;
}

QPixmap PaintWebLink(qreal ratio) {
    const QSize size = BoxSize(ComputeLayout(15).webLink);
    QPixmap pixmap = Canvas(size.width(), size.height(), ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(0, 0, size.width(), size.height(), kYellow);
    QFont font(QStringLiteral("Sans Serif"));
    font.setUnderline(true);
    const QString text = QString::fromUtf8(WebSiteText.data(), WebSiteText.size());
    FitFont(font, text, size.width() - 6, 13);
    p.setFont(font);
    p.setPen(QColor(0, 0, 220));
    p.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter,
               QFontMetrics(font).elidedText(text, Qt::ElideRight, size.width() - 6));
    return pixmap;
}

QPixmap PaintIcon(Picture picture, int size, qreal ratio) {
    QPixmap pixmap = Canvas(size, size, ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);  // drawn on a 32 x 32 grid
    const QPen outline(kDark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (picture) {
        case Picture::SideBlack:
        case Picture::SideWhite:
            p.setPen(picture == Picture::SideBlack ? Qt::NoPen : QPen(QColor(110, 110, 110), 1));
            p.setBrush(picture == Picture::SideBlack ? QColor(Qt::black) : kWhiteStone);
            p.drawEllipse(QRectF(3, 3, 26, 26));
            p.setBrush(Qt::white);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(18, 8, 5, 4));
            break;
        case Picture::Pause:
            p.fillRect(QRectF(9, 7, 5, 18), kDark);
            p.fillRect(QRectF(18, 7, 5, 18), kDark);
            break;
        case Picture::Continue: {
            QPainterPath play;
            play.moveTo(10, 6);
            play.lineTo(25, 16);
            play.lineTo(10, 26);
            play.closeSubpath();
            p.fillPath(play, QColor(20, 120, 40));
            break;
        }
        case Picture::Stop:
            p.fillRect(QRectF(8, 8, 16, 16), QColor(180, 30, 30));
            break;
        case Picture::Swap: {
            p.setPen(outline);
            p.drawLine(QPointF(6, 11), QPointF(25, 11));
            p.drawLine(QPointF(20, 6), QPointF(25, 11));
            p.drawLine(QPointF(26, 21), QPointF(7, 21));
            p.drawLine(QPointF(12, 26), QPointF(7, 21));
            break;
        }
        case Picture::Undo: {
            p.setPen(QPen(kDark, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            QPainterPath arc;
            arc.moveTo(9, 13);
            arc.cubicTo(14, 5, 28, 8, 26, 18);
            arc.cubicTo(25, 24, 18, 27, 12, 25);
            p.drawPath(arc);
            QPainterPath head;
            head.moveTo(4, 8);
            head.lineTo(13, 8);
            head.lineTo(6, 17);
            head.closeSubpath();
            p.fillPath(head, kDark);
            break;
        }
        case Picture::Draw:
            p.setPen(QPen(kDark, 1.5));
            p.setBrush(Qt::black);
            p.drawEllipse(QRectF(3, 8, 16, 16));
            p.setBrush(kWhiteStone);
            p.drawEllipse(QRectF(13, 8, 16, 16));
            break;
        case Picture::Giveup: {
            p.setPen(QPen(QColor(90, 60, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(8, 4), QPointF(8, 29));
            QPainterPath flag;
            flag.moveTo(9, 5);
            flag.cubicTo(14, 3, 18, 8, 26, 6);
            flag.lineTo(26, 17);
            flag.cubicTo(18, 19, 14, 14, 9, 16);
            flag.closeSubpath();
            p.setPen(QPen(kDark, 1.2));
            p.setBrush(Qt::white);
            p.drawPath(flag);
            break;
        }
        case Picture::None:
            break;
    }
    return pixmap;
}

}  // namespace

Artwork::Artwork(qreal pixelRatio) : ratio_(pixelRatio) {
    // The empty board's tiles are all the first paint needs; the stones' come with the stones.
    for (int zone = 0; zone < 9; ++zone)
        tiles_[0][zone] = PaintTile(Empty, zone, ratio_);
    marker_ = Canvas(9, 9, ratio_);
    marker_.fill(QColor(230, 0, 0));
    gameOver_ = PaintGameOver(ratio_);
    webLink_ = PaintWebLink(ratio_);
}

const QPixmap& Artwork::Tile(Stone side, int zone) const {
    QPixmap& tile = tiles_[side == Black ? 1 : side == White ? 2 : 0][zone];
    if (tile.isNull())
        tile = PaintTile(side == Black || side == White ? side : Empty, zone, ratio_);
    return tile;
}

QPixmap Artwork::Wood(QSize size) const {
    // Every grain line is a wave that repeats every kWoodPeriod pixels across.  So a strip of
    // that width, as high as the window, repeated by the brush, is the whole background, and
    // only the strip's short stretch of each line is drawn.  The strip is used when it is a
    // whole number of device pixels wide; otherwise the whole picture is drawn.
    const qreal strip = kWoodPeriod * ratio_;
    const bool tiled = std::abs(strip - std::round(strip)) < 1e-6;
    const int width = tiled ? kWoodPeriod : size.width();
    QPixmap pixmap = Canvas(width, size.height(), ratio_);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, width, size.height()), QColor(233, 205, 160));
    QRandomGenerator grain(1857);  // the same grain every time
    const int half = kWoodPeriod / 2;
    // In the strip each line runs on past both sides, so that its edge pixels are drawn as
    // they are where the line runs through.
    const int from = tiled ? -half : 0;
    const int to = tiled ? kWoodPeriod : size.width();
    for (int i = 0; i < 220; ++i) {
        const double y = grain.bounded(size.height() + 40) - 20;
        const int shade = grain.bounded(2) ? 190 : 245;
        QColor line(shade, shade - 40 - grain.bounded(20), shade - 90 - grain.bounded(30));
        line.setAlpha(25 + grain.bounded(45));
        p.setPen(QPen(line, 0.6 + grain.bounded(16) / 10.0));
        QPainterPath wave;
        wave.moveTo(from, y);
        const double swing = grain.bounded(9) - 4;
        for (int x = from; x <= to; x += half) {
            // Bends up and down by turns: down on even halves of the period, up on odd ones.
            const bool odd = (x / half) % 2 != 0;
            wave.quadTo(x + half / 2, y + swing * (odd ? 1 : -1), x + half, y);
        }
        p.drawPath(wave);
    }
    return pixmap;
}

QIcon Artwork::Icon(Picture picture) const {
    if (picture == Picture::None) return {};
    QIcon icon;
    for (int size : {16, 24, 32})
        icon.addPixmap(PaintIcon(picture, size, ratio_));
    return icon;
}

}  // namespace stonemark
