// A started main window over fake ports, in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include "fake_ports.h"
#include "flow/main_form.h"
#include "game/rules/random.h"
#include "support/temp_dir.h"

namespace stonemark::testing {

class FlowTest : public ::testing::Test, protected FakePorts {
  protected:
    void Start() { flow.Form_Load(); }
    void Click(int x, int y, int button = LeftButton) {
        flow.picArray_MouseDown(x * 15 + y, button);
    }
    void Put(std::initializer_list<std::pair<int, int>> points) {
        for (auto [x, y] : points)
            Click(x, y);
    }
    int Stones() const { return s.MoveTop + 1; }
    // Lays stones out as if they had been played, in the order given.
    void Lay(Stone side, std::initializer_list<std::pair<int, int>> points) {
        for (auto [x, y] : points) {
            s.Board[x][y] = side;
            form.points[x * 15 + y] = side;
            PushMove(s, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), side);
        }
    }

    TempDir dir;
    GameState s;
    FormModel form;
    SeededRandom random{1};
    MainForm flow{s, form, MakePorts(random, {.window = true}), dir.path()};
};

}  // namespace stonemark::testing
