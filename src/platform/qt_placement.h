// Where the game's boxes open: beside the board, so that a question about the stones (a swap, the
// fifth stones, the game's end) never hides them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QWidget;

namespace stonemark {

// The screen area (global coordinates) a box should leave clear; an empty one asks nothing.
using KeepClear = std::function<QRect()>;

// The top-left corner of a box of `size` beside `clear`, inside `screen`: to its right, else
// to its left, else below it, else above it, a small gap away, centred on it along the other
// axis as far as the screen allows.  Nothing when it fits on no side.
std::optional<QPoint> PlaceBeside(QSize size, const QRect& clear, const QRect& screen);

// Sizes `box` and moves it beside the area `keepClear` gives, on the screen that holds that
// area; where no side has room it is left where Qt puts it.
void MoveBeside(QWidget& box, const KeepClear& keepClear);

}  // namespace stonemark
