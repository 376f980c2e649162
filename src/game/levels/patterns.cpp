#include "game/levels/patterns.h"

#include <cctype>
#include <limits>

#include "game/levels/state.h"

namespace stonemark {

const std::array<std::string_view, 39> MasterPatternRows = {
    "11111,50000,0",   //  0: five
    " 1111 ,5000,0",   //  1: four open at both ends
    "1 111 1,5000,1",  //  2: three with a stone beyond a gap at each end
    "1111 ,510",       //  3: four open at the right end only (no third field)
    " 1111,510,5",     //  4: four open at the left end only
    "111 1,506,0",     //  5: broken four
    "1 111,506,0",     //  6: broken four
    "11 11,506,4",     //  7: broken four
    " 111  ,502,2",    //  8: open three
    "  111 ,502,2",    //  9: open three
    " 1 11 ,500,0",    // 10: open broken three
    " 11 1 ,500,0",    // 11: open broken three
    "   11 ,50,0",     // 12: open two
    "  11  ,50,0",     // 13: open two
    " 11   ,50,0",     // 14: open two
    "  1 1 ,49,0",     // 15: open two with one gap
    " 1 1  ,49,0",     // 16: open two with one gap
    " 1  1 ,48,0",     // 17: open two with two gaps
    "111  ,47,0",      // 18: three in a five-point space
    " 111 ,47,0",      // 19: three in a five-point space
    "  111,47,0",      // 20: three in a five-point space
    "1 11 ,46,0",      // 21: broken three in a five-point space
    "1  11,46,0",      // 22: broken three in a five-point space
    " 1 11,46,0",      // 23: broken three in a five-point space
    "11 1 ,46,0",      // 24: broken three in a five-point space
    "11  1,46,0",      // 25: broken three in a five-point space
    " 11 1,46,0",      // 26: broken three in a five-point space
    "1 1 1,46,0",      // 27: broken three in a five-point space
    "   11,10,0",      // 28: two in a five-point space
    "  11 ,10,0",      // 29: two in a five-point space
    " 11  ,10,0",      // 30: two in a five-point space
    "11   ,10,0",      // 31: two in a five-point space
    "  1 1,9,0",       // 32: broken two in a five-point space
    " 1 1 ,9,0",       // 33: broken two in a five-point space
    "1 1  ,9,0",       // 34: broken two in a five-point space
    " 1  1,8,0",       // 35: two with two gaps in a five-point space
    "1  1 ,8,0",       // 36: two with two gaps in a five-point space
    "1   1,7,0",       // 37: two with three gaps
    "end,0",           // 38: terminator
};

namespace {

// The rows each level does not know yet: level L loses every row whose first level is above L.
struct RemovedRows {
    int upToLevel;
    std::array<int, 4> rows;
    int count;
};

constexpr std::array<RemovedRows, 9> kRemoved = {{
    {9, {37}, 1},
    {8, {35, 36}, 2},
    {7, {32, 33, 34}, 3},
    {6, {28, 29, 30, 31}, 4},
    {5, {25, 26, 27}, 3},
    {4, {21, 22, 23, 24}, 4},
    {3, {18, 19, 20}, 3},
    {2, {15, 16, 17}, 3},
    {1, {2, 10, 11}, 3},
}};

}  // namespace

void BuildPatternText(PatternTextTable& table) {
    for (auto& column : table)
        column.fill({});
    for (std::size_t row = 0; row < MasterPatternRows.size(); ++row) {
        table[0][row] = std::string(MasterPatternRows[row]);
    }
    for (int level = 1; level <= 10; ++level) {
        for (int row = 0; row <= 49; ++row)
            table[level][row] = table[0][row];
    }
    for (const RemovedRows& removed : kRemoved) {
        for (int level = 1; level <= removed.upToLevel; ++level) {
            for (int i = 0; i < removed.count; ++i)
                table[level][removed.rows[i]] = "None,None";
        }
    }
}

long long LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    constexpr long long kLimit = std::numeric_limits<long long>::max() / 10 - 10;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (value < kLimit) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

void CompilePatternLists(const std::array<std::string, PatternRows>& texts, PatternLists& lists) {
    const int black = PatternColumn(Black);
    const int white = PatternColumn(White);

    // One working entry for all rows: a row without a third field keeps the previous Extra.
    PatternEntry working;
    int row = 0;
    for (; row <= 49; ++row) {
        const std::string& t = texts[row];
        if (t.find("end") != std::string::npos) break;
        const std::size_t c = t.find(',');
        const std::size_t e = c == std::string::npos ? std::string::npos : t.find(',', c + 1);
        if (c == std::string::npos) {
            working.Text = t;
            working.Score = 0;
        } else if (e != std::string::npos) {
            working.Text = t.substr(0, c);
            working.Score = static_cast<std::int32_t>(LeadingNumber(t.substr(c + 1, e - c - 1)));
            working.Extra = static_cast<std::int16_t>(LeadingNumber(t.substr(e + 1)));
        } else {
            working.Text = t.substr(0, c);
            working.Score = static_cast<std::int32_t>(LeadingNumber(t.substr(c + 1)));
        }
        lists[row][black] = working;
    }
    lists[row][black].Text = "end";
    lists[row][black].Score = 0;

    int i = 0;
    for (; lists[i][black].Text != "end"; ++i) {
        lists[i][white].Text = SwapStoneChars(lists[i][black].Text);
        lists[i][white].Score = lists[i][black].Score;
    }
    lists[i][white].Text = "end";
}

void LoadLevelPatterns(GameState& s) {
    const int level = s.PcLevel >= 0 && s.PcLevel < PatternLevels ? s.PcLevel : 0;
    CompilePatternLists(s.PatternText[level], s.Patterns);
    s.Scorer.Compile(s.Patterns);
}

std::string SwapStoneChars(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        if (ch == '0') {
            ch = '1';
        } else if (ch == '1') {
            ch = '0';
        }
    }
    return out;
}

}  // namespace stonemark
