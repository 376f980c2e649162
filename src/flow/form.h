// The main window as plain data: what every control shows and whether it can be used.
//
// The game flow writes it; the Qt window draws it and sends clicks, keys and ticks back; tests
// read it, e.g. form[mnuToolsUndo].Enabled.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/types.h"

namespace stonemark {

enum Control : int {
#define STONEMARK_CONTROL(name) name,
#include "controls.def"
    ControlCount
};

std::string_view ControlName(Control c);

// The pictures the program's controls can show (drawn by the window).
enum class Picture {
    None,
    SideBlack,
    SideWhite,
    Pause,
    Continue,
    Stop,
    Swap,
    Undo,
    Draw,
    Giveup,
};

struct ControlState {
    bool Enabled = true;
    bool Checked = false;
    bool Visible = true;
    std::string Caption;
    std::string ToolTip;
    stonemark::Picture Picture = stonemark::Picture::None;
};

inline constexpr int BoardPoints = 15 * 15;

struct FormModel {
    std::array<ControlState, ControlCount> controls{};
    // What each point picture shows: a stone of that side on its zone's tile, or the empty tile.
    std::array<Stone, BoardPoints> points{};
    int replaySpeed = 1;      // the slider's value, 1 (fast) to 5 (slow)
    int status2Width = 6000;  // lbStatus2's width in twips (15 to a pixel)
    // While an opening rule's step applies: the side of the central square it allows stones in
    // (0: no square drawn), and the fifth stones offered so far (point indexes, in order).
    int openingArea = 0;
    std::vector<int> openingOffers;

    ControlState& operator[](Control c) { return controls[c]; }
    const ControlState& operator[](Control c) const { return controls[c]; }
};

// The tile zone of a point: 0 to 8 for the top-left corner, top edge, top-right corner, left
// edge, inside, right edge, bottom-left corner, bottom edge and bottom-right corner.
int StoneImageZone(int x, int y, int boardSize = 15);

// The captions, shortcuts' texts, tool tips and design-time states of every control.
void InitForm(FormModel& form);

// The menus as controls.def writes them, a line an entry in display order.
enum class MenuKind {
    Menu,       // a menu of the menu bar
    Item,       // an item of the menu above
    Submenu,    // an item that opens a menu of its own (Options > Opening Rule)
    SubItem,    // an item of the submenu above
    Separator,  // a menu's separator line
};

struct MenuEntry {
    Control item;
    MenuKind kind;
    std::string_view caption;   // "&" marks the access key, "&&" is one ampersand
    std::string_view shortcut;  // as Qt writes it ("F2", "Ctrl+S"), or ""
    bool checkable;             // shows a tick when checked
};

std::span<const MenuEntry> MenuEntries();

// The shortcut of a menu item as Qt writes it ("F2", "Ctrl+S"), or "".
std::string_view ShortcutOf(Control c);
// The menu item whose shortcut that is, or ControlCount.
Control ItemWithShortcut(std::string_view shortcut);

bool IsMenu(Control c);       // a top-level menu
bool IsMenuItem(Control c);   // an item of a menu, separators included
bool IsSeparator(Control c);  // a menu's separator line
bool IsSubmenu(Control c);    // an item that opens a menu of its own (Options > Opening Rule)
bool IsCheckable(Control c);  // an item that shows a tick when checked
// The submenu an item sits in, or ControlCount for an item of a top-level menu.
Control SubmenuOf(Control item);
Control MenuOf(Control item);  // the top-level menu an item belongs to

}  // namespace stonemark
