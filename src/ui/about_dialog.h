// The about box: the logo, the product's name and version, the copyright line and the two
// links.  A thin window: its texts come from the game flow when it loads, and a click on a link
// goes back there.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>

#include "flow/help_port.h"

class QLabel;

namespace stonemark {

class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    AboutDialog(AboutBoxHandlers& handlers, QWidget* parent = nullptr);

    // The product logo, 90 x 90.
    static QPixmap Logo(qreal pixelRatio);

  private:
    AboutBoxHandlers& handlers_;
};

// The about box port: one box at a time, shown without a mode, centred on the screen.
class AboutBox final : public AboutBoxPort {
  public:
    explicit AboutBox(QWidget* parent) : parent_(parent) {}
    void ShowAboutBox(AboutBoxHandlers& handlers) override;
    // The open box, or null.
    AboutDialog* Dialog() const { return dialog_; }

  private:
    QWidget* parent_;
    QPointer<AboutDialog> dialog_;
};

}  // namespace stonemark
