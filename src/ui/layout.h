// The main window's fixed layout, in pixels of the client area, derived from the board's size.
#pragma once

namespace stonemark {

struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

struct WindowLayout {
    double outerWidth = 0;  // the whole window, frame included, as the layout asks for it
    double outerHeight = 0;
    Box status1;           // fraStatus1, above the board
    Box board;             // fraBoard
    Box panel2;            // fraPlayer2Info, left of the board
    Box panel1;            // fraPlayer1Info, right of the board
    Box status2;           // fraStatus2, below the board
    Box panel1Buttons[3];  // give up, draw, undo under panel 1
    Box panel2Buttons[3];
    // imgGameOver and imgWebLink, beside the board under the panels' buttons (left and right),
    // so that they never hide a stone.
    Box gameOver;
    Box webLink;
};

inline constexpr int PointPixels = 27;

// `boardSize` lines a side: the board is 27 pixels a point and everything else follows it.
WindowLayout ComputeLayout(int boardSize);

}  // namespace stonemark
