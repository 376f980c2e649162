// fraBoard: the point pictures and the marker, with the crosses on Black's forbidden points and
// the stones' numbers when the game's options ask, and the opening's marks.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QPainter;

#include "flow/form.h"
#include "game/rules/forbidden_class.h"
#include "layout.h"

namespace stonemark {

class Artwork;

// A box of the layout as the pixel rectangle a widget takes (half pixels dropped).
inline QRect ToRect(const Box& b) {
    return {int(b.left), int(b.top), int(b.width), int(b.height)};
}

class BoardView : public QWidget {
    Q_OBJECT
  public:
    BoardView(const FormModel& form, const Artwork& art, QWidget* parent = nullptr);

    // Where a point's picture sits and where the marker goes on it.
    static QRect PointRect(int pointIndex);
    static QRect MarkerRect(int pointIndex);

    void SetMarkedPoint(int pointIndex) { marked_ = pointIndex; }
    // The crosses and the numbers to draw (BoardMarks' Crosses and Numbers).
    void SetMarks(const std::array<ForbiddenKind, BoardPoints>& crosses,
                  const std::array<std::int16_t, BoardPoints>& numbers) {
        crosses_ = crosses;
        numbers_ = numbers;
    }

  signals:
    void pointPressed(int pointIndex, int button);
    void markerClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void PaintCross(QPainter& p, const QRect& point) const;
    // The stone's number; the marked stone's in the marker's red, in place of the marker.
    void PaintNumber(QPainter& p, int pointIndex, bool marked) const;
    // The opening's marks: the central square of its step and the fifth stones offered.
    void PaintOpening(QPainter& p) const;

    const FormModel& form_;
    const Artwork& art_;
    int marked_ = 0;
    std::array<ForbiddenKind, BoardPoints> crosses_{};
    std::array<std::int16_t, BoardPoints> numbers_{};
};

}  // namespace stonemark
