// The computer's pattern table: the master texts, the copies per level with the rows a level
// does not know replaced by "None,None", and the two lists compiled for the current level.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace stonemark {

struct GameState;

inline constexpr int PatternLevels = 12;  // level columns 0..11; 0 is the master copy
inline constexpr int PatternRows = 51;

// [level][row]
using PatternTextTable = std::array<std::array<std::string, PatternRows>, PatternLevels>;

struct PatternEntry {
    std::string Text;
    std::int32_t Score = 0;
    std::int16_t Extra = 0;  // the table's third number; nothing reads it
};

// Column of a side's list in PatternLists: White's list is column 0, Black's column 1.
inline constexpr int PatternColumn(int side) {
    return (side + 1) / 2;
}

// [row][column]; each list ends with an entry whose Text is "end".
using PatternLists = std::array<std::array<PatternEntry, 3>, PatternRows>;

// The master table, in priority order, followed by the terminator "end,0".
extern const std::array<std::string_view, 39> MasterPatternRows;

void BuildPatternText(PatternTextTable& table);

// Compiles the texts of s.PcLevel into s.Patterns and the scorer built from them.
void LoadLevelPatterns(GameState& s);

// Compiles one level's texts into both lists.
void CompilePatternLists(const std::array<std::string, PatternRows>& texts, PatternLists& lists);

std::string SwapStoneChars(std::string_view text);

// The value of the leading number of `text`: leading blanks are skipped, an optional sign
// and the digits after it are read, anything after them is ignored; no digits give 0.
long long LeadingNumber(std::string_view text);

}  // namespace stonemark
