// The opening rules in the window: Options > Opening Rule and the options file, and each rule's
// steps played on the board, in the boxes and by the computer, before the game goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fake_ports.h"
#include "files/atomic_file.h"
#include "files/options_file.h"
#include "files/text.h"
#include "flow/main_form.h"
#include "game/rules/random.h"
#include "game/rules/renju.h"
#include "support/temp_dir.h"

namespace stonemark::testing {
namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class OpeningWindow : public ::testing::Test, protected FakePorts {
  protected:
    void Start() {
        flow.Form_Load();
        dialogs.shown.clear();
    }
    void Click(int x, int y) { flow.picArray_MouseDown(x * 15 + y, LeftButton); }
    const Opening& Current() { return flow.OpeningSteps().Current(); }
    const OpeningStep& Step() { return Current().Step(); }
    bool Running() { return flow.OpeningSteps().Running(); }
    std::string Status() const { return form[lbStatus2].Caption; }
    // The rule, then the opening rule, chosen in the menus.
    void Rules(Control rule, Control opening) {
        flow.RunMenuCommand(rule);
        flow.RunMenuCommand(opening);
    }
    // The game's stones, in order.
    std::vector<Point> Played() const {
        std::vector<Point> points;
        for (int i = 0; i <= s.MoveTop; ++i)
            points.push_back({s.Moves[i].X, s.Moves[i].Y});
        return points;
    }
    // The panel of the seat that began with Black.
    PlayerInfo& FirstPanel() { return firstIsPlayer1 ? s.Player1 : s.Player2; }
    PlayerInfo& SecondPanel() { return firstIsPlayer1 ? s.Player2 : s.Player1; }
    void NoteFirst() { firstIsPlayer1 = s.Player1.Side == Black; }
    // Two people play the Swap opening's three stones (b14 c14 d14) and White keeps its colour.
    void PeopleEndASwapOpening() {
        Start();
        Rules(mnuOptionsRuleNoRules, mnuOpeningSwap);
        flow.RunMenuCommand(mnuOptionsModeUserUser);
        dialogs.answers = {Answer::No};
        Click(1, 1);
        Click(1, 2);
        Click(1, 3);
    }
    // The user answers whatever point step is theirs with the first point the step takes,
    // from the centre out; boxes answer as the fakes are told.  Until the opening is done.
    void UserPlaysOn(int limit = 40) {
        for (int i = 0; i < limit && Running(); ++i) {
            const int before = static_cast<int>(Current().Answers().size());
            const OpeningStep step = Step();
            bool clicked = false;
            for (int r = 0; r < 8 && !clicked; ++r)
                for (int x = 7 - r; x <= 7 + r && !clicked; ++x)
                    for (int y = 7 - r; y <= 7 + r && !clicked; ++y) {
                        const Point p{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
                        if (Current().Check(p) != OpeningRefusal::None) continue;
                        Click(x, y);
                        clicked = true;
                    }
            ASSERT_TRUE(clicked) << "no point for step " << static_cast<int>(step.act);
            ASSERT_GT(static_cast<int>(Current().Answers().size()) + (Running() ? 0 : 1), before);
        }
        ASSERT_FALSE(Running());
    }

    TempDir dir;
    GameState s;
    FormModel form;
    SeededRandom random{3};
    MainForm flow{
        s, form,
        MakePorts(random, {.fileDialogs = true, .window = true, .thinker = true, .choices = true}),
        dir.path()};
    bool firstIsPlayer1 = true;
};

// ---------------------------------------------------------------------------------------------
// The menu and the options file

TEST_F(OpeningWindow, TheMenuOffersEachRulesOwnOpeningsAndNoneByDefault) {
    Start();
    EXPECT_TRUE(form[mnuOpeningNone].Checked);
    EXPECT_EQ(s.Settings.OpeningRule, 0);
    EXPECT_EQ(MenuOf(mnuOpeningRif), mnuOptions);
    EXPECT_EQ(SubmenuOf(mnuOpeningSwap2), mnuOptionsOpening);
    EXPECT_TRUE(IsSubmenu(mnuOptionsOpening));
    // The free rule: Swap and Swap2.
    flow.RunMenuCommand(mnuOptionsRuleNoRules);
    for (Control c : {mnuOpeningNone, mnuOpeningSwap, mnuOpeningSwap2})
        EXPECT_TRUE(form[c].Enabled) << ControlName(c);
    for (Control c : {mnuOpeningRif, mnuOpeningSoosorv, mnuOpeningTaraguchi})
        EXPECT_FALSE(form[c].Enabled) << ControlName(c);
    // The advanced and the renju rule: the renju openings.
    for (Control rule : {mnuOptionsRuleDisable3344, mnuOptionsRuleRenju}) {
        flow.RunMenuCommand(rule);
        for (Control c : {mnuOpeningNone, mnuOpeningRif, mnuOpeningSoosorv, mnuOpeningTaraguchi})
            EXPECT_TRUE(form[c].Enabled) << ControlName(c);
        for (Control c : {mnuOpeningSwap, mnuOpeningSwap2})
            EXPECT_FALSE(form[c].Enabled) << ControlName(c);
    }
    flow.RunMenuCommand(mnuOpeningRif);
    EXPECT_TRUE(form[mnuOpeningRif].Checked);
    EXPECT_FALSE(form[mnuOpeningNone].Checked);
    EXPECT_TRUE(Has(form[lbStatus3].Caption, "OPENING: RIF")) << form[lbStatus3].Caption;
    // To the advanced rule RIF still fits; to the free rule it does not, and goes.
    flow.RunMenuCommand(mnuOptionsRuleDisable3344);
    EXPECT_EQ(s.Settings.OpeningRule, static_cast<int>(OpeningRule::Rif));
    flow.RunMenuCommand(mnuOptionsRuleNoRules);
    EXPECT_EQ(s.Settings.OpeningRule, 0);
    EXPECT_TRUE(form[mnuOpeningNone].Checked);
    EXPECT_FALSE(Has(form[lbStatus3].Caption, "OPENING")) << form[lbStatus3].Caption;
    // Not during a game, as the rules.
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    EXPECT_FALSE(form[mnuOptionsOpening].Enabled);
    EXPECT_FALSE(form[mnuOpeningSwap].Enabled);
}

TEST_F(OpeningWindow, SoosorvAndTaraguchiAskForTheirNumberOfOffers) {
    Start();
    flow.RunMenuCommand(mnuOptionsRuleRenju);
    choices.answers = {8};
    flow.RunMenuCommand(mnuOpeningSoosorv);
    ASSERT_EQ(choices.shown.size(), 1u);
    EXPECT_TRUE(Has(choices.shown[0].text, "how many fifth stones")) << choices.shown[0].text;
    EXPECT_EQ(s.Settings.OpeningRule, static_cast<int>(OpeningRule::Soosorv));
    EXPECT_EQ(s.Settings.OpeningOffers, 8);
    EXPECT_TRUE(Has(form[lbStatus3].Caption, "OPENING: Soos\u00f5rv-8")) << form[lbStatus3].Caption;
    // A cancelled box leaves the opening rule as it was.
    choices.answers = {std::nullopt};
    flow.RunMenuCommand(mnuOpeningTaraguchi);
    EXPECT_EQ(s.Settings.OpeningRule, static_cast<int>(OpeningRule::Soosorv));
    EXPECT_TRUE(form[mnuOpeningSoosorv].Checked);
    EXPECT_FALSE(form[mnuOpeningTaraguchi].Checked);
}

TEST_F(OpeningWindow, TheOpeningRuleIsRememberedAndOlderFilesReadAsBefore) {
    Start();
    flow.RunMenuCommand(mnuOptionRemember);
    std::string text = ReadWholeFile(flow.OptionsPath()).value_or("");
    EXPECT_FALSE(Has(text, "Opening")) << "a file without an opening rule stays as it was";
    flow.RunMenuCommand(mnuOptionsRuleRenju);
    choices.answers = {7};
    flow.RunMenuCommand(mnuOpeningTaraguchi);
    text = ReadWholeFile(flow.OptionsPath()).value_or("");
    EXPECT_TRUE(Has(text, "OpeningRule=3\r\nOpeningOffers=7\r\n")) << text;

    // Read again by another start of the program.
    GameState again;
    FormModel againForm;
    MainForm other{again, againForm, MakePorts(random), dir.path()};
    other.Form_Load();
    EXPECT_EQ(again.Settings.OpeningRule, static_cast<int>(OpeningRule::Taraguchi));
    EXPECT_EQ(again.Settings.OpeningOffers, 7);
    EXPECT_TRUE(againForm[mnuOpeningTaraguchi].Checked);

    // A copy from before opening rules reads a line "KEY=value" by its key: EnginePath takes
    // any text, every other value must be a whole number that fits 16 bits (or the file is
    // not read), and a key it does not know is passed over.  The keys it knew:
    const std::set<std::string> olderKeys = {
        "ENGINEPATH", "MODE",          "SOUND",  "REMIND",        "RULE",       "EMAILREMINDER",
        "MASTER",     "MASTERSECONDS", "ENGINE", "SHOWFORBIDDEN", "MOVENUMBERS"};
    std::vector<std::string> unknown;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = UpperAscii(line.substr(0, equals));
        if (key != "ENGINEPATH") {
            EXPECT_TRUE(ToInt16(LeadingValue(line.substr(equals + 1)))) << line;
        }
        if (olderKeys.count(key) == 0) unknown.push_back(line);
    }
    // Music is written as it always was, and passed over as ever; the opening rule's two
    // lines are the only others.
    EXPECT_EQ(unknown, (std::vector<std::string>{"Music=0", "OpeningRule=3", "OpeningOffers=7"}));
    // Without them the file is as a copy from before would write it, and reads as such.
    std::string without = text;
    without.erase(without.find("OpeningRule=3\r\nOpeningOffers=7\r\n"),
                  std::string("OpeningRule=3\r\nOpeningOffers=7\r\n").size());
    SettingsRecord read;
    std::int16_t reminder = 1;
    ASSERT_EQ(ReadOptionsText(without, read, reminder), OptionsRead::Ok);
    EXPECT_EQ(read.Rule, RenjuRule);
    EXPECT_EQ(read.OpeningRule, 0);
}

TEST_F(OpeningWindow, AnOlderOrForeignOptionsFileStartsWithoutAnOpening) {
    struct Case {
        const char* file;
        int opening;
        int offers;
    };
    const Case cases[] = {
        {"Mode=2\r\nRule=1\r\nRemind=1\r\nSound=1\r\nMusic=0\r\nEmailReminder=1\r\n", 0, 10},
        {"Rule=1\r\nOpeningRule=1\r\n", 1, 10},
        {"Rule=0\r\nOpeningRule=1\r\n", 0, 10},  // RIF does not fit the free rule
        {"Rule=0\r\nOpeningRule=9\r\n", 0, 10},  // a later copy's opening
        {"Rule=3\r\nOpeningRule=2\r\nOpeningOffers=40\r\n", 2, 10},
        {"Rule=0\r\nOpeningRule=5\r\nOpeningOffers=4\r\n", 5, 4},
    };
    for (const Case& c : cases) {
        TempDir folder;
        WriteBytes(folder.path() / "default.qop", c.file);
        GameState state;
        FormModel model;
        MainForm window{state, model, MakePorts(random), folder.path()};
        window.Form_Load();
        EXPECT_EQ(state.Settings.OpeningRule, c.opening) << c.file;
        EXPECT_EQ(state.Settings.OpeningOffers, c.offers) << c.file;
    }
}

// ---------------------------------------------------------------------------------------------
// Two people

TEST_F(OpeningWindow, RifBetweenTwoPeopleWithASwapARefusedStoneAndASymmetricOffer) {
    Start();
    Rules(mnuOptionsRuleRenju, mnuOpeningRif);
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    NoteFirst();
    const std::string first = FirstPanel().Name;
    const std::string second = SecondPanel().Name;
    ASSERT_TRUE(Running());
    EXPECT_EQ(s.MoveTop, -1) << "no stone before the first player places one";
    EXPECT_TRUE(form[cmdSwapSide].Visible) << "the two may still trade places";
    EXPECT_EQ(Status(), "Black (" + first + "): place stone 1 on the centre point");
    EXPECT_EQ(form.openingArea, 1);

    Click(6, 6);  // off the centre
    EXPECT_EQ(Status(), "Stone 1 goes on the centre of the board.");
    EXPECT_EQ(sounds.Count(Sound::Wrong), 1);
    EXPECT_EQ(s.MoveTop, -1);
    Click(7, 7);
    EXPECT_FALSE(form[cmdSwapSide].Visible);
    EXPECT_EQ(form.openingArea, 3);
    EXPECT_EQ(Status(), "Black (" + first + "): place stone 2 in the central 3 x 3 square");
    Click(6, 7);
    EXPECT_EQ(form.points[6 * 15 + 7], White) << "stone 2 is White's, placed by the first";
    Click(11, 7);  // outside the 5 x 5 square
    EXPECT_EQ(Status(), "Stone 3 goes in the central 5 x 5 square.");
    EXPECT_EQ(sounds.Count(Sound::Wrong), 2);
    EXPECT_EQ(s.MoveTop, 1);

    dialogs.answers = {Answer::Yes};  // the second takes Black
    Click(9, 7);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Swap");
    EXPECT_EQ(dialogs.shown[0].buttons, Buttons::YesNo);
    EXPECT_TRUE(Has(dialogs.shown[0].text, second + ", take Black? You would then play Black, "
                                                    "and your opponent (White) plays stone 4."))
        << dialogs.shown[0].text;
    EXPECT_EQ(SecondPanel().Side, Black);
    EXPECT_EQ(FirstPanel().Side, White);
    EXPECT_EQ(form.openingArea, 0) << "stone 4 goes anywhere: no square";
    EXPECT_EQ(Status(), "White (" + first + "): place stone 4 anywhere");
    EXPECT_TRUE(form[FirstPanel().Side == s.Player1.Side ? TimerPlayer1 : TimerPlayer2].Enabled)
        << "the clock of the one who answers runs";

    Click(3, 7);
    EXPECT_EQ(Status(), "Black (" + second + "): offer fifth stone 1 of 2 (no two symmetric)");
    // The stones are symmetric about column 7: (5, 5) and (5, 9) are the same offer.
    Click(5, 5);
    EXPECT_EQ(form.openingOffers, std::vector<int>{5 * 15 + 5});
    EXPECT_EQ(form.points[5 * 15 + 5], Empty) << "an offer is a mark, not a stone";
    Click(5, 9);
    EXPECT_EQ(Status(), "That offer is symmetric to one already made: both lead to the same game.");
    EXPECT_EQ(form.openingOffers.size(), 1u);
    EXPECT_EQ(sounds.Count(Sound::Wrong), 3);
    Click(10, 10);
    EXPECT_EQ(form.openingOffers, (std::vector<int>{5 * 15 + 5, 10 * 15 + 10}));
    EXPECT_EQ(Status(), "White (" + first + "): choose one of the 2 offered fifth stones");

    Click(0, 0);
    EXPECT_EQ(Status(), "Choose one of the offered fifth stones.");
    Click(10, 10);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(form.openingOffers.empty());
    EXPECT_EQ(Played(), (std::vector<Point>{{7, 7}, {6, 7}, {9, 7}, {3, 7}, {10, 10}}));
    EXPECT_EQ(s.SideToMove, White);
    EXPECT_TRUE(Has(Status(), "Renju Rule")) << Status();

    // The game goes on as any other: White's stone 6, then Black's.
    Click(0, 0);
    EXPECT_EQ(s.Board[0][0], White);
    EXPECT_EQ(s.MoveTop, 5);
    EXPECT_EQ(s.SideToMove, Black);
}

TEST_F(OpeningWindow, Swap2BetweenTwoPeopleEachOfItsThreeChoices) {
    struct Case {
        int choice;        // the second's: stay White, take Black, place two
        Answer finalSwap;  // the first's, after two more stones
        int stones;
        bool firstBlack;  // at the end
    };
    const Case cases[] = {{0, Answer::No, 3, true},
                          {1, Answer::No, 3, false},
                          {2, Answer::Yes, 5, false},
                          {2, Answer::No, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        flow.Form_Load();
        dialogs.shown.clear();
        choices.shown.clear();
        Rules(mnuOptionsRuleNoRules, mnuOpeningSwap2);
        flow.RunMenuCommand(mnuOptionsModeUserUser);
        NoteFirst();
        Click(0, 0);  // anywhere
        Click(0, 1);
        choices.answers = {c.choice};
        dialogs.answers = {c.finalSwap};
        Click(14, 14);
        ASSERT_EQ(choices.shown.size(), 1u);
        EXPECT_EQ(choices.shown[0].buttons,
                  (std::vector<std::string>{"Stay White", "Take Black", "Place Stones 4 and 5"}));
        EXPECT_TRUE(Has(choices.shown[0].text, SecondPanel().Name + " (White)"));
        if (c.choice == 2) {
            EXPECT_EQ(Status(), "White (" + SecondPanel().Name + "): place stone 4 anywhere");
            Click(5, 5);
            Click(6, 6);  // stone 5, Black's, by the second
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_TRUE(Has(dialogs.shown[0].text, FirstPanel().Name + ", take White?"))
                << dialogs.shown[0].text;
            EXPECT_TRUE(Has(dialogs.shown[0].text, "You would then play White and play stone 6."))
                << dialogs.shown[0].text;
        } else {
            EXPECT_TRUE(dialogs.shown.empty());
        }
        EXPECT_FALSE(Running());
        EXPECT_EQ(s.MoveTop + 1, c.stones);
        EXPECT_EQ(FirstPanel().Side == Black, c.firstBlack);
        // White plays next, stone 4 or stone 6, and that is the seat that ends up White.
        EXPECT_EQ(s.SideToMove, White);
        EXPECT_EQ((c.firstBlack ? SecondPanel() : FirstPanel()).Side, s.SideToMove);
        EXPECT_TRUE(form[(c.firstBlack ? SecondPanel() : FirstPanel()).Side == s.Player1.Side
                             ? TimerPlayer1
                             : TimerPlayer2]
                        .Enabled)
            << "the clock of the one to move runs";
        EXPECT_EQ(SecondPanel().Side, Opposite(FirstPanel().Side));
        flow.EndGame();
    }
}

TEST_F(OpeningWindow, SoosorvBetweenTwoPeopleDeclaresOffersAndSwapsTwice) {
    Start();
    flow.RunMenuCommand(mnuOptionsRuleDisable3344);
    choices.answers = {10};
    flow.RunMenuCommand(mnuOpeningSoosorv);
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    NoteFirst();
    dialogs.answers = {Answer::No, Answer::Yes};  // no swap after 3; a swap after the declaration
    choices.answers = {3};
    Click(7, 7);
    Click(7, 8);
    Click(8, 8);
    Click(2, 2);                          // stone 4, by the second as White
    ASSERT_EQ(choices.shown.size(), 2u);  // the menu's N, then White's declaration
    EXPECT_TRUE(Has(choices.shown[1].text, "how many fifth stones must Black offer? (1 to 10)"))
        << choices.shown[1].text;
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(Has(dialogs.shown[1].text, FirstPanel().Name + ", take White?"))
        << dialogs.shown[1].text;
    EXPECT_TRUE(Has(dialogs.shown[1].text, "offers 3 fifth stones")) << dialogs.shown[1].text;
    EXPECT_EQ(FirstPanel().Side, White);
    EXPECT_EQ(Step().act, OpeningAct::Offer);
    EXPECT_EQ(Step().seat, Seat::Second);
    Click(12, 12);
    Click(12, 13);
    Click(13, 12);
    EXPECT_EQ(form.openingOffers.size(), 3u);
    EXPECT_EQ(Step().act, OpeningAct::Choose);
    Click(12, 13);
    EXPECT_FALSE(Running());
    EXPECT_EQ(s.MoveTop, 4);
    EXPECT_EQ(s.Board[12][13], Black);
    EXPECT_EQ(s.Board[12][12], Empty) << "the offers not chosen go";
}

TEST_F(OpeningWindow, TaraguchiBetweenTwoPeopleBothWaysOfTheFifthStone) {
    for (const int fifth : {0, 1}) {
        SCOPED_TRACE(fifth);
        flow.Form_Load();
        dialogs.shown.clear();
        choices.shown.clear();
        flow.RunMenuCommand(mnuOptionsRuleRenju);
        choices.answers = {2};
        flow.RunMenuCommand(mnuOpeningTaraguchi);
        flow.RunMenuCommand(mnuOptionsModeUserUser);
        NoteFirst();
        dialogs.answers = {Answer::No, Answer::Yes, Answer::No, Answer::No, Answer::Yes};
        Click(7, 7);
        EXPECT_EQ(form.openingArea, 3);
        Click(4, 4);  // outside the 3 x 3 square
        EXPECT_EQ(Status(), "Stone 2 goes in the central 3 x 3 square.");
        Click(6, 6);
        EXPECT_EQ(SecondPanel().Side, Black) << "the first swapped after stone 2";
        EXPECT_EQ(form.openingArea, 5);
        Click(5, 5);
        EXPECT_EQ(form.openingArea, 7);
        choices.answers = {std::nullopt, fifth};  // the first box is closed unanswered
        Click(4, 7);
        EXPECT_EQ(dialogs.shown.size(), 4u);
        EXPECT_EQ(Step().act, OpeningAct::FifthChoice);
        EXPECT_EQ(Status(), "Black (" + SecondPanel().Name +
                                "): place stone 5 in the central 9 x 9 square, or offer 2 fifth "
                                "stones");
        Click(0, 0);  // a click on the board asks again
        ASSERT_EQ(choices.shown.size(), 3u);
        EXPECT_EQ(choices.shown[2].buttons,
                  (std::vector<std::string>{"Place Stone 5", "Offer 2 Fifth Stones"}));
        if (fifth == 0) {
            EXPECT_EQ(form.openingArea, 9);
            Click(1, 1);
            EXPECT_EQ(Status(), "Stone 5 goes in the central 9 x 9 square.");
            Click(3, 3);
            ASSERT_EQ(dialogs.shown.size(), 5u);
        } else {
            Click(0, 0);
            Click(14, 14);  // the same stone rotated: the four stones do not map onto themselves
            EXPECT_EQ(Step().act, OpeningAct::Choose);
            Click(0, 0);
        }
        EXPECT_FALSE(Running());
        EXPECT_EQ(s.MoveTop, 4);
        EXPECT_EQ(s.SideToMove, White);
        flow.EndGame();
    }
}

TEST_F(OpeningWindow, SwapBetweenTwoPeople) {
    Start();
    Rules(mnuOptionsRuleNoRules, mnuOpeningSwap);
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    NoteFirst();
    dialogs.answers = {Answer::Yes};
    Click(1, 1);
    Click(1, 2);
    Click(1, 3);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(Has(dialogs.shown[0].text,
                    "You would then play Black, and your opponent (White) "
                    "plays stone 4."))
        << dialogs.shown[0].text;
    EXPECT_FALSE(Running());
    EXPECT_EQ(FirstPanel().Side, White);
    EXPECT_EQ(s.SideToMove, White);
    Click(2, 2);
    EXPECT_EQ(s.Board[2][2], White);
}

TEST_F(OpeningWindow, UndoTakesBackTheLastAnswerBetweenTwoPeople) {
    Start();
    Rules(mnuOptionsRuleRenju, mnuOpeningRif);
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    NoteFirst();
    dialogs.answers = {Answer::Yes, Answer::No};
    Click(7, 7);
    Click(7, 8);
    Click(8, 8);  // then the swap: Yes
    EXPECT_EQ(FirstPanel().Side, White);
    flow.RunMenuCommand(mnuToolsUndo);  // back to stone 3, the swap with it
    EXPECT_EQ(s.MoveTop, 1);
    EXPECT_EQ(s.Board[8][8], Empty);
    EXPECT_EQ(form.points[8 * 15 + 8], Empty);
    EXPECT_EQ(FirstPanel().Side, Black);
    EXPECT_EQ(Step().act, OpeningAct::Place);
    EXPECT_EQ(Step().stoneNumber, 3);
    Click(8, 6);  // and this time no swap
    EXPECT_EQ(FirstPanel().Side, Black);
    EXPECT_EQ(Step().stoneNumber, 4);
}

// Once the opening is over its stones stay: Undo takes back the stones played after them and
// no more, and the game saved then loads again with its opening.
TEST_F(OpeningWindow, UndoAfterTheOpeningStopsAtItsStonesBetweenTwoPeople) {
    Start();
    Rules(mnuOptionsRuleRenju, mnuOpeningRif);
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    dialogs.answers = {Answer::No};
    for (const auto& [x, y] : {std::pair{7, 7}, {6, 7}, {9, 7}, {3, 7}, {5, 5}, {10, 10}, {10, 10}})
        Click(x, y);
    ASSERT_FALSE(Running());
    const std::vector<Point> opened = Played();
    ASSERT_EQ(opened.size(), 5u);
    Click(0, 0);  // White's stone 6
    ASSERT_EQ(s.MoveTop, 5);
    flow.RunMenuCommand(mnuToolsUndo);
    EXPECT_EQ(s.MoveTop, 4);
    EXPECT_EQ(s.SideToMove, White);
    for (int i = 0; i < 3; ++i)
        flow.RunMenuCommand(mnuToolsUndo);
    EXPECT_EQ(Played(), opened) << "the opening's stones are not taken back";
    EXPECT_EQ(s.Board[10][10], Black);
    EXPECT_EQ(form.points[10 * 15 + 10], Black);
    EXPECT_EQ(s.SideToMove, White);

    dialogs.shown.clear();
    const std::filesystem::path saved = dir.path() / "undone.txt";
    fileDialogs.answers.push_back(saved.string());
    flow.RunMenuCommand(mnuGameSaveGame);
    const std::string text = ReadWholeFile(saved).value_or("");
    EXPECT_TRUE(Has(text, "Opening moves: h8 h9 h6 keep h12 f10 k5 k5\r\n")) << text;
    flow.EndGame();
    dialogs.answers = {Answer::Yes};  // go on from the position
    fileDialogs.answers.push_back(saved.string());
    flow.RunMenuCommand(mnuGameLoadPosition);
    for (const auto& shown : dialogs.shown)
        EXPECT_NE(shown.title, "Error") << shown.text;
    EXPECT_EQ(Played(), opened);
    ASSERT_NE(flow.GameOpening(), nullptr);
    EXPECT_TRUE(flow.GameOpening()->Done());
}

TEST_F(OpeningWindow, UndoAfterTheOpeningStopsAtItsStonesAgainstTheComputer) {
    Start();
    Rules(mnuOptionsRuleNoRules, mnuOpeningSwap);
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    UserPlaysOn();
    ASSERT_EQ(s.SideToMove, s.UserSide);
    const std::vector<Point> before = Played();
    // Undo now would take back stone 3 with the stone after it, or stones 2 and 3.
    flow.RunMenuCommand(mnuToolsUndo);
    EXPECT_EQ(Played(), before);
    EXPECT_EQ(s.UndoCount, 0);
    // A stone of the user's and the computer's answer are taken back, and no more.
    for (int x = 0; x < 15 && s.MoveTop + 1 == static_cast<int>(before.size()); ++x)
        for (int y = 0; y < 15 && s.MoveTop + 1 == static_cast<int>(before.size()); ++y)
            if (s.Board[x][y] == Empty && x + y < 6) Click(x, y);
    ASSERT_EQ(s.MoveTop + 1, static_cast<int>(before.size()) + 2);
    flow.RunMenuCommand(mnuToolsUndo);
    EXPECT_EQ(Played(), before);
    flow.RunMenuCommand(mnuToolsUndo);
    EXPECT_EQ(Played(), before);
    EXPECT_EQ(s.UndoCount, 1);
    EXPECT_EQ(s.SideToMove, s.UserSide);
}

// A game whose moves no longer agree with its opening is saved without it, so that the
// program reads its own file.
TEST_F(OpeningWindow, AGameWhoseMovesLeftItsOpeningIsSavedWithoutIt) {
    PeopleEndASwapOpening();
    ASSERT_FALSE(Running());
    // The stones changed under the opening (as an Undo past it once did).
    s.Board[1][3] = Empty;
    s.Moves[2] = {4, 4, Black};
    s.Board[4][4] = Black;
    const std::filesystem::path saved = dir.path() / "left.txt";
    fileDialogs.answers.push_back(saved.string());
    flow.RunMenuCommand(mnuGameSaveGame);
    const std::string text = ReadWholeFile(saved).value_or("");
    EXPECT_FALSE(Has(text, "Opening")) << text;
    flow.EndGame();
    dialogs.shown.clear();
    dialogs.answers = {Answer::Yes};
    fileDialogs.answers.push_back(saved.string());
    flow.RunMenuCommand(mnuGameLoadPosition);
    for (const auto& shown : dialogs.shown)
        EXPECT_NE(shown.title, "Error") << shown.text;
    EXPECT_EQ(s.MoveTop, 2);
}

TEST_F(OpeningWindow, ASavedGameNamesItsOpeningAndKeepsItWhenLoadedAndSavedAgain) {
    PeopleEndASwapOpening();
    Click(2, 2);
    const std::filesystem::path saved = dir.path() / "swap.txt";
    fileDialogs.answers.push_back(saved.string());
    flow.RunMenuCommand(mnuGameSaveGame);
    std::string text = ReadWholeFile(saved).value_or("");
    EXPECT_TRUE(Has(text, "Opening: Swap\r\nOpening moves: b14 c14 d14 keep\r\n")) << text;

    flow.EndGame();
    flow.RunMenuCommand(mnuOptionsRuleDisable3344);  // the opening comes from the file
    dialogs.answers = {Answer::Yes};                 // go on from the position
    fileDialogs.answers.push_back(saved.string());
    flow.RunMenuCommand(mnuGameLoadPosition);
    ASSERT_EQ(s.MoveTop, 3);
    EXPECT_FALSE(Running()) << "a position goes on from its stones";
    const std::filesystem::path again = dir.path() / "again.txt";
    fileDialogs.answers.push_back(again.string());
    flow.RunMenuCommand(mnuGameSaveGame);
    text = ReadWholeFile(again).value_or("");
    EXPECT_TRUE(Has(text, "Opening moves: b14 c14 d14 keep\r\n")) << text;

    // A file whose opening's stones are not its first moves is refused.
    std::string altered = text;
    altered.replace(altered.find("d14 keep"), 8, "e14 keep");
    const std::filesystem::path wrong = dir.path() / "wrong.txt";
    WriteBytes(wrong, altered);
    flow.EndGame();
    dialogs.shown.clear();
    fileDialogs.answers.push_back(wrong.string());
    flow.RunMenuCommand(mnuGameLoadPosition);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_TRUE(Has(dialogs.shown.back().text,
                    "The moves do not agree with the stones of the opening Swap."))
        << dialogs.shown.back().text;

    // A new game without an opening rule saves none.
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    Click(7, 7);
    const std::filesystem::path plain = dir.path() / "plain.txt";
    fileDialogs.answers.push_back(plain.string());
    flow.RunMenuCommand(mnuGameSaveGame);
    EXPECT_FALSE(Has(ReadWholeFile(plain).value_or(""), "Opening"));
}

// A game saved in the middle of its opening and loaded as a position plays on in it, and is
// saved and loaded again as often as wanted.
TEST_F(OpeningWindow, APositionSavedDuringTheOpeningPlaysOnInIt) {
    Start();
    Rules(mnuOptionsRuleRenju, mnuOpeningRif);
    flow.RunMenuCommand(mnuOptionsModeUserUser);
    NoteFirst();
    const std::string first = FirstPanel().Name;
    Click(7, 7);
    Click(6, 7);
    auto saveAndLoad = [this](const std::string& name) {
        const std::filesystem::path file = dir.path() / name;
        fileDialogs.answers.push_back(file.string());
        flow.RunMenuCommand(mnuGameSavePosition);
        const std::string text = ReadWholeFile(file).value_or("");
        flow.EndGame();
        flow.RunMenuCommand(mnuOptionsRuleNoRules);  // the rule and the opening come from the file
        dialogs.shown.clear();
        fileDialogs.answers.push_back(file.string());
        flow.RunMenuCommand(mnuGameLoadPosition);
        for (const auto& shown : dialogs.shown)
            EXPECT_NE(shown.title, "Error") << shown.text << "\n" << text;
        return text;
    };
    std::string text = saveAndLoad("mid.txt");
    EXPECT_TRUE(Has(text, "Opening: RIF\r\nOpening moves: h8 h9\r\n")) << text;
    ASSERT_TRUE(Running()) << "the opening goes on";
    EXPECT_EQ(s.MoveTop, 1);
    EXPECT_EQ(Step().stoneNumber, 3);
    EXPECT_EQ(form.openingArea, 5);
    EXPECT_EQ(Status(), "Black (" + first + "): place stone 3 in the central 5 x 5 square");
    Click(11, 7);  // outside the square: still refused
    EXPECT_EQ(s.MoveTop, 1);

    dialogs.answers = {Answer::No};
    Click(9, 7);  // stone 3, and the second keeps White
    EXPECT_EQ(Step().stoneNumber, 4);
    text = saveAndLoad("again.txt");
    EXPECT_TRUE(Has(text, "Opening moves: h8 h9 h6 keep\r\n")) << text;
    ASSERT_TRUE(Running());
    EXPECT_EQ(Step().act, OpeningAct::Place);
    EXPECT_EQ(Step().stoneNumber, 4);
    EXPECT_EQ(Step().seat, Seat::Second);
    Click(3, 7);
    Click(5, 5);
    text = saveAndLoad("offers.txt");
    ASSERT_TRUE(Running());
    EXPECT_EQ(form.openingOffers, std::vector<int>{5 * 15 + 5}) << "the offer made is shown";
    EXPECT_EQ(Step().act, OpeningAct::Offer);
    Click(10, 10);
    Click(10, 10);
    ASSERT_FALSE(Running());
    EXPECT_EQ(Played(), (std::vector<Point>{{7, 7}, {6, 7}, {9, 7}, {3, 7}, {10, 10}}));
    Click(0, 0);  // White's stone 6
    text = saveAndLoad("after.txt");
    EXPECT_TRUE(Has(text, "Opening moves: h8 h9 h6 keep h12 f10 k5 k5\r\n")) << text;
    EXPECT_FALSE(Running());
    EXPECT_EQ(s.MoveTop, 5);
    EXPECT_EQ(s.SideToMove, Black);
}

// Against the computer the loaded opening's steps are the computer's and the user's as the
// panels say; a file saved before the first stone begins the opening again.
TEST_F(OpeningWindow, APositionSavedDuringTheOpeningAgainstTheComputerPlaysOn) {
    Start();
    Rules(mnuOptionsRuleRenju, mnuOpeningRif);
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    const std::filesystem::path empty = dir.path() / "empty.txt";
    fileDialogs.answers.push_back(empty.string());
    flow.RunMenuCommand(mnuGameSavePosition);
    Click(7, 7);
    Click(6, 7);
    const std::filesystem::path file = dir.path() / "mid.txt";
    fileDialogs.answers.push_back(file.string());
    flow.RunMenuCommand(mnuGameSavePosition);
    for (const std::filesystem::path& saved : {file, empty}) {
        SCOPED_TRACE(saved.filename().string());
        flow.EndGame();
        flow.RunMenuCommand(mnuOptionsRuleNoRules);
        dialogs.shown.clear();
        fileDialogs.answers.push_back(saved.string());
        flow.RunMenuCommand(mnuGameLoadPosition);
        for (const auto& shown : dialogs.shown)
            EXPECT_NE(shown.title, "Error") << shown.text;
        ASSERT_TRUE(Running());
        EXPECT_EQ(s.Player1.Side, Black);
        EXPECT_EQ(s.PcSide, White);
        EXPECT_EQ(Step().seat, Seat::First);
        EXPECT_EQ(Step().stoneNumber, saved == file ? 3 : 1);
        UserPlaysOn();
        ASSERT_FALSE(s.GameOver);
        EXPECT_TRUE(Current().Done());
        EXPECT_EQ(s.Player2.Side, s.PcSide);
        EXPECT_EQ(s.Player1.Side, s.UserSide);
        EXPECT_EQ(s.SideToMove, s.UserSide) << "where the computer was to move, it moved";
    }
}

// ---------------------------------------------------------------------------------------------
// Against the computer

struct ComputerCase {
    Control mode;     // which of PC vs USER and USER vs PC
    Control rule;     // the rule
    Control opening;  // the opening rule
    bool master;
};

class OpeningAgainstComputer : public OpeningWindow,
                               public ::testing::WithParamInterface<ComputerCase> {};

TEST_P(OpeningAgainstComputer, TheOpeningIsPlayedToItsEndAndTheGameGoesOn) {
    const ComputerCase& c = GetParam();
    Start();
    Rules(c.rule, c.opening);
    if (c.master) flow.RunMenuCommand(mnuLevelMaster);
    flow.RunMenuCommand(c.mode);
    ASSERT_FALSE(s.GameOver);
    // The first seat is whoever plays Black from the start: the computer in PC vs USER.
    if (c.mode == mnuOptionsModePCUser) {
        EXPECT_GE(s.MoveTop, 0) << "the computer placed its first stones";
    } else {
        EXPECT_EQ(s.MoveTop, -1);
        EXPECT_EQ(s.Player1.Side, Black);
    }
    UserPlaysOn();
    ASSERT_FALSE(Running());
    ASSERT_FALSE(s.GameOver);
    const Opening& done = Current();
    ASSERT_TRUE(done.Done());
    const std::vector<Point> played = Played();
    ASSERT_GE(played.size(), done.Stones().size());
    for (std::size_t i = 0; i < done.Stones().size(); ++i)
        EXPECT_EQ(played[i], done.Stones()[i]) << i;
    // The panels, the computer's colour and the user's agree after any swaps.
    EXPECT_EQ(s.Player2.Side, s.PcSide);
    EXPECT_EQ(s.Player1.Side, s.UserSide);
    EXPECT_EQ(s.Player1.Side, Opposite(s.Player2.Side));
    // Where the computer is to move after the opening, it has moved: the user is to play.
    EXPECT_EQ(s.SideToMove, s.UserSide);
    EXPECT_EQ(played.size() % 2 == 0 ? Black : White, s.SideToMove);
    EXPECT_FALSE(dialogs.shown.empty() && choices.shown.empty() && c.opening == mnuOpeningSwap2 &&
                 c.mode == mnuOptionsModePCUser)
        << "the user, second, was asked to choose";
    // The game goes on from the opening's stones: the user's stone, then the computer's.
    const int before = s.MoveTop;
    for (int x = 0; x < 15 && s.MoveTop == before; ++x)
        for (int y = 0; y < 15 && s.MoveTop == before; ++y)
            if (s.Board[x][y] == Empty && x + y < 6) Click(x, y);
    EXPECT_EQ(s.MoveTop, before + 2);
}

INSTANTIATE_TEST_SUITE_P(
    RifAndSwap2, OpeningAgainstComputer,
    ::testing::Values(
        ComputerCase{mnuOptionsModePCUser, mnuOptionsRuleRenju, mnuOpeningRif, false},
        ComputerCase{mnuOptionsModeUserPC, mnuOptionsRuleRenju, mnuOpeningRif, false},
        ComputerCase{mnuOptionsModePCUser, mnuOptionsRuleNoRules, mnuOpeningSwap2, false},
        ComputerCase{mnuOptionsModeUserPC, mnuOptionsRuleNoRules, mnuOpeningSwap2, false},
        ComputerCase{mnuOptionsModeUserPC, mnuOptionsRuleRenju, mnuOpeningRif, true},
        ComputerCase{mnuOptionsModePCUser, mnuOptionsRuleNoRules, mnuOpeningSwap2, true},
        ComputerCase{mnuOptionsModePCUser, mnuOptionsRuleDisable3344, mnuOpeningSoosorv, false},
        ComputerCase{mnuOptionsModeUserPC, mnuOptionsRuleRenju, mnuOpeningTaraguchi, false},
        ComputerCase{mnuOptionsModeUserPC, mnuOptionsRuleNoRules, mnuOpeningSwap, false}));

// PC vs USER: the computer, first, places stones 1 to 3; the user swaps and plays Black.
TEST_F(OpeningWindow, TheUserSwapsAgainstTheComputerAndPlaysBlack) {
    Start();
    Rules(mnuOptionsRuleRenju, mnuOpeningRif);
    dialogs.answers = {Answer::Yes};
    flow.RunMenuCommand(mnuOptionsModePCUser);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown[0].title, "Swap");
    EXPECT_TRUE(Has(dialogs.shown[0].text, "User, take Black?")) << dialogs.shown[0].text;
    EXPECT_EQ(s.Player1.Side, Black);
    EXPECT_EQ(s.UserSide, Black);
    EXPECT_EQ(s.PcSide, White);
    EXPECT_EQ(s.Player2.Side, White);
    ASSERT_EQ(s.MoveTop, 3) << "then the computer, White now, placed stone 4";
    EXPECT_EQ(Step().act, OpeningAct::Offer);
    EXPECT_TRUE(Has(Status(), "Black (User): offer fifth stone 1 of 2")) << Status();
    Click(0, 0);
    Click(14, 0);  // not symmetric: the computer's stone 4 breaks every symmetry but perhaps one
    if (Running()) Click(0, 14);
    ASSERT_FALSE(Running());
    EXPECT_EQ(s.MoveTop, 5) << "the computer chose stone 5 and played stone 6";
    EXPECT_EQ(s.SideToMove, Black);
}

// USER vs PC under Swap: the user's three stones give Black a clear lead, the computer takes
// Black, and says so.  With an engine chosen the level answers the opening's steps (engines play
// no opening rule), and what it says names the level.
TEST_F(OpeningWindow, AComputersSwapIsSaidByWhoeverAnswered) {
    for (const bool engine : {false, true}) {
        SCOPED_TRACE(engine ? "an engine chosen" : "the levels");
        if (engine) {
            flow.EndGame();
        } else {
            Start();
        }
        s.Settings.Engine = engine ? 1 : 0;
        s.Settings.Master = 0;
        Rules(mnuOptionsRuleNoRules, mnuOpeningSwap);
        flow.RunMenuCommand(mnuOptionsModeUserPC);
        Click(7, 7);
        Click(0, 14);
        dialogs.shown.clear();
        Click(7, 8);
        ASSERT_EQ(s.PcSide, Black) << "the computer took Black";
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, "Swap");
        EXPECT_EQ(dialogs.shown[0].text,
                  (engine ? "Level 1 for " + s.Player2.Name : std::string("PC1")) +
                      " swapped the colours: you now play White.");
    }
}

