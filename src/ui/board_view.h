// fraBoard: the point pictures, the marker and the two overlays of the game's end.
#pragma once

#include <QWidget>

#include "flow/form.h"

namespace stonemark {

class Artwork;

class BoardView : public QWidget {
    Q_OBJECT
  public:
    BoardView(const FormModel& form, const Artwork& art, QWidget* parent = nullptr);

    // Where a point's picture sits and where the marker goes on it.
    static QRect PointRect(int pointIndex);
    static QRect MarkerRect(int pointIndex);

    void SetMarkedPoint(int pointIndex) { marked_ = pointIndex; }

  signals:
    void pointPressed(int pointIndex, int button);
    void markerClicked();
    void webLinkClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QRect GameOverRect() const;
    QRect WebLinkRect() const;

    const FormModel& form_;
    const Artwork& art_;
    int marked_ = 0;
};

}  // namespace stonemark
