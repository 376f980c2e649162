#include "form.h"

namespace stonemark {

namespace {

constexpr std::array<std::string_view, ControlCount> kNames = {
#define STONEMARK_CONTROL(name) #name,
#include "controls.def"
};

// The words of the check column.
constexpr bool Plain = false;
constexpr bool Tick = true;

constexpr MenuEntry kMenu[] = {
#define STONEMARK_MENU(name, caption) {name, MenuKind::Menu, caption, "", false},
#define STONEMARK_SUBMENU(name, caption) {name, MenuKind::Submenu, caption, "", false},
#define STONEMARK_ITEM(name, caption, shortcut, check, handler) \
    {name, MenuKind::Item, caption, shortcut, check},
#define STONEMARK_SUBITEM(name, caption, shortcut, check, handler) \
    {name, MenuKind::SubItem, caption, shortcut, check},
#define STONEMARK_SEPARATOR(name) {name, MenuKind::Separator, "-", "", false},
#include "controls.def"
};

// The table's entry of a control, or null for a control that is no part of the menus.
const MenuEntry* EntryOf(Control c) {
    for (const MenuEntry& e : kMenu) {
        if (e.item == c) return &e;
    }
    return nullptr;
}

bool IsKind(Control c, MenuKind kind) {
    const MenuEntry* e = EntryOf(c);
    return e && e->kind == kind;
}

}  // namespace

std::string_view ControlName(Control c) {
    return kNames[c];
}

int StoneImageZone(int x, int y, int boardSize) {
    const int zx = (boardSize + x - 3) / (boardSize - 2);
    const int zy = (boardSize + y - 3) / (boardSize - 2);
    return 3 * zx + zy;
}

std::span<const MenuEntry> MenuEntries() {
    return kMenu;
}

bool IsMenu(Control c) {
    return IsKind(c, MenuKind::Menu);
}

bool IsMenuItem(Control c) {
    return EntryOf(c) && !IsMenu(c);
}

bool IsSubmenu(Control c) {
    return IsKind(c, MenuKind::Submenu);
}

bool IsSeparator(Control c) {
    return IsKind(c, MenuKind::Separator);
}

bool IsCheckable(Control c) {
    const MenuEntry* e = EntryOf(c);
    return e && e->checkable;
}

Control SubmenuOf(Control item) {
    if (!IsKind(item, MenuKind::SubItem)) return ControlCount;
    Control submenu = ControlCount;
    for (const MenuEntry& e : kMenu) {
        if (e.kind == MenuKind::Submenu) submenu = e.item;
        if (e.item == item) break;
    }
    return submenu;
}

Control MenuOf(Control item) {
    Control menu = mnuGame;
    for (const MenuEntry& e : kMenu) {
        if (e.kind == MenuKind::Menu) menu = e.item;
        if (e.item == item) break;
    }
    return menu;
}

std::string_view ShortcutOf(Control c) {
    const MenuEntry* e = EntryOf(c);
    return e ? e->shortcut : "";
}

Control ItemWithShortcut(std::string_view shortcut) {
    for (const MenuEntry& e : kMenu) {
        if (!shortcut.empty() && e.shortcut == shortcut) return e.item;
    }
    return ControlCount;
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