// Under RIF the computer answers a step after its swap: the step's line says the swap.
TEST_F(OpeningWindow, TheStepAfterAComputersSwapSaysIt) {
    Start();
    Rules(mnuOptionsRuleRenju, mnuOpeningRif);
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    Click(7, 7);
    Click(6, 7);
    Click(5, 7);  // three in a line: the computer takes Black, and White (the user) places 4
    ASSERT_EQ(s.PcSide, Black);
    ASSERT_TRUE(Running());
    EXPECT_TRUE(Has(Status(), "PC1 swapped and now plays Black. White (User): place stone 4"))
        << Status();
}

TEST_F(OpeningWindow, UndoAgainstTheComputerGoesBackToTheUsersLastStone) {
    Start();
    Rules(mnuOptionsRuleRenju, mnuOpeningRif);
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    Click(7, 7);
    Click(7, 8);
    Click(8, 8);  // the computer then decides on its swap, and perhaps places stone 4
    ASSERT_GE(s.MoveTop, 2);
    flow.RunMenuCommand(mnuToolsUndo);
    EXPECT_EQ(s.MoveTop, 1);
    EXPECT_EQ(Step().stoneNumber, 3);
    EXPECT_EQ(Step().seat, Seat::First);
    EXPECT_EQ(s.Player1.Side, Black) << "a swap taken back gives the colours back";
    EXPECT_EQ(s.PcSide, White);
    EXPECT_EQ(s.UndoCount, 1);
}

