#include "form.h"

namespace stonemark {

namespace {

constexpr std::array<std::string_view, ControlCount> kNames = {
#define STONEMARK_CONTROL(name) #name,
#include "controls.def"
#undef STONEMARK_CONTROL
};

struct MenuEntry {
    Control item;
    std::string_view caption;
    std::string_view shortcut;
};

// The menu tree's captions ("&" marks the access key, "&&" is one ampersand) and shortcuts.
constexpr MenuEntry kMenu[] = {
    {mnuGame, "Game", ""},
    {mnuGameNewGame, "New Game", "F2"},
    {mnuOptionsModePCUser, "New Game - PC      vs    USER     ", "F3"},
    {mnuOptionsModeUserPC, "New Game - USER  vs    PC", "F4"},
    {mnuOptionsModeUserUser, "New Game - USER  vs    USER", "F5"},
    {mnuOptionsModePCPC, "New Game - PC      vs    PC ", "F6"},
    {mnuGameCross6, "-", ""},
    {mnuOptionsModeStartEmail, "Start Email Game...", "F7"},
    {mnuOptionsModeLoadEmail, "Continue Email Game...", "F8"},
    {mnuGameCross5, "-", ""},
    {mnuChallengeLevel, "Challenge New Level", "F9"},
    {mnuGameCross1, "-", ""},
    {mnuGameSaveGame, "&Save Game...", "Ctrl+S"},
    {mnuGameReplayGame, "&Replay Game...", "Ctrl+R"},
    {mnuGameCross2, "-", ""},
    {mnuGameSavePosition, "Save &Position...", "Ctrl+P"},
    {mnuGameLoadPosition, "&Load Position...", "Ctrl+L"},
    {mnuGameCross3, "-", ""},
    {mnuGameExit, "E&xit", "Ctrl+X"},
    {mnuOptions, "Options", ""},
    {mnuOptionsRuleNoRules, "Rule - Free Rule", ""},
    {mnuOptionsRuleDisable3344, "Rule - Advanced (Restrict Black)", ""},
    {mnuOptionsRuleRenju, "Rule - Renju (International)", ""},
    {mnuOptionsOpening, "Opening Rule", ""},
    {mnuOpeningNone, "None", ""},
    {mnuOpeningRif, "RIF", ""},
    {mnuOpeningSoosorv, "Soos\u00f5rv-N...", ""},
    {mnuOpeningTaraguchi, "Taraguchi-N...", ""},
    {mnuOpeningSwap, "Swap", ""},
    {mnuOpeningSwap2, "Swap2", ""},
    {mnuOptionsCross1, "-", ""},
    {mnuOptionsRuleRemind, "&Alert (Checking)", "Ctrl+A"},
    {mnuOptionsSound, "S&ound", "Ctrl+O"},
    {mnuOptionsShowForbidden, "Show Forbidden Points", ""},
    {mnuOptionsMoveNumbers, "Show Move Numbers", ""},
    {mnuOptionsCross3, "-", ""},
    {mnuOptionsThink1, "Master Thinks 1 Second", ""},
    {mnuOptionsThink3, "Master Thinks 3 Seconds", ""},
    {mnuOptionsThink10, "Master Thinks 10 Seconds", ""},
    {mnuOptionsCross2, "-", ""},
    {mnuOptionRemember, "Remember Last Mode && Options", ""},
    {mnuOptionLoadDefault, "Load Default Mode && Options", ""},
    {mnuLevel, "Level", ""},
    {mnuLevelChallenge, "Challenge New Level       F9", ""},
    {mnuLevelCross1, "-", ""},
    {mnuLevel1, "Level 1", ""},
    {mnuLevel2, "Level 2", ""},
    {mnuLevel3, "Level 3", ""},
    {mnuLevel4, "Level 4", ""},
    {mnuLevel5, "Level 5", ""},
    {mnuLevel6, "Level 6", ""},
    {mnuLevel7, "Level 7", ""},
    {mnuLevel8, "Level 8", ""},
    {mnuLevel9, "Level 9", ""},
    {mnuLevel10, "Level 10", ""},
    {mnuLevelMaster, "Master", ""},
    {mnuLevelEngine, "Engine...", ""},
    {mnuLevelCross2, "-", ""},
    {mnuResetUserLevel, "Reset User Level", ""},
    {mnuTools, "Tools", ""},
    {mnuToolsUndo, "&Undo", "Ctrl+U"},
    {mnuToolsHint, "&Hint", "Ctrl+H"},
    {mnuToolsCross1, "-", ""},
    {mnuToolsStatistics, "Statistics...", ""},
    {mnuToolsSwapSides, "Switch Sides", ""},
    {mnuToolsCross2, "-", ""},
    {mnuToolsCopyMoves, "&Copy Moves", "Ctrl+C"},
    {mnuToolsPasteMoves, "Paste Moves as Posi&tion", "Ctrl+V"},
    {mnuHelp, "Help", ""},
    {mnuHelpRule, "Rules...", ""},
    {mnuHelpHlep, "Content...", "F1"},
    {mnuHelpWeb, "Stonemark on the Web...", ""},
    {mnuHelpCross1, "-", ""},
    {mnuHelpAbout, "About Stonemark...", ""},
};

constexpr Control kMenus[] = {mnuGame, mnuOptions, mnuLevel, mnuTools, mnuHelp};

}  // namespace

std::string_view ControlName(Control c) {
    return kNames[c];
}

int StoneImageZone(int x, int y, int boardSize) {
    const int zx = (boardSize + x - 3) / (boardSize - 2);
    const int zy = (boardSize + y - 3) / (boardSize - 2);
    return 3 * zx + zy;
}

bool IsMenu(Control c) {
    for (Control m : kMenus) {
        if (m == c) return true;
    }
    return false;
}

bool IsMenuItem(Control c) {
    return c <= mnuHelpAbout && !IsMenu(c);
}

bool IsSubmenu(Control c) {
    return c == mnuOptionsOpening;
}

Control SubmenuOf(Control item) {
    return item >= mnuOpeningNone && item <= mnuOpeningSwap2 ? mnuOptionsOpening : ControlCount;
}

bool IsSeparator(Control c) {
    return IsMenuItem(c) && ControlName(c).find("Cross") != std::string_view::npos;
}

Control MenuOf(Control item) {
    Control menu = mnuGame;
    for (int c = mnuGame; c <= item; ++c) {
        if (IsMenu(static_cast<Control>(c))) menu = static_cast<Control>(c);
    }
    return menu;
}

std::string_view ShortcutOf(Control c) {
    for (const MenuEntry& e : kMenu) {
        if (e.item == c) return e.shortcut;
    }
    return "";
}

void InitForm(FormModel& form) {
    form = FormModel{};
    for (const MenuEntry& e : kMenu)
        form[e.item].Caption = std::string(e.caption);
    form[mnuOptionsModePCUser].Checked = true;
    form[mnuOpeningNone].Checked = true;
    form[mnuToolsSwapSides].Enabled = false;

    struct Text {
        Control control;
        std::string_view caption;
        std::string_view toolTip;
    };
    constexpr Text kTexts[] = {
        {fraStatus1, "", "Program Options"},
        {fraStatus2, "", "Current Game Status"},
        {lbFast, "Fast", ""},
        {lbSlow, "Slow", ""},
        {sldReplaySpeed, "", "Replay Speed Control"},
        {cmdReplayPause, "", "Pause Replaying"},
        {cmdSwapSide, "", "Swap Sides"},
        {cmdReplayCancel, "", "Cancel Replaying"},
        {cmdPlayer1Giveup, "", "Give up the game"},
        {cmdPlayer1Draw, "", "Request a draw"},
        {cmdPlayer1Undo, "", "Undo previous stone"},
        {cmdPlayer2Giveup, "", "Give up the game"},
        {cmdPlayer2Draw, "", "Request a draw"},
        {cmdPlayer2Undo, "", "Undo previous stone"},
        {lbNamePlayer1, "PLAYER1", ""},
        {lbNamePlayer2, "PLAYER2", ""},
        {lbTimePlayer1, "Time: ", ""},
        {lbTimePlayer2, "Time: ", ""},
        {lbWinCountPlayer1, "Win:  0", ""},
        {lbWinCountPlayer2, "Win:  0", ""},
        {lbDrawCountPlayer1, "Draw: 0", ""},
        {lbDrawCountPlayer2, "Draw: 0", ""},
        {lbLoseCountPlayer1, "Lose: 0", ""},
        {lbLoseCountPlayer2, "Lose: 0", ""},
    };
    for (const Text& t : kTexts) {
        form[t.control].Caption = std::string(t.caption);
        form[t.control].ToolTip = std::string(t.toolTip);
    }
    for (Control c : {cmdPlayer1Giveup, cmdPlayer2Giveup})
        form[c].Picture = Picture::Giveup;
    for (Control c : {cmdPlayer1Draw, cmdPlayer2Draw})
        form[c].Picture = Picture::Draw;
    for (Control c : {cmdPlayer1Undo, cmdPlayer2Undo})
        form[c].Picture = Picture::Undo;
    form[imgPosNow].Visible = false;
    form[TimerPlayer1].Enabled = false;
    form[TimerPlayer2].Enabled = false;
}

}  // namespace stonemark
