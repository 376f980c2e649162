// Every picture of the main window: the 27 board tiles, the marker, the two overlays, the wood
// background and the button icons.  The empty board's tiles, the marker and the overlays are
// painted at start-up, a stone's tile when it is first drawn.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <array>

#include "flow/form.h"
#include "flow/product.h"
#include "game/types.h"

namespace stonemark {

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
