// A picture that may be clicked: the game's end's two signs beside the board ("F2 : New Game",
// and the web site's banner).
#pragma once

#include <QPixmap>
#include <QWidget>

namespace stonemark {

class PictureButton : public QWidget {
    Q_OBJECT
  public:
    PictureButton(const QPixmap& picture, QWidget* parent = nullptr);

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QPixmap picture_;
};

}  // namespace stonemark
