#include "picture_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace stonemark {

PictureButton::PictureButton(const QPixmap& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
}

}  // namespace stonemark
