// Every picture of the main window: the 27 board tiles, the marker, the two overlays, the wood
// background and the button icons.  The empty board's tiles, the marker and the overlays are
// painted at start-up, a stone's tile when it is first drawn.
#pragma once

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <array>

#include "flow/form.h"
#include "flow/product.h"
#include "game/rules/types.h"

namespace stonemark {

// Paints one 27 x 27 board tile (`zone` 0 to 8: the nine kinds of point from the top-left
// corner, row by row) with `side`'s stone or none, at the painter's origin.
void DrawTile(QPainter& p, Stone side, int zone);
// Paints the program's icon, 81 x 81, at the painter's origin: the board's tiles and stones.
void DrawProgramIcon(QPainter& p);

class Artwork {
  public:
    // `pixelRatio` is the screen's device pixel ratio, so that the pictures stay sharp.
    explicit Artwork(qreal pixelRatio);

    const QPixmap& Tile(Stone side, int zone) const;
    const QPixmap& Marker() const { return marker_; }
    const QPixmap& GameOver() const { return gameOver_; }
    const QPixmap& WebLink() const { return webLink_; }
    // The wood background of a client area of `size`, for a brush: a strip as high as the
    // area that the brush repeats across it, or the whole picture where a strip cannot be
    // exact on this screen.
    QPixmap Wood(QSize size) const;
    QIcon Icon(Picture picture) const;

  private:
    qreal ratio_;
    mutable std::array<std::array<QPixmap, 9>, 3> tiles_;  // empty, black, white
    QPixmap marker_;
    QPixmap gameOver_;
    QPixmap webLink_;
};

}  // namespace stonemark
