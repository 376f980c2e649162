// The board's marks: crosses on the points where Black may not play (which points, and why),
// shown only while Black is to move in a game under a rule with forbidden points, and the
// stones' numbers; the two options that switch them, and the options file that keeps them.
#include "flow/board_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "files/options_file.h"
#include "game/rules/renju.h"
#include "game/rules/rules.h"
#include "game_files_fixture.h"
#include "support/renju_cases.h"

namespace stonemark {
namespace {

using testing::RenjuCase;
using testing::RenjuCases;
using testing::RenjuPosition;

const RenjuCase& Case(std::string_view name) {
    const auto& cases = RenjuCases();
    const auto found = std::find_if(cases.begin(), cases.end(),
                                    [&](const RenjuCase& c) { return c.name == name; });
    EXPECT_NE(found, cases.end()) << name;
    return *found;
}

constexpr std::string_view kTwoOpenThrees = "double three: two open threes";
// The advanced rule refuses these points and the renju rule does not, or the other way round.
constexpr std::string_view kFourPointMakesFive =
    "a three whose four point makes a five is no three";
constexpr std::string_view kFourOnOneLine = "double four on one line: X.X*X.X";

class BoardMarksTest : public testing::GameFilesTest {
  protected:
    // A game between two people under `rule`, Black to move.
    void StartGame(Control rule = mnuOptionsRuleRenju) {
        Start();
        flow.RunMenuCommand(rule);
        flow.RunMenuCommand(mnuOptionsModeUserUser);
    }
    void Click(int x, int y) { flow.picArray_MouseDown(x * 15 + y, LeftButton); }
    void Click(Point p) { Click(p.X, p.Y); }
    // The case's stones laid as a game (Black first), Black to move at its point.
    Point Lay(const RenjuCase& c) {
        const RenjuPosition p = testing::Balanced(c);
        Stone side = Black;
        for (const Point at : testing::GameOf(p)) {
            s.Board[at.X][at.Y] = side;
            form.points[at.X * 15 + at.Y] = side;
            PushMove(s, at.X, at.Y, side);
            side = Opposite(side);
        }
        s.SideToMove = Black;
        return p.point;
    }
    const std::array<ForbiddenKind, BoardPoints>& Crosses() const { return flow.Marks().Crosses(); }
    int CrossCount() const {
        const auto& crosses = Crosses();
        return static_cast<int>(std::count_if(crosses.begin(), crosses.end(), [](ForbiddenKind k) {
            return k != ForbiddenKind::None;
        }));
    }
    // Every empty point the rule in force refuses Black, as the board's click would.
    int ForbiddenPoints() {
        int n = 0;
        for (int x = 0; x < 15; ++x) {
            for (int y = 0; y < 15; ++y) {
                if (s.Board[x][y] != Empty) continue;
                s.Board[x][y] = Black;
                const bool refused = IsForbidden(s, x, y);
                s.Board[x][y] = Empty;
                n += refused ? 1 : 0;
                EXPECT_EQ(Crosses()[x * 15 + y] != ForbiddenKind::None, refused)
                    << "(" << x << ", " << y << ")";
            }
        }
        return n;
    }
    ForbiddenKind At(Point p) const { return Crosses()[p.X * 15 + p.Y]; }
};

// Each rule's own verdicts: the same stones are crossed under one rule and not the other.
TEST_F(BoardMarksTest, TheCrossesAreThePointsTheRuleInForceRefuses) {
    const struct {
        std::string_view name;
        Control rule;
        ForbiddenKind why;
    } rows[] = {
        {kTwoOpenThrees, mnuOptionsRuleRenju, ForbiddenKind::DoubleThree},
        {kTwoOpenThrees, mnuOptionsRuleDisable3344, ForbiddenKind::DoubleThree},
        {kFourPointMakesFive, mnuOptionsRuleRenju, ForbiddenKind::None},
        {kFourPointMakesFive, mnuOptionsRuleDisable3344, ForbiddenKind::DoubleThree},
        {kFourOnOneLine, mnuOptionsRuleRenju, ForbiddenKind::DoubleFour},
        {kFourOnOneLine, mnuOptionsRuleDisable3344, ForbiddenKind::None},
        {"overline", mnuOptionsRuleRenju, ForbiddenKind::Overline},
        {kTwoOpenThrees, mnuOptionsRuleNoRules, ForbiddenKind::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " under " + std::string(ControlName(row.rule)));
        Restart();
        StartGame(row.rule);
        const Point point = Lay(Case(row.name));
        EXPECT_EQ(flow.Marks().CrossesShown(), row.rule != mnuOptionsRuleNoRules);
        EXPECT_EQ(At(point), row.why);
        EXPECT_EQ(CrossCount(), ForbiddenPoints());
    }
}

// Played stone by stone: the crosses follow each stone and each take-back.
TEST_F(BoardMarksTest, TheCrossesFollowEachStoneAndTakeBackAndShowOnlyForBlack) {
    StartGame();
    const Point blacks[] = {{5, 7}, {6, 6}, {6, 8}, {7, 7}};
    const Point whites[] = {{14, 0}, {14, 2}, {14, 4}, {0, 14}};
    const Point point{6, 7};  // both threes at once
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(flow.Marks().CrossesShown());
        EXPECT_EQ(At(point), ForbiddenKind::None) << "before Black's stone " << i + 1;
        Click(blacks[i]);
        EXPECT_FALSE(flow.Marks().CrossesShown()) << "White to move";
        EXPECT_EQ(CrossCount(), 0);
        Click(whites[i]);
    }
    EXPECT_EQ(At(point), ForbiddenKind::DoubleThree);
    EXPECT_EQ(CrossCount(), ForbiddenPoints());

