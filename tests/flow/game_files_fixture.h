// A started main window over fake ports, with a scripted file dialog and a fixed local time,
// and small game files to load.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "fake_ports.h"
#include "flow/game_files.h"
#include "flow/main_form.h"
#include "game/rules/random.h"
#include "support/temp_dir.h"

namespace stonemark::testing {

// A game file as people write it by hand: header lines, then the end of the text board, the
// players line and the move lines.
inline std::string GameFile(std::string_view header, std::string_view players,
                            std::string_view moves) {
    return std::string(header) + "    ----- Text Board -----\r\n      Eks      Ohs\r\n" +
           std::string(players) + "\r\n" + std::string(moves);
}

// Three moves, H8 and G9 Black's, I9 White's, in USER vs PC under the free rule.
inline const std::string kPosition = GameFile(
    "User(Black) vs PC5(White)\r\nMode: 1\r\nRule: Free\r\nGame saved at: x\r\n\r\n"
    "Game is not over yet.\r\n\r\n",
    "     User - PC5", "      1 H8     2 I9 \r\n      3 G9 \r\n");
// The same game saved as a game while it still ran, under the advanced rule.
inline const std::string kTiedGame =
    GameFile("User(Black) vs PC5(White)\r\nMode: 1\r\nRule: Advanced\r\n\r\nGame was a tie.\r\n",
             "     User - PC5 0.5-0.5", "      1 H8     2 I9 \r\n      3 G9 \r\n");

class GameFilesTest : public ::testing::Test, protected FakePorts {
  protected:
    void Start() { flow.Form_Load(); }
    // A fresh start for the next row of a table: new state, the clock at 0, no boxes shown.
    void Restart() {
        s = GameState{};
        clock.nowMs = 0;
        dialogs.shown.clear();
        Start();
    }
    GameFiles& Files() { return flow.Files(); }
    std::filesystem::path Write(std::string_view name, std::string_view text) {
        const auto path = dir / name;
        WriteBytes(path, text);
        return path;
    }
    LoadOutcome LoadText(bool asPosition, std::string_view text) {
        return Files().LoadTextBoard(asPosition, Write("load.txt", text), false);
    }
    int Stones() const {
        int n = 0;
        for (Stone p : form.points)
            n += p != Empty;
        return n;
    }

    TempDir dir;
    GameState s;
    FormModel form;
    SeededRandom random{1};
    MainForm flow{s, form,
                  MakePorts(random, {.fileDialogs = true, .localTime = true, .clipboard = true}),
                  dir.path()};
};

}  // namespace stonemark::testing
