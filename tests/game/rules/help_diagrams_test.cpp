// The help's rule diagrams say which points Black may play under the advanced rule: a red cross
// where it may not, a played stone where it may.  The game's own test must agree.
#include "help_diagrams.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/rules/renju.h"
#include "game/rules/rules.h"
#include "support/boards.h"

namespace stonemark {
namespace {

// Lays out a diagram on a fresh board under the advanced rule; the marked point stays empty.
GameState Lay(const help::Diagram& d, int& markX, int& markY) {
    GameState s = testing::NewState();
    s.Settings.Rule = 1;
    markX = markY = -1;
    for (int r = 0; r < static_cast<int>(d.rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(d.rows[r].size()); ++c) {
            const char ch = d.rows[r][c];
            const int x = d.top + r, y = d.left + c;
            if (ch == 'x') s.Board[x][y] = Black;
            if (ch == 'o' || ch == 'O') s.Board[x][y] = White;
            if (ch == '#' || ch == 'X') {
                EXPECT_EQ(markX, -1) << d.name << ": one marked point per diagram";
                markX = x;
                markY = y;
            }
        }
    }
    return s;
}

TEST(HelpDiagrams, TheMarkedPointsAreForbiddenOrAllowedAsDrawn) {
    // What the rules page says of each diagram's marked point.
    const std::map<std::string, bool> forbidden = {
        {"five", false},        {"overline", true},
        {"double_three", true}, {"double_three_split", true},
        {"double_four", true},  {"exact_five", false},
        {"four_three", false},
    };
    std::map<std::string, bool> seen;
    for (const help::Diagram& d : help::kDiagrams) {
        int x = 0, y = 0;
        GameState s = Lay(d, x, y);
        if (x < 0) continue;
        s.Board[x][y] = Black;
        seen[d.name] = IsForbidden(s, x, y);
        const bool cross = d.rows[x - d.top][y - d.left] == '#';
        EXPECT_EQ(seen[d.name], cross) << d.name << ": a cross must be forbidden, a stone allowed";
    }
    EXPECT_EQ(seen, forbidden);
}

// The renju page's two diagrams, held to the international rule: a true double three, and the
// same threes with one of them false, which the advanced rule would still refuse.
TEST(HelpDiagrams, TheRenjuDiagramsShowATrueAndAFalseDoubleThree) {
    const std::map<std::string, RenjuMove> verdicts = {
        {"renju_double_three", RenjuMove::DoubleThree},
        {"renju_false_double_three", RenjuMove::Plain},
    };
    std::map<std::string, RenjuMove> seen;
    for (const help::Diagram& d : help::kRenjuDiagrams) {
        int x = 0, y = 0;
        GameState s = Lay(d, x, y);
        ASSERT_GE(x, 0) << d.name;
        s.Settings.Rule = RenjuRule;
        seen[d.name] = JudgeRenjuAt(s, x, y);
        const bool cross = d.rows[x - d.top][y - d.left] == '#';
        EXPECT_EQ(IsForbiddenMove(seen[d.name]), cross) << d.name;
    }
    EXPECT_EQ(seen, verdicts);
    // What sets the two apart is the renju rule's own test: the advanced rule refuses both.
    for (const help::Diagram& d : help::kRenjuDiagrams) {
        int x = 0, y = 0;
        GameState s = Lay(d, x, y);
        s.Board[x][y] = Black;
        EXPECT_TRUE(IsForbidden(s, x, y)) << d.name << " under the advanced rule";
    }
}

}  // namespace
}  // namespace stonemark