TEST_F(OpeningWindow, UndoWhileTheMasterThinksOfItsAnswerCallsItOff) {
    Start();
    Rules(mnuOptionsRuleRenju, mnuOpeningRif);
    flow.RunMenuCommand(mnuLevelMaster);
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    Click(7, 7);
    Click(7, 8);
    bool undone = false;
    clock.After(10, [this, &undone] {
        undone = true;
        flow.RunMenuCommand(mnuToolsUndo);
    });
    Click(8, 8);  // the master thinks whether to swap; Undo meanwhile
    ASSERT_TRUE(undone);
    EXPECT_FALSE(thinker.thinks.empty());
    EXPECT_TRUE(Running());
    EXPECT_EQ(s.MoveTop, 1);
    EXPECT_EQ(Step().stoneNumber, 3);
    EXPECT_EQ(s.Player1.Side, Black);
    EXPECT_EQ(Current().Answers().size(), 2u) << "nothing of the master's answer was given";
}

// Undo while the master thinks of its first move after the opening takes back no stone of it.
TEST_F(OpeningWindow, UndoWhileTheMasterThinksAfterTheOpeningKeepsItsStones) {
    Start();
    Rules(mnuOptionsRuleNoRules, mnuOpeningSwap);
    flow.RunMenuCommand(mnuLevelMaster);
    flow.RunMenuCommand(mnuOptionsModeUserPC);
    bool undone = false;
    // Every ten milliseconds while it thinks: once the opening is over, Undo.
    for (int t = 10; t <= 20'000; t += 10)
        clock.After(t, [this, &undone] {
            if (undone || Running() || s.SideToMove != s.PcSide || s.MoveTop != 2) return;
            undone = true;
            flow.RunMenuCommand(mnuToolsUndo);
        });
    dialogs.answers = {Answer::No};
    Click(0, 0);  // three stones apart: the computer keeps White and thinks of stone 4
    Click(14, 14);
    Click(0, 14);
    ASSERT_TRUE(undone) << "the computer did not think after the opening";
    EXPECT_EQ(s.Board[0][14], Black) << "stone 3 stays";
    EXPECT_GE(s.MoveTop, 2);
    EXPECT_EQ(s.UndoCount, 0);
}

TEST_F(OpeningWindow, TheDemonstrationPlaysTheOpeningToo) {
    Start();
    Rules(mnuOptionsRuleRenju, mnuOpeningRif);
    clock.After(60'000, [this] { flow.cmdReplayCancel_Click(); });
    flow.RunMenuCommand(mnuOptionsModePCPC);
    EXPECT_FALSE(Running());
    const std::vector<Point> played = Played();
    ASSERT_GE(played.size(), 5u);
    Opening check(OpeningRule::Rif, 10, 15);
    EXPECT_EQ(played[0], (Point{7, 7}));
    EXPECT_TRUE(check.InArea(played[1], 3));
    EXPECT_TRUE(check.InArea(played[2], 5));
    EXPECT_TRUE(s.GameOver);
}

TEST_F(OpeningWindow, ChallengeSeriesPlayWithoutAnOpening) {
    Start();
    Rules(mnuOptionsRuleNoRules, mnuOpeningSwap2);
    flow.Form_KeyDown(Key::F9, 0);
    ASSERT_TRUE(s.Challenging);
    EXPECT_FALSE(Running());
    EXPECT_FALSE(Has(form[lbStatus3].Caption, "OPENING")) << form[lbStatus3].Caption;
    Click(7, 7);
    EXPECT_EQ(s.MoveTop, 1) << "the user's stone and the computer's answer, as ever";
}

}  // namespace
}  // namespace stonemark::testing
