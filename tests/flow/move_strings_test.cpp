// Copying the game as a move string and pasting one as a position.
#include "flow/move_strings.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "fake_ports.h"
#include "files/move_string.h"
#include "flow/main_form.h"
#include "game/rules/random.h"
#include "support/temp_dir.h"

namespace stonemark {
namespace {

class MoveStringsTest : public ::testing::Test, protected testing::FakePorts {
  protected:
    void Start() { flow.Form_Load(); }
    bool Paste(const std::string& text) {
        clipboard.text = text;
        return flow.RunMenuCommand(mnuToolsPasteMoves);
    }
    std::string Copy() {
        flow.RunMenuCommand(mnuToolsCopyMoves);
        return clipboard.text;
    }

    testing::TempDir dir;
    GameState s;
    FormModel form;
    SeededRandom random{1};
    MainForm flow{s, form, MakePorts(random, {.clipboard = true}), dir.path()};
};

TEST_F(MoveStringsTest, ThePasteAndCopyItemsFollowSwitchSidesWithShortcutsOfTheirOwn) {
    Start();
    EXPECT_EQ(form[mnuToolsCross2].Caption, "-");
    EXPECT_EQ(form[mnuToolsCopyMoves].Caption, "&Copy Moves");
    EXPECT_EQ(form[mnuToolsPasteMoves].Caption, "Paste Moves as Posi&tion");
    EXPECT_EQ(MenuOf(mnuToolsCopyMoves), mnuTools);
    EXPECT_EQ(MenuOf(mnuToolsPasteMoves), mnuTools);
    EXPECT_EQ(mnuToolsCross2, mnuToolsSwapSides + 1);
    EXPECT_EQ(ShortcutOf(mnuToolsCopyMoves), "Ctrl+C");
    EXPECT_EQ(ShortcutOf(mnuToolsPasteMoves), "Ctrl+V");
    std::set<std::string_view> seen;
    for (int c = mnuGame; c <= mnuHelpAbout; ++c) {
        const auto shortcut = ShortcutOf(static_cast<Control>(c));
        if (!shortcut.empty()) {
            EXPECT_TRUE(seen.insert(shortcut).second) << shortcut << " is used twice";
        }
    }
}

TEST_F(MoveStringsTest, CopyPutsTheMovesOnTheClipboardOnceThereAreAny) {
    Start();
    clipboard.text = "untouched";
    EXPECT_EQ(Copy(), "untouched") << "no stone, nothing copied";
    EXPECT_EQ(clipboard.copies, 0);

    flow.mnuOptionsModeUserPC_Click();  // the user is Black
    flow.picArray_MouseDown(7 * 15 + 7, LeftButton);
    ASSERT_EQ(s.MoveTop, 1) << "the computer answered";
    const MoveEntry& reply = s.Moves[1];
    const std::string expected =
        "h8" + std::string(1, static_cast<char>('a' + reply.Y)) + std::to_string(15 - reply.X);
    EXPECT_EQ(Copy(), expected);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MoveStringsTest, PasteLoadsAPositionWithTheComputerOnTheSideThatMovedLast) {
    struct Case {
        Control modeBefore;  // the last game's mode, which the settings line names
        std::string moves;
        std::int16_t mode;
        Stone pcSide;
        std::string player1, player2;
    };
    const std::vector<Case> cases = {
        {mnuOptionsModePCUser, "h8i9g9", GameMode::PcVsUser, Black, "User", "PC1"},
        {mnuOptionsModePCUser, "h8i9", GameMode::UserVsPc, White, "User", "PC1"},
        {mnuOptionsModeUserPC, "H8 I9 G9", GameMode::PcVsUser, Black, "User", "PC1"},
        {mnuOptionsModeUserUser, "h8i9g9", GameMode::UserVsUser, Empty, "User1", "User2"},
        {mnuOptionsModePCPC, "h8i9", GameMode::UserVsUser, Empty, "User1", "User2"},
    };
    for (const Case& c : cases) {
        Start();
        flow.RunMenuCommand(c.modeBefore);
        flow.EndGame();
        dialogs.shown.clear();  // the demonstration's result
        ASSERT_TRUE(Paste(c.moves));
        EXPECT_TRUE(dialogs.shown.empty()) << c.moves;
        const MoveStringResult expected = ParseMoveString(c.moves, 15);
        ASSERT_EQ(s.MoveTop + 1, static_cast<int>(expected.points.size()));
        for (std::size_t i = 0; i < expected.points.size(); ++i) {
            const Point p = expected.points[i];
            const Stone side = i % 2 == 0 ? Black : White;
            EXPECT_EQ(s.Moves[i].Side, side);
            EXPECT_EQ(s.Board[p.X][p.Y], side);
            EXPECT_EQ(form.points[p.X * 15 + p.Y], side);
        }
        EXPECT_EQ(s.Settings.Mode, c.mode) << c.moves;
        EXPECT_EQ(s.PcSide, c.pcSide) << c.moves;
        EXPECT_EQ(s.SideToMove, expected.points.size() % 2 ? White : Black);
        EXPECT_EQ(s.Player1.Name, c.player1);
        EXPECT_EQ(s.Player2.Name, c.player2);
        EXPECT_FALSE(s.GameOver);
        EXPECT_FALSE(form[mnuToolsPasteMoves].Enabled) << "a game runs now";
        EXPECT_FALSE(form[mnuGameNewGame].Enabled);

        // While the game runs a paste does nothing; a copy gives the pasted game back.
        ASSERT_TRUE(Paste("a1"));
        EXPECT_EQ(s.MoveTop + 1, static_cast<int>(expected.points.size()));
        EXPECT_EQ(Copy(), FormatMoveString(expected.points, 15));
        flow.EndGame();
        EXPECT_TRUE(form[mnuToolsPasteMoves].Enabled) << "between games again";
    }
}

TEST_F(MoveStringsTest, APastedGameThatEndsInFiveIsOfferedAsAReplay) {
    Start();
    dialogs.answers = {Answer::No};
    ASSERT_TRUE(Paste("h8a1i8a2j8a3k8a4l8"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Warning");
    EXPECT_EQ(dialogs.shown[0].text,
              "It's a finished game not a position file. Do you want to replay it?");
    EXPECT_EQ(s.MoveTop, -1) << "No leaves the board as it was";
    EXPECT_TRUE(form[mnuToolsPasteMoves].Enabled);
}

TEST_F(MoveStringsTest, ABadPasteSaysWhyAndChangesNothing) {
    for (const std::string& bad :
         {std::string("h8 zz"), std::string(""), std::string("h8h8"), std::string("Hello, world"),
          std::string("h8a1i8a2j8a3k8a4l8a5"), std::string("a1h8a3i8a5j8a7k8a9l8o15")}) {
        Start();
        dialogs.shown.clear();
        ASSERT_TRUE(Paste(bad));
        ASSERT_EQ(dialogs.shown.size(), 1u) << bad;
        EXPECT_EQ(dialogs.shown[0].title, "Error");
        EXPECT_EQ(
            dialogs.shown[0].text.rfind("The clipboard holds no move string such as h8i9g9: ", 0),
            0u)
            << dialogs.shown[0].text;
        if (bad.size() > 15) {
            // Moves after a five: the game was over there, and the first move after it is named.
            EXPECT_NE(dialogs.shown[0].text.find("' is played after the five that ended the game"),
                      std::string::npos)
                << dialogs.shown[0].text;
            EXPECT_NE(dialogs.shown[0].text.find(bad.size() == 20 ? "'a5'" : "'o15'"),
                      std::string::npos)
                << dialogs.shown[0].text;
        }
        EXPECT_EQ(s.MoveTop, -1);
        EXPECT_TRUE(form[mnuGameNewGame].Enabled) << "still between games";
    }
}

TEST_F(MoveStringsTest, APasteIsPlayedMoveByMoveUnderTheRuleInForce) {
    const struct {
        const char* moves;
        std::int16_t rule;
        const char* refusal;  // null when the position loads
    } cases[] = {
        // G8 makes two open threes, with H8 I8 and with G9 G10.
        {"h8a1i8a3g9a5g10a7g8", 1,
         "Illegal position: move 9, 'g8', is forbidden for Black under the advanced rule."},
        {"h8a1i8a3g9a5g10a7g8", 0, nullptr},
        // G8 makes six with D8 E8 F8 and H8 I8: not a five under the advanced rule.
        {"d8a1e8a3f8a5h8a7i8a9g8", 1,
         "Illegal position: move 11, 'g8', is forbidden for Black under the advanced rule."},
        // A forbidden move before the five that would end the game is the one named.
        {"d8a1e8a3f8a5h8a7i8a9g8a11a12", 1,
         "Illegal position: move 11, 'g8', is forbidden for Black under the advanced rule."},
        // White may make six, and Black an exact five.
        {"a1d8a3e8a5f8a7h8a9i8b2", 1, nullptr},
        {"h8a1i8a3j8a5k8", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        Start();
        flow.EndGame();
        s.Settings.Rule = c.rule;
        dialogs.shown.clear();
        ASSERT_TRUE(Paste(c.moves));
        if (c.refusal) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].title, "Error");
            EXPECT_EQ(dialogs.shown[0].text, c.refusal);
            EXPECT_EQ(s.MoveTop, -1);
            EXPECT_TRUE(form[mnuGameNewGame].Enabled) << "still between games";
        } else {
            EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
            EXPECT_EQ(s.MoveTop + 1, static_cast<int>(ParseMoveString(c.moves, 15).points.size()));
            flow.EndGame();
        }
    }
}

TEST_F(MoveStringsTest, AMessageQuotesThePastedTextAsTyped) {
    const struct {
        const char* pasted;
        const char* quoted;
    } cases[] = {
        {"h8i9\xc3\xa9", "not a point at '\xc3\xa9'"},                                 // é
        {"h8 \xe5\x9b\x9b\xe4\xba\x94", "not a point at '\xe5\x9b\x9b\xe4\xba\x94'"},  // 四五
        {"h8 \xff", "not a point at '?'"},                                             // not UTF-8
    };
    for (const auto& c : cases) {
        Start();
        dialogs.shown.clear();
        ASSERT_TRUE(Paste(c.pasted));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_NE(dialogs.shown[0].text.find(c.quoted), std::string::npos) << dialogs.shown[0].text;
    }
}

TEST_F(MoveStringsTest, PastedRandomGamesCopyBackUnchanged) {
    std::mt19937 random(8);
    int played = 0;
    for (int game = 0; game < 30; ++game) {
        std::vector<Point> all;
        for (std::int16_t x = 0; x < 15; ++x)
            for (std::int16_t y = 0; y < 15; ++y)
                all.push_back({x, y});
        std::shuffle(all.begin(), all.end(), random);
        all.resize(1 + random() % 40);
        const std::string text = FormatMoveString(all, 15);
        Start();
        dialogs.answers = {Answer::No};  // a game that happens to end in five is not replayed
        ASSERT_TRUE(Paste(text));
        if (!dialogs.shown.empty()) continue;
        ++played;
        EXPECT_EQ(Copy(), text);
        flow.EndGame();
    }
    EXPECT_GT(played, 20);
}

}  // namespace
}  // namespace stonemark
