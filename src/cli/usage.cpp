/*
 * Keeps each command's usage text as a constant and joins one or more of them into the text that
 * --help prints. Usage gives the first block the prefix "usage: " and puts each later block on a
 * new line indented by seven spaces, so every block lines up under the first. CommandUsage picks
 * one block by name, and FullUsage joins all three in a fixed order.
 */
#include "usage.h"

#include <initializer_list>

namespace stonemark::cli {

namespace {

// Each command's usage, its first line starting "usage: " where it is shown alone.
constexpr const char* kAnalyseUsage =
    "stonemark-cli analyse [--level N|master] [--rule free|advanced|renju|exact]\n"
    "                             [--seed S]\n"
    "                             [--moves \"H8 I9 ...\" | --file GAME.txt]\n"
    "                             [--nodes N | --time MS]   (the master's budget)\n"
    "       stonemark-cli analyse ... --moves-string h8i9g9\n"
    "       (--file: the game file's rule, unless --rule is given)";
constexpr const char* kMatchUsage =
    "stonemark-cli match --black L --white L [--rule free|advanced|renju|exact]\n"
    "                           [--games N]\n"
    "                           [--seed S] [--record FOLDER] [--nodes N | --time MS]\n"
    "                           (L is a level from 1 to 10, or master)\n"
    "                           [--black-engine PROGRAM [--black-engine-args \"ARGS\"]]\n"
    "                           [--white-engine PROGRAM [--white-engine-args \"ARGS\"]]\n"
    "                           [--engine-time MS] [--psq FOLDER]\n"
    "                           (an engine speaks the Gomocup protocol and plays instead of\n"
    "                           the level on its side; its arguments are split at spaces)\n"
    "                           [--openings FILE [--sprt ELO0 ELO1 [--sprt-alpha A]\n"
    "                           [--sprt-beta B]]]\n"
    "                           (--openings: each opening of FILE, a move string a line, is\n"
    "                           played twice, the black side (first) and the white side\n"
    "                           (second) swapping colours; --games passes over the file; the\n"
    "                           first's score, its margin and Elo are printed at the end;\n"
    "                           --sprt stops once the first is ELO0 or ELO1 stronger)\n"
    "                           [--opening-rule RIF|Soosorv-N|Taraguchi-N|Swap|Swap2]\n"
    "                           (each game begins with the rule's opening, both sides\n"
    "                           computer players; the --black side is the first player in\n"
    "                           odd games and the second in even ones, so give an even\n"
    "                           --games for a fair score; the colours are as the opening\n"
    "                           leaves them; each game's line gives each side's seat and\n"
    "                           colour, and the --black side's score, its margin and Elo are\n"
    "                           printed at the end.  RIF, Soosorv and Taraguchi under --rule\n"
    "                           renju or advanced, Swap and Swap2 under free or exact)";
constexpr const char* kConvertUsage =
    "stonemark-cli convert (FILE | --moves-string h8i9g9) --to moves|board|psq\n"
    "                             [--rule R] [--output FILE]\n"
    "       (a FILE is a text board game file or a PSQ record, told apart by its content;\n"
    "       a game file's rule, mode and opening are kept, its rule unless --rule is given)";

// The usage of one command, or of all of them.
std::string Usage(std::initializer_list<const char*> commands) {
    // The text starts empty, so only the first block gets "usage: ". Each later one gets a line
    // break and seven spaces instead, which is the width of "usage: ".
    std::string text;
    // The seven-space indent matches the continuation lines inside kAnalyseUsage and
    // kConvertUsage, which also start with seven spaces. Because of this, "stonemark-cli" starts
    // in the same column on every line.
    for (const char* command : commands)
        text += (text.empty() ? "usage: " : "\n       ") + std::string(command);
    // None of the constants ends with a line break, so one is added after the last block. This
    // gives {kMatchUsage} as "usage: stonemark-cli match ...\n".
    return text + "\n";
}

}  // namespace

std::string CommandUsage(const std::string& command) {
    // Any name other than "analyse" or "match" gets the convert usage, including an empty or
    // unknown name.
    return Usage({command == "analyse" ? kAnalyseUsage
                  : command == "match" ? kMatchUsage
                                       : kConvertUsage});
}

std::string FullUsage() {
    // The order is analyse, match, convert. The result reads "usage: " + analyse, then "\n       "
    // + match, then "\n       " + convert, then a final "\n".
    return Usage({kAnalyseUsage, kMatchUsage, kConvertUsage});
}

}  // namespace stonemark::cli