    flow.mnuToolsUndo_Click();  // White's stone back: White to move
    EXPECT_EQ(CrossCount(), 0);
    flow.mnuToolsUndo_Click();  // Black's fourth stone back: one three is left
    EXPECT_EQ(s.SideToMove, Black);
    EXPECT_EQ(At(point), ForbiddenKind::None);
    EXPECT_EQ(CrossCount(), 0);
}

TEST_F(BoardMarksTest, TheCrossesGoWhenTheGameEnds) {
    StartGame();
    const Point point = Lay(Case(kTwoOpenThrees));
    EXPECT_EQ(At(point), ForbiddenKind::DoubleThree);
    flow.Form_KeyDown(Key::Escape, 0);  // two people's game: Escape ends it
    ASSERT_TRUE(s.GameOver);
    EXPECT_FALSE(flow.Marks().CrossesShown());
    EXPECT_EQ(CrossCount(), 0);
}

TEST_F(BoardMarksTest, TheOptionSwitchesTheCrossesAndTheOptionsFileKeepsIt) {
    StartGame();
    flow.RunMenuCommand(mnuOptionRemember);
    EXPECT_TRUE(form[mnuOptionsShowForbidden].Checked) << "ticked by default";
    EXPECT_EQ(MenuOf(mnuOptionsShowForbidden), mnuOptions);
    const Point point = Lay(Case(kTwoOpenThrees));
    EXPECT_EQ(At(point), ForbiddenKind::DoubleThree);

    flow.RunMenuCommand(mnuOptionsShowForbidden);  // during the game
    EXPECT_FALSE(form[mnuOptionsShowForbidden].Checked);
    EXPECT_FALSE(flow.Marks().CrossesShown());
    EXPECT_EQ(CrossCount(), 0);
    SettingsRecord read;
    std::int16_t reminder = 1;
    ASSERT_EQ(ReadOptionsFile(flow.OptionsPath(), read, reminder), OptionsRead::Ok);
    EXPECT_EQ(read.ShowForbidden, 0);

    // A click on the point is still refused, and still says why.
    Click(point);
    EXPECT_EQ(s.Board[point.X][point.Y], Empty);
    EXPECT_EQ(form[lbStatus2].Caption, "Forbidden: double three at H9");

    flow.RunMenuCommand(mnuOptionsShowForbidden);
    EXPECT_TRUE(form[mnuOptionsShowForbidden].Checked);
    EXPECT_EQ(At(point), ForbiddenKind::DoubleThree);
    SettingsRecord again;
    ASSERT_EQ(ReadOptionsFile(flow.OptionsPath(), again, reminder), OptionsRead::Ok);
    EXPECT_EQ(again.ShowForbidden, 1);
}

// The click on a forbidden point: the box as ever, and the reason in the second status line and
// the board's description, until the next stone.
TEST_F(BoardMarksTest, AClickOnAForbiddenPointSaysWhy) {
    const struct {
        std::string_view name;
        Control rule;
        std::string said;
    } rows[] = {
        {kTwoOpenThrees, mnuOptionsRuleRenju, "Forbidden: double three at H9"},
        {kFourPointMakesFive, mnuOptionsRuleDisable3344, "Forbidden: double three at H9"},
        {kFourOnOneLine, mnuOptionsRuleRenju, "Forbidden: double four at H8"},
        {"double four on two lines", mnuOptionsRuleDisable3344, "Forbidden: double four at H10"},
        {"overline", mnuOptionsRuleRenju, "Forbidden: overline at H8"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        StartGame(row.rule);
        const Point point = Lay(Case(row.name));
        const std::string before = form[lbStatus2].Caption;
        dialogs.shown.clear();
        // While the box is open the board and its crosses are as before the click.
        const auto crossesBefore = Crosses();
        const BoardGrid boardBefore = s.Board;
        bool sameWhileAsked = false;
        dialogs.onShow = [&](const MessageBox&) {
            sameWhileAsked = Crosses() == crossesBefore && s.Board == boardBefore;
        };
        Click(point);
        dialogs.onShow = nullptr;
        EXPECT_TRUE(sameWhileAsked);
        EXPECT_EQ(At(point), crossesBefore[point.X * 15 + point.Y]);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, "Illegal");
        EXPECT_EQ(dialogs.shown[0].text, "Illegal position");
        EXPECT_EQ(form[lbStatus2].Caption, row.said);
        EXPECT_EQ(form[fraBoard].Caption, row.said);
        EXPECT_EQ(s.SideToMove, Black);

        Click(0, 0);  // a stone elsewhere
        EXPECT_EQ(s.Board[0][0], Black);
        EXPECT_EQ(form[lbStatus2].Caption, before);
        EXPECT_EQ(form[fraBoard].Caption, "");
    }
}

TEST_F(BoardMarksTest, AGameThatEndsTakesTheReasonAway) {
    StartGame();
    const Point point = Lay(Case(kTwoOpenThrees));
    Click(point);
    ASSERT_EQ(form[fraBoard].Caption, "Forbidden: double three at H9");
    flow.Form_KeyDown(Key::Escape, 0);
    EXPECT_EQ(form[fraBoard].Caption, "");
    EXPECT_NE(form[lbStatus2].Caption, "Forbidden: double three at H9");
}

// A position pasted (loaded as a game file) with Black to move is crossed at once.
TEST_F(BoardMarksTest, ALoadedPositionIsCrossedAtOnce) {
    Start();
    flow.RunMenuCommand(mnuOptionsRuleRenju);
    clipboard.text = "h8a1g9c1i9e1h10o15";  // the two open threes of kTwoOpenThrees
    flow.RunMenuCommand(mnuToolsPasteMoves);
    ASSERT_FALSE(s.GameOver);
    ASSERT_EQ(s.SideToMove, Black);
    EXPECT_EQ(At({6, 7}), ForbiddenKind::DoubleThree);
    EXPECT_EQ(CrossCount(), ForbiddenPoints());
}

TEST_F(BoardMarksTest, NumbersAreTheStonesOrderOnTheBoard) {
    StartGame(mnuOptionsRuleNoRules);
    EXPECT_FALSE(form[mnuOptionsMoveNumbers].Checked) << "off by default";
    EXPECT_EQ(MenuOf(mnuOptionsMoveNumbers), mnuOptions);
    Click(7, 7);
    Click(6, 8);
    Click(8, 8);
    const auto none = flow.Marks().Numbers();
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](std::int16_t n) { return n == 0; }));

    flow.RunMenuCommand(mnuOptionsMoveNumbers);
    EXPECT_TRUE(form[mnuOptionsMoveNumbers].Checked);
    auto numbers = flow.Marks().Numbers();
    EXPECT_EQ(numbers[7 * 15 + 7], 1);
    EXPECT_EQ(numbers[6 * 15 + 8], 2);
    EXPECT_EQ(numbers[8 * 15 + 8], 3);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 0), BoardPoints - 3);

    flow.mnuToolsUndo_Click();
    numbers = flow.Marks().Numbers();
    EXPECT_EQ(numbers[8 * 15 + 8], 0) << "a stone taken back has no number";
    Click(9, 9);
    EXPECT_EQ(flow.Marks().Numbers()[9 * 15 + 9], 3);

    flow.Form_KeyDown(Key::Escape, 0);
    EXPECT_EQ(flow.Marks().Numbers()[9 * 15 + 9], 3) << "the ended game's board keeps them";
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    numbers = flow.Marks().Numbers();
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 0), BoardPoints) << "a new game";
}

