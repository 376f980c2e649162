// The master's puzzle set: positions with a known forced win by fours or by threes, free and
// renju, forbidden-point traps both ways, and positions with no win.  The tests play every
// win out against every defence; the master's benchmark times the solver on them.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "game/master/threat_board.h"
#include "game/master/threat_solver.h"

namespace stonemark::testing {

// A position given by its moves in the game files' names ("H8 I9 ..."), Black first.
inline ThreatBoard BoardOf(FiveRule rule, std::string_view moves) {
    ThreatBoard board(15, rule);
    while (!moves.empty()) {
        const auto space = moves.find(' ');
        const std::string_view name = moves.substr(0, space);
        const int y = name[0] - 'A';
        const int x = 15 - std::stoi(std::string(name.substr(1)));
        board.Play(board.IndexOf(x, y));
        moves = space == std::string_view::npos ? std::string_view{} : moves.substr(space + 1);
    }
    return board;
}

struct Puzzle {
    const char* name;
    FiveRule rule;
    ThreatKind kind;
    const char* moves;
    int winIn;  // the attacker's moves to five, the five included; 0: no win of this kind
};

inline void PrintTo(const Puzzle& p, std::ostream* os) {
    *os << p.name;
}

// Composed by hand: the forbidden-point traps both ways, and positions with no win.  Then
// positions from games of the master against level 10 where one side had a forced win.
inline const Puzzle kPuzzles[] = {
    // An open three: the open four, then five.
    {"free open three", FiveRule::Free, ThreatKind::Fours, "F8 A1 G8 O1 H8 A15", 2},
    {"free nothing to attack with", FiveRule::Free, ThreatKind::FoursAndThrees,
     "F8 A1 G8 O1 H8 A15 O15", 0},
    // K8 makes two fours: a win under free rules, a forbidden point under renju, where the
    // fours one by one lead nowhere.
    {"free double four", FiveRule::Free, ThreatKind::Fours,
     "H8 G8 I8 K12 J8 A1 K9 O1 K10 A15 K11 O15", 2},
    {"renju double four is forbidden", FiveRule::Renju, ThreatKind::Fours,
     "H8 G8 I8 K12 J8 A1 K9 O1 K10 A15 K11 O15", 0},
    // White's four F4 has its five point G4, which Black may not take (a double three).
    {"renju white four on a forbidden point", FiveRule::Renju, ThreatKind::Fours,
     "B4 C4 G5 D4 G6 E4 H5 O15 I6", 2},
    {"free white four is simply blocked", FiveRule::Free, ThreatKind::Fours,
     "B4 C4 G5 D4 G6 E4 H5 O15 I6", 0},
    // H8 makes two open threes: a win by threes under free rules, forbidden under renju.
    {"free double three", FiveRule::Free, ThreatKind::FoursAndThrees, "F8 A1 G8 O1 H6 A15 H7 O15",
     3},
    {"free double three is no win by fours", FiveRule::Free, ThreatKind::Fours,
     "F8 A1 G8 O1 H6 A15 H7 O15", 0},
    // The overline: only an exact five counts for Black under renju.  E8 F8 G8 _ J8 with D8
    // White: H8 would make a four whose five point I8 is a six.
    {"renju four into an overline", FiveRule::Renju, ThreatKind::Fours, "E8 D8 F8 A1 G8 O1 J8 A15",
     0},
    {"free four into an overline", FiveRule::Free, ThreatKind::Fours, "E8 D8 F8 A1 G8 O1 J8 A15",
     0},
    {"free fours 1", FiveRule::Free, ThreatKind::Fours,
     "H8 G8 I9 G7 G9 H9 I10 I7 I11 I12 H10 F8 G11 J8 H11 J11", 4},
    {"free fours 2", FiveRule::Free, ThreatKind::Fours,
     "H8 H10 G9 F10 G10 G11 F12 H12 E9 F9 H11 F7 F8 G7 E8 G8 H7 I11 E6 E7 H6 H9 G6", 4},
    {"free fours 3", FiveRule::Free, ThreatKind::Fours,
     "H8 H7 I9 G7 I7 I8 J9 G9 K9 L9 J8 H6 K7 H10 K8 K10", 4},
    {"free fours 4", FiveRule::Free, ThreatKind::Fours,
     "H8 I9 H9 H10 J8 G8 G9 J6 F10 I7 I6 D12 J7 I8 H5 K8 I10 K7 H7 H6 G4 F3 I5 G5 F4 K5 K6 E4 D5 "
     "I3 M3 H3 G3 H4 F6 E5 E7 E3 E2 H2 J4 J2 K1 I2 K2 F8 I4 J3 K3 F2 G2 D4 C5 K4 L5 M4 L2 M1 L3 L4 "
     "N4 O5 N3 O3 N2 N5 O2 M2 L7 E13 J5 M8 F12 L8 F13 F11 G12 M9 N10 J9 H12",
     4},
    {"free fours 5", FiveRule::Free, ThreatKind::Fours,
     "H8 I7 I8 J8 H6 H9 I9 F6 J10 K11 F7 L10 K9 M9 N8 I11 J12 J11 L11 I10 K12 I12 K10 H11 G11 J9 "
     "G12 G14 I14 H13 F15 J13 G10 G9 L7 H10 H12 I13 K13 E7 F8 G8 E9 F13 G13 G7 G5 K7 F10 D8 D11",
     4},
    {"free fours 6", FiveRule::Free, ThreatKind::Fours,
     "H8 H7 G9 I7 G7 G8 F9 I9 E9 D9 F8 H6 E7 H10 E8 E10", 4},
    {"free fours 7", FiveRule::Free, ThreatKind::Fours,
     "H8 G7 G8 H9 F8 I8 E8 D8 J7 J9 H7 F9 I9 D9 E9 D10 D11 E10 F11 D7 D6 E7 B10 C7 F7 C9 E11", 4},
    {"free fours 8", FiveRule::Free, ThreatKind::Fours,
     "H8 I9 H9 H10 J8 G8 G9 J6 F10 I7 I6 D12 J7 I8 H5 K8 I10 K7 H7 H6 G4 F3 I5 G5 F4 K5 K6 E4 D5 "
     "I3 M3 H3 G3 H4 F6 E5 E7 E3 E2 J2 K1 J4 H2 J3 J5 L4 K3 K4 I4 M6 L5 M4 N4 M7 L6 M8 M5 M9 M10 "
     "L8 N10 N8 O8 K9 J10",
     3},
    {"free fours 9", FiveRule::Free, ThreatKind::Fours,
     "H8 F8 G7 F6 F7 E7 D8 G9 D6 D9 E9 G11 C7 H10 I11 F10 G10 F12 I9 F11 F9 E13 D14 F14 F13 D12 "
     "C11",
     5},
    {"free fours 10", FiveRule::Free, ThreatKind::Fours,
     "H8 G8 I7 G9 G7 H7 I6 I9 I5 I4 H6 F8 G5 J8 H5 J5", 4},
    {"free fours 11", FiveRule::Free, ThreatKind::Fours,
     "H8 G7 G8 F8 H6 H9 G9 J6 F10 E11 J7 D10 E9 C9 B8 G11 F12 F11 D11 G10 E12 G12 E10 H11 I11 F9 "
     "I12 I14 G14 H13 J15 F13 I10 I9 D7 H10 H12 G13 E13 K7 J8 I8 K9 J13 I13 I7 I5 E7 J10 L8 L11",
     4},
    {"renju fours 12", FiveRule::Renju, ThreatKind::Fours,
     "H8 H7 G9 I7 G7 G8 I6 I9 F10 E11 F8 E9 E10 F11 D10 G10 E7 H10 D8 B10", 6},
    {"renju fours 13", FiveRule::Renju, ThreatKind::Fours,
     "H8 I7 G7 I9 I10 G8 H6 H7 I5 F8 I6 J6 I3 J4 J7 H5 F6 G6 I4 I2 J9 K8 G10 J10 H3 K6 H4 G5 G3 F3 "
     "E5 D4 E4 F4 F2 E1 J3 K3 F11 K9 K7 L8 M7 J8 I8 H9 E6 E7 E2 E3 D2 G2 L7 N7 M8 D6 C5 D5 D7 G9 "
     "H10 F9 E9 E10 D11 L10 M11 C2 F5 G4 C8 B9 G11 E11 I11 H11 M9 M10 K10 M12 E12 D13 G14 F13 H12 "
     "F10",
     3},
    {"renju fours 14", FiveRule::Renju, ThreatKind::Fours,
     "H8 I9 H9 H10 J8 G8 G9 J6 F10 I7 I6 D12 J7 K8 G10 I8 I10 F12 E13 G12 E12 E10 F11 D13 D11 E11 "
     "F13 C10 H15 G14 H14 C9 D10 C12 C11 B11 E14 E8 D9 E9 E7 D7 C6 B14 C13 K7 K10 K5 K6 L4 M3 I5 "
     "L8 H4 G3 J5 H5 L5 M5 L6 L3 J4 I3",
     4},
    {"renju fours 15", FiveRule::Renju, ThreatKind::Fours,
     "H8 G7 G9 I7 J7 H9 F8 G8 E7 H10 F7 F6 D6 C5 F10 F9 E10 E8 D7 C7 E11 D12 D10 C10 D9 D8 C8 F11 "
     "B9 E6 B8 C9",
     3},
    {"renju fours 16", FiveRule::Renju, ThreatKind::Fours,
     "H8 G9 I9 G7 G6 I8 H10 H9 G11 J8 G10 F10 G13 F12 F9 H11 J10 I10 G12 G14 F7 E8 I6 F6 H13 E10 "
     "H12 I11 I13 J13 K11 L12 K12 J12 H5 E7 E9 D8 C9 F8 I4 J3 J14 K15 C8 D6 C5 D9 D7 G5 H4 H6 I7 "
     "I5 J4 G4 E6 B9 L4 K4 L5 K5 C7 C6 D5 C4 L3 L6 L2 L1 E5 B5 D12 K7",
     4},
    {"renju fours 17", FiveRule::Renju, ThreatKind::Fours,
     "H8 I7 I9 G7 F7 H9 J8 I8 K7 H10 J7 J6 M5 L6 J10 J9 K10 K8 K11 L12 L7 M7 L10 M10 K12 K13 J12 "
     "M9 M8 K6 I6 J11 M11 K5 K9 N12 J4 M6 N6 L4 M3 N8 O9 H12 I13 H14 L9 H11 H13 G12 I10 F12 E12 "
     "G13 E11 G11 L11 L8 I11 I12 G10 E13 D14 G14 G15 F14 I14 F13 H15 J13 F15 E15 O11 N11 O10 O12 "
     "N7 O6 O7 O8 N13 F10 F11 D13 C13 E9 D8 K14 L15 E14 D15 D10 F8 N10 N9 E8 F6 F5 G6 E6 M12 O14 "
     "E7 G5 D6 C5 H5 D7",
     4},
    {"free threes 18", FiveRule::Free, ThreatKind::FoursAndThrees,
     "H8 I7 I9 G7 H7 H9 G8 I8 J5 I6 I4 K6 J7 J6 H6 H5 L6 J8 L4 J4 L5 L7", 8},
    {"free threes 19", FiveRule::Free, ThreatKind::FoursAndThrees,
     "H8 G9 H9 H10 F8 I8 I9 F6 J10 G7 G6 L12 F7 G8 H5 E8 G10 E7 H7 H6 I4 J3 G5 I5 J4 E5 E6 K4 L5 "
     "G3 C3 H3 I3 H4 J6 K5 K7 K3 K2 F2 E1 F4 H2 F3 F5 D4 E3 E4 G4",
     11},
    {"free threes 20", FiveRule::Free, ThreatKind::FoursAndThrees,
     "H8 I7 G7 I9 I8 G8 H9 H7 K6 J7 L7 J5 I6 J6 J8 K8 J4 H6 L4 L6 K4 I4", 10},
    {"free threes 21", FiveRule::Free, ThreatKind::FoursAndThrees,
     "H8 I9 I8 J8 H10 H11 J9 H7 I7 G9 G10 F11 I10 F10 K10 J10 F9 G11 I11 I13 H12 E11 D11 D12 C13 "
     "E10 E13",
     8},
    {"free threes 22", FiveRule::Free, ThreatKind::FoursAndThrees, "H8 H7 I9 G7 I7 I8 J9 G9", 7},
    {"free threes 23", FiveRule::Free, ThreatKind::FoursAndThrees,
     "H8 I9 H9 G8 H7 H10 H6 H5 G11 I11 G9 I7 I10 I5 I6 J5 K5 J6 K7", 8},
    {"free threes 24", FiveRule::Free, ThreatKind::FoursAndThrees, "H8 I8 G9 I7 I9 H9 G10 G7", 7},
    {"free fours 25", FiveRule::Free, ThreatKind::Fours,
     "H8 H10 I9 J10 I10 I11 J12 H12 K9 J9 H11 J7 J8 I7 K8 I8 H7 G11 K6 K7 H6 H9 I6", 4},
    {"free threes 26", FiveRule::Free, ThreatKind::FoursAndThrees,
     "H8 G9 I9 G7 G8 I8 H7 H9 E10 F9 D9 F11 G10 F10 F8 E8 F12 H10 D12 D10 E12 G12", 8},
    {"free threes 27", FiveRule::Free, ThreatKind::FoursAndThrees,
     "H8 G9 G8 F8 H10 H11 F9 H7 G7 I9 I10 J11 G10 J10 E10 F10 J9 I11 G11 G13 H12 K11 L11 L12 M13 "
     "K10 K13",
     8},
    {"renju threes 28", FiveRule::Renju, ThreatKind::FoursAndThrees,
     "H8 G8 I9 G7 G9 H9 F7 I7 J10 K11 E11 F10 H10 I11 J11 G11 K10 I10 I12 L9 J12 J9", 6},
    {"renju threes 29", FiveRule::Renju, ThreatKind::FoursAndThrees,
     "H8 G9 G8 F8 H10 H11 F9 H7 G7 I9 I10 J11 G10 J10 E10 F10 J9 I11 G11 K9 H12", 8},
    {"renju threes 30", FiveRule::Renju, ThreatKind::FoursAndThrees,
     "H8 G7 G9 I7 J7 H9 F8 G8 E7 H10 F7 F6 D6 C5 F10 F9 E10 E8 D7 C7 E11 D12 D10 C10", 7},
    {"renju fours 31", FiveRule::Renju, ThreatKind::Fours,
     "H8 H10 G9 F10 G10 G11 F12 H12 E9 F9 H11 F7 F8 D10 E8 G8 E10 E11 E6 E7 D7 C8 I13 F11 D11 I10 "
     "H9 I9 I11 I7 J8",
     3},
    {"renju threes 32", FiveRule::Renju, ThreatKind::FoursAndThrees,
     "H8 I7 I9 G7 F7 H9 J8 I8 K7 H10 J7 J6 L6 M5 J10 J9 K10 K8 L7 M7 K11 L12 L10 M10", 7},
    {"renju threes 33", FiveRule::Renju, ThreatKind::FoursAndThrees,
     "H8 G9 G8 H7 I8 F8 J8 K8 E7 E9 G7", 5},
    {"renju fours 35", FiveRule::Renju, ThreatKind::Fours,
     "H8 H10 I9 J10 I10 I11 J12 H12 K9 J9 H11 J7 J8 L10 K8 I8 K10 K11 K6 K7 L7 M8 G13 H7 I7 G9 H6 "
     "G5 J6",
     5},
    {"renju fours 36", FiveRule::Renju, ThreatKind::Fours,
     "H8 I8 G9 I7 I9 H9 J7 G7 F10 E11 H10 G11 F11 E10 F12 F9 I11 F8 H12 F14", 6},
    {"renju threes 38", FiveRule::Renju, ThreatKind::FoursAndThrees,
     "H8 H7 I9 G7 I7 I8 G6 G9 J10 K11 J8 K9 K10 J11 L10 I10 L11 L13", 10},
};

}  // namespace stonemark::testing
