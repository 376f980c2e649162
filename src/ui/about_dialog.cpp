#include "about_dialog.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <functional>

namespace stonemark {

namespace {

// A label that looks and acts like a link: blue, underlined, a hand over it, a click.
class LinkLabel : public QLabel {
  public:
    LinkLabel(QWidget* parent, std::function<void()> clicked)
        : QLabel(parent), clicked_(std::move(clicked)) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        setPalette(p);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            clicked_();
    }

  private:
    std::function<void()> clicked_;
};

QFont Font(int pixels, bool bold) {
    QFont f;
    // Narrow sans serif faces first, as the box was laid out for one.
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                   QStringLiteral("Nimbus Sans"), QStringLiteral("Sans Serif")});
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A text set at load keeps its label's place: a longer one is set smaller, down to 8 pixels.
void FitText(QLabel* label, const QString& text) {
    label->setText(text);
    QFont f = label->font();
    while (f.pixelSize() > 8 && QFontMetrics(f).horizontalAdvance(text) > label->width()) {
        f.setPixelSize(f.pixelSize() - 1);
    }
    label->setFont(f);
    label->setToolTip(QFontMetrics(f).horizontalAdvance(text) > label->width() ? text : QString());
}

}  // namespace

QPixmap AboutDialog::Logo(qreal ratio) {
    QPixmap pixmap(qRound(90 * ratio), qRound(90 * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A corner of the board in the game's colours, with five black stones in a row.
    QPainterPath board;
    board.addRoundedRect(QRectF(3, 3, 84, 84), 12, 12);
    p.fillPath(board, QColor(128, 64, 0));
    p.fillRect(QRectF(9, 9, 72, 72), QColor(255, 128, 64));
    p.setPen(QPen(Qt::black, 1.6));
    for (int i = 0; i < 5; ++i) {
        const double at = 15 + i * 15;
        p.drawLine(QPointF(at, 9), QPointF(at, 81));
        p.drawLine(QPointF(9, at), QPointF(81, at));
    }
    auto stone = [&](int col, int row, bool black) {
        const QPointF c(15 + col * 15, 15 + row * 15);
        p.setPen(black ? Qt::NoPen : QPen(QColor(110, 110, 110), 1));
        p.setBrush(black ? QColor(Qt::black) : QColor(192, 192, 192));
        p.drawEllipse(c, 6.6, 6.6);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(2.4, -2.6), 1.6, 1.2);
    };
    stone(1, 1, false);
    stone(2, 3, false);
    stone(3, 3, false);
    for (int i = 0; i < 5; ++i)
        stone(i, 4 - i, true);
    return pixmap;
}

AboutDialog::AboutDialog(AboutBoxHandlers& handlers, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      handlers_(handlers) {
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFixedSize(324, 217);

    const QFont normal = Font(11, false);
    QFont link = normal;
    link.setUnderline(true);
    auto place = [&](QWidget* w, const char* name, QRect at, const QFont& font) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(at);
        w->setFont(font);
    };
    auto label = [&](const char* name, QRect at, const QFont& font, const char* caption) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        place(l, name, at, font);
        return l;
    };

    auto* image = new QLabel(this);
    place(image, "Image1", {14, 10, 72, 72}, normal);
    image->setPixmap(Logo(devicePixelRatioF()));
    image->setScaledContents(true);
    QLabel* title = label("lbTitle", {106, 12, 185, 33}, Font(24, true), "Title");
    QLabel* version = label("lbVersion", {106, 43, 129, 17}, Font(16, true), "Version");
    QLabel* copyright = label("lbCopyright", {19, 125, 289, 17}, Font(10, true), "Copyright");
    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    place(line, "fraMenu", {8, 144, 301, 2}, normal);
    label("Label1", {16, 152, 97, 17}, normal, "Contact Info:");
    label("Label4", {30, 176, 49, 17}, normal, "Email:");
    label("Label3", {30, 192, 49, 17}, normal, "Website:");
    auto* email = new LinkLabel(this, [this] { handlers_.lbEmail_Click(); });
    place(email, "lbEmail", {86, 176, 146, 17}, link);
    auto* website = new LinkLabel(this, [this] { handlers_.lbWebsite_Click(); });
    place(website, "lbWebsite", {86, 192, 146, 17}, link);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    place(ok, "cmdClose", {235, 176, 81, 33}, normal);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);

    // Form_Load: the texts the program sets over the design captions.
    const AboutTexts texts = handlers_.frmSplash_Load();
    setWindowTitle(QString::fromStdString(texts.caption));
    FitText(title, QString::fromStdString(texts.title));
    FitText(version, QString::fromStdString(texts.version));
    FitText(copyright, QString::fromStdString(texts.copyright));
    FitText(email, QString::fromStdString(texts.email));
    FitText(website, QString::fromStdString(texts.website));
    // The two links in one size.
    link.setPixelSize(std::min(email->font().pixelSize(), website->font().pixelSize()));
    email->setFont(link);
    website->setFont(link);
}

void AboutBox::ShowAboutBox(AboutBoxHandlers& handlers) {
    if (!dialog_) {
        dialog_ = new AboutDialog(handlers, parent_);
        dialog_->show();
        if (QScreen* screen =
                dialog_->screen() ? dialog_->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            const QRect outer = dialog_->frameGeometry();
            dialog_->move(area.left() + (area.width() - outer.width()) / 2,
                          area.top() + (area.height() - outer.height()) / 2);
        }
    }
    dialog_->raise();
    dialog_->activateWindow();
}

}  // namespace stonemark
