#include "files/opening_text.h"

#include <array>
#include <utility>

#include "files/move_string.h"

namespace stonemark {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 2> kSwapWords = {{{0, "keep"}, {1, "swap"}}};
constexpr std::array<std::pair<Swap2Option, std::string_view>, 3> kSwap2Words = {{
    {Swap2Option::StayWhite, "stay-white"},
    {Swap2Option::TakeBlack, "take-black"},
    {Swap2Option::PlaceTwo, "place-two"},
}};
constexpr std::array<std::pair<FifthOption, std::string_view>, 2> kFifthWords = {{
    {FifthOption::PlaceOne, "place-one"},
    {FifthOption::Offer, "offer"},
}};
constexpr std::string_view kOffersWord = "offers-";

std::string Word(const OpeningAnswer& answer, int boardSize) {
    switch (answer.act) {
        case OpeningAct::Place:
        case OpeningAct::Offer:
        case OpeningAct::Choose:
            return FormatMoveString({answer.point}, boardSize);
        case OpeningAct::Swap:
            return std::string(kSwapWords[answer.choice != 0 ? 1 : 0].second);
        case OpeningAct::Swap2Choice:
            for (const auto& [option, word] : kSwap2Words)
                if (static_cast<int>(option) == answer.choice) return std::string(word);
            break;
        case OpeningAct::FifthChoice:
            for (const auto& [option, word] : kFifthWords)
                if (static_cast<int>(option) == answer.choice) return std::string(word);
            break;
        case OpeningAct::DeclareOffers:
            return std::string(kOffersWord) + std::to_string(answer.choice);
        case OpeningAct::Done:
            break;
    }
    return "?";
}

// The answer `word` gives to `step`, or nullopt.
std::optional<OpeningAnswer> AnswerOf(std::string_view word, const OpeningStep& step,
                                      int boardSize) {
    switch (step.act) {
        case OpeningAct::Place:
        case OpeningAct::Offer:
        case OpeningAct::Choose: {
            const MoveStringResult read = ParseMoveString(word, boardSize);
            if (!read.problem.empty() || read.points.size() != 1) return std::nullopt;
            return OpeningAnswer{step.act, read.points[0], 0};
        }
        case OpeningAct::Swap:
            for (const auto& [choice, name] : kSwapWords)
                if (word == name) return OpeningAnswer{step.act, {}, choice};
            break;
        case OpeningAct::Swap2Choice:
            for (const auto& [option, name] : kSwap2Words)
                if (word == name) return OpeningAnswer{step.act, {}, static_cast<int>(option)};
            break;
        case OpeningAct::FifthChoice:
            for (const auto& [option, name] : kFifthWords)
                if (word == name) return OpeningAnswer{step.act, {}, static_cast<int>(option)};
            break;
        case OpeningAct::DeclareOffers: {
            if (word.substr(0, kOffersWord.size()) != kOffersWord) break;
            const std::string_view digits = word.substr(kOffersWord.size());
            if (digits.empty() || digits.size() > 2) break;
            int n = 0;
            for (const char c : digits) {
                if (c < '0' || c > '9') return std::nullopt;
                n = n * 10 + (c - '0');
            }
            return OpeningAnswer{step.act, {}, n};
        }
        case OpeningAct::Done:
            break;
    }
    return std::nullopt;
}

std::string Quoted(std::string_view word) {
    std::string quoted = "'";
    quoted += word.substr(0, 20);
    quoted += word.size() > 20 ? "...'" : "'";
    return quoted;
}

}  // namespace

std::string OpeningRuleText(OpeningRule rule, int offers) {
    if (rule == OpeningRule::Soosorv) return "Soosorv-" + std::to_string(offers);
    return OpeningRuleName(rule, offers);
}

std::string FormatOpeningAnswers(const Opening& opening) {
    std::string text;
    for (const OpeningAnswer& answer : opening.Answers()) {
        if (!text.empty()) text += ' ';
        text += Word(answer, opening.BoardSize());
    }
    return text;
}

OpeningAnswersResult ReadOpeningAnswers(std::string_view text, OpeningRule rule, int offers,
                                        int boardSize) {
    OpeningAnswersResult result{Opening(rule, offers, boardSize), {}};
    std::size_t at = 0;
    int number = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        at = end;
        ++number;
        const OpeningStep step = result.opening.Step();
        if (step.act == OpeningAct::Done) {
            result.problem = "the opening is over before " + Quoted(word);
            return result;
        }
        const auto answer = AnswerOf(word, step, boardSize);
        if (!answer || result.opening.Give(*answer) != OpeningRefusal::None) {
            result.problem = "answer " + std::to_string(number) + ", " + Quoted(word) +
                             ", is not one this step of the opening takes";
            return result;
        }
    }
    return result;
}

bool OpeningFitsMoves(const Opening& opening, const std::vector<MoveEntry>& moves) {
    const std::vector<Point>& stones = opening.Stones();
    if (moves.size() < stones.size() || (!opening.Done() && moves.size() != stones.size()))
        return false;
    for (std::size_t i = 0; i < stones.size(); ++i) {
        const Stone colour = i % 2 == 0 ? Black : White;
        if (moves[i].X != stones[i].X || moves[i].Y != stones[i].Y || moves[i].Side != colour)
            return false;
    }
    return true;
}

}  // namespace stonemark