// A replay numbers the stones it has placed so far, and shows no crosses: it is no game.
TEST_F(BoardMarksTest, AReplayNumbersTheStonesItHasPlaced) {
    Start();
    flow.RunMenuCommand(mnuOptionsMoveNumbers);
    std::array<std::int16_t, BoardPoints> seen{};
    bool crossesSeen = true;
    clock.At(2500, [&] {
        seen = flow.Marks().Numbers();
        crossesSeen = flow.Marks().CrossesShown();
    });
    ASSERT_EQ(LoadText(false, testing::kTiedGame), LoadOutcome::Replayed);
    EXPECT_EQ(seen[7 * 15 + 7], 1);  // H8
    EXPECT_EQ(seen[6 * 15 + 8], 2);  // I9
    EXPECT_EQ(seen[6 * 15 + 6], 0) << "G9 is not yet placed";
    EXPECT_FALSE(crossesSeen);
    // The end of the replay reads the options again: the numbers stay on all the same.
    EXPECT_TRUE(form[mnuOptionsMoveNumbers].Checked);
    const auto after = flow.Marks().Numbers();
    EXPECT_EQ(after[6 * 15 + 6], 3);
}

TEST_F(BoardMarksTest, AnOlderOptionsFileShowsTheCrossesAndNoNumbers) {
    testing::WriteBytes(
        flow.OptionsPath(),
        "Mode=4\r\nRule=3\r\nRemind=1\r\nSound=1\r\nMusic=0\r\nEmailReminder=1\r\n");
    Start();
    EXPECT_TRUE(form[mnuOptionRemember].Checked);
    EXPECT_TRUE(form[mnuOptionsShowForbidden].Checked);
    EXPECT_FALSE(form[mnuOptionsMoveNumbers].Checked);
    EXPECT_EQ(s.Settings.Rule, RenjuRule);

    // Nothing changed: the file is written back as it was.
    flow.RunMenuCommand(mnuOptionsSound);
    flow.RunMenuCommand(mnuOptionsSound);
    EXPECT_EQ(testing::ReadBytes(flow.OptionsPath()),
              "Mode=4\r\nRule=3\r\nRemind=1\r\nSound=1\r\nMusic=0\r\nEmailReminder=1\r\n");
}

// Both options written with Remember, and read back by the next start.
TEST_F(BoardMarksTest, TheOptionsComeBackAtTheNextStart) {
    Start();
    flow.RunMenuCommand(mnuOptionRemember);
    flow.RunMenuCommand(mnuOptionsShowForbidden);
    flow.RunMenuCommand(mnuOptionsMoveNumbers);

    GameState next;
    FormModel nextForm;
    SeededRandom nextRandom{2};
    MainForm again{next, nextForm, MakePorts(nextRandom), dir.path()};
    again.Form_Load();
    EXPECT_FALSE(nextForm[mnuOptionsShowForbidden].Checked);
    EXPECT_TRUE(nextForm[mnuOptionsMoveNumbers].Checked);
    EXPECT_EQ(next.Settings.ShowForbidden, 0);
    EXPECT_EQ(next.Settings.MoveNumbers, 1);

    // Load Default Mode && Options: crosses on, numbers off.
    again.RunMenuCommand(mnuOptionLoadDefault);
    EXPECT_TRUE(nextForm[mnuOptionsShowForbidden].Checked);
    EXPECT_FALSE(nextForm[mnuOptionsMoveNumbers].Checked);
}

}  // namespace
}  // namespace stonemark
