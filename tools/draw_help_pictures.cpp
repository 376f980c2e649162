// Draws the help's pictures with the game's own artwork: board diagrams for the rules and a
// picture of the main window during a game; or the program's icons for the desktop, at the
// usual sizes and as SVG.  Runs without a display.
//
//   draw_help_pictures OUTPUT_FOLDER
//   draw_help_pictures --icons OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/window_ports.h"
#include "flow/form.h"
#include "game/levels/state.h"
#include "game/rules/random.h"
#include "help_diagrams.h"
#include "ui/artwork.h"
#include "ui/main_window.h"

namespace {

using namespace stonemark;
using help::Diagram;
using help::kDiagrams;

QImage DrawDiagram(const Artwork& art, const Diagram& d) {
    const int rows = static_cast<int>(d.rows.size());
    const int cols = static_cast<int>(d.rows[0].size());
    const int frame = 1;
    QImage image(cols * 27 + 2 * frame, rows * 27 + 2 * frame, QImage::Format_RGB32);
    image.fill(QColor(90, 60, 30));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const char ch = d.rows[r][c];
            const Stone side = ch == 'x' || ch == 'X'   ? Black
                               : ch == 'o' || ch == 'O' ? White
                                                        : Empty;
            const QPoint at(frame + c * 27, frame + r * 27);
            p.drawPixmap(at, art.Tile(side, StoneImageZone(d.top + r, d.left + c)));
            if (ch == 'X' || ch == 'O') p.drawPixmap(at + QPoint(9, 9), art.Marker());
            if (ch == '#') {
                p.setPen(QPen(QColor(220, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(at + QPointF(6.5, 7.5), at + QPointF(19.5, 20.5));
                p.drawLine(at + QPointF(19.5, 7.5), at + QPointF(6.5, 20.5));
            }
        }
    }
    return image;
}

// The whole empty board with the central squares the opening rules speak of: area 1 is the
// centre point (the red marker), areas 3, 5, 7 and 9 the squares of that many points a side
// around it, each outlined and named at its top-left corner.
QImage DrawOpeningAreas(const Artwork& art) {
    constexpr int lines = 15;
    constexpr int frame = 1;
    QImage image(lines * 27 + 2 * frame, lines * 27 + 2 * frame, QImage::Format_RGB32);
    image.fill(QColor(90, 60, 30));
    QPainter p(&image);
    for (int r = 0; r < lines; ++r) {
        for (int c = 0; c < lines; ++c)
            p.drawPixmap(frame + c * 27, frame + r * 27, art.Tile(Empty, StoneImageZone(r, c)));
    }
    p.drawPixmap(frame + 7 * 27 + 9, frame + 7 * 27 + 9, art.Marker());
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    const QColor colours[] = {QColor(0, 70, 170), QColor(0, 120, 40), QColor(150, 0, 120),
                              QColor(40, 40, 40)};
    int i = 0;
    for (const int area : {3, 5, 7, 9}) {
        const int from = lines / 2 - area / 2;
        const QRectF square(frame + from * 27 + 1.5, frame + from * 27 + 1.5, area * 27 - 3,
                            area * 27 - 3);
        p.setPen(QPen(colours[i], 3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(square);
        const QRectF label(square.topLeft() + QPointF(2, 2), QSizeF(16, 15));
        p.fillRect(label, QColor(255, 253, 247));
        p.drawText(label, Qt::AlignCenter, QString::number(area));
        ++i;
    }
    return image;
}

// The main window during a game between two people at one board.
QImage DrawWindow() {
    QTemporaryDir folder;
    GameState state;
    FormModel form;
    SeededRandom random(5);
    MainWindow window(state, form, folder.path(), random, MakeWindowPorts);
    window.Start();
    MainForm& game = window.Flow();
    game.Form_KeyDown(Key::F5, 0);  // New Game - USER vs USER
    const int moves[][2] = {{7, 7}, {6, 8}, {8, 8},   {6, 6}, {6, 7}, {8, 6}, {5, 7},
                            {4, 7}, {9, 9}, {10, 10}, {7, 9}, {7, 8}, {8, 7}};
    for (const auto& m : moves)
        game.picArray_MouseDown(m[0] * 15 + m[1], LeftButton);
    for (int i = 0; i < 37; ++i)
        game.TimerPlayer1_Timer();
    for (int i = 0; i < 41; ++i)
        game.TimerPlayer2_Timer();
    window.Render();
    // Three quarters of its size, to fit beside the help's contents.
    const QImage full = window.grab().toImage();
    return full.scaledToWidth(full.width() * 3 / 4, Qt::SmoothTransformation);
}

// The program's icon as `icons/hicolor/SIZExSIZE/apps/NAME.png` at the sizes desktops look for,
// and as `icons/hicolor/scalable/apps/NAME.svg`, under `out`.
bool DrawIcons(const QDir& out, const QString& name) {
    bool ok = true;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(size / 81.0, size / 81.0);
        DrawProgramIcon(p);
        p.end();
        ok = out.mkpath(folder) &&
             image.save(out.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) &&
             ok;
    }
    const QString folder = QStringLiteral("hicolor/scalable/apps");
    ok = out.mkpath(folder) && ok;
    QSvgGenerator svg;
    svg.setFileName(out.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".svg")));
    svg.setSize(QSize(81, 81));
    svg.setViewBox(QRect(0, 0, 81, 81));
    svg.setTitle(QStringLiteral("Stonemark"));
    QPainter p;
    if (!p.begin(&svg)) return false;
    p.setRenderHint(QPainter::Antialiasing);
    DrawProgramIcon(p);
    return p.end() && ok;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool programIcons = argc == 3 && std::string(argv[1]) == "--icons";
    if (argc != 2 && !programIcons) {
        std::fprintf(stderr,
                     "usage: draw_help_pictures OUTPUT_FOLDER\n"
                     "       draw_help_pictures --icons OUTPUT_FOLDER\n");
        return 2;
    }
    const char* folder = argv[argc - 1];
    const QDir out(QString::fromLocal8Bit(folder));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "draw_help_pictures: cannot make %s\n", folder);
        return 1;
    }
    if (programIcons) {
        if (DrawIcons(out, QStringLiteral(STONEMARK_APP_ID))) return 0;
        std::fprintf(stderr, "draw_help_pictures: an icon could not be written\n");
        return 1;
    }
    const Artwork art(1.0);
    bool ok = true;
    for (const auto& diagrams :
         {std::span<const Diagram>(kDiagrams), std::span<const Diagram>(help::kRenjuDiagrams)}) {
        for (const Diagram& d : diagrams) {
            const QString file = out.filePath(QString::fromLatin1(d.name) + QStringLiteral(".png"));
            ok = DrawDiagram(art, d).save(file) && ok;
        }
    }
    ok = DrawOpeningAreas(art).save(out.filePath(QStringLiteral("opening_areas.png"))) && ok;
    // The buttons' icons, as the window shows them.
    const struct {
        Picture picture;
        const char* name;
    } icons[] = {{Picture::Giveup, "icon_giveup"},     {Picture::Draw, "icon_draw"},
                 {Picture::Undo, "icon_undo"},         {Picture::Pause, "icon_pause"},
                 {Picture::Continue, "icon_continue"}, {Picture::Stop, "icon_stop"},
                 {Picture::Swap, "icon_swap"}};
    for (const auto& icon : icons) {
        const QString file = out.filePath(QString::fromLatin1(icon.name) + QStringLiteral(".png"));
        ok = art.Icon(icon.picture).pixmap(20, 20).save(file) && ok;
    }
    ok = DrawWindow().save(out.filePath(QStringLiteral("window.png"))) && ok;
    if (!ok) {
        std::fprintf(stderr, "draw_help_pictures: a picture could not be written\n");
        return 1;
    }
    return 0;
}
