#include "layout.h"

namespace stonemark {

WindowLayout ComputeLayout(int boardSize) {
    WindowLayout l;
    Box& b = l.board;
    b.width = b.height = PointPixels * boardSize;
    Box& p1 = l.panel1;
    Box& p2 = l.panel2;
    Box& s1 = l.status1;
    Box& s2 = l.status2;

    p2.height = b.height / 2;
    p2.width = 129;
    p1.height = p2.height;
    p1.width = p2.width;
    s2.height = 50;
    s2.width = b.width;
    s1.height = 25;
    s1.width = 2 * p1.width + b.width + 9;
    l.outerHeight = b.height + s2.height + s1.height + 80;
    l.outerWidth = b.width + p1.width + p2.width + 25;

    s1.top = 5;
    b.left = static_cast<int>(l.outerWidth - b.width - 5) / 2;
    b.top = s1.top + 2 + s1.height;
    p2.top = b.height / 10 + b.top;
    p2.left = b.left - p2.width - 4;
    p1.top = p2.top;
    p1.left = b.left + b.width + 3;
    s2.top = b.top + b.height;
    s2.left = b.left;
    s1.left = 5;

    auto row = [](Box(&buttons)[3], const Box& panel) {
        const double size = static_cast<int>(panel.width / 3);
        for (int i = 0; i < 3; ++i) {
            buttons[i] = {panel.left + i * size, panel.top + panel.height * 1.05, size, size};
        }
    };
    row(l.panel1Buttons, p1);
    row(l.panel2Buttons, p2);

    // The game's end: level with the board's bottom edge, each a panel wide.
    l.gameOver = {p2.left, b.top + b.height - 58, p2.width, 58};
    l.webLink = {p1.left, b.top + b.height - 32, p1.width, 32};
    return l;
}

}  // namespace stonemark
