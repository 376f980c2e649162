#include "game/master/time_manager.h"

#include "game/master/knobs.h"

namespace stonemark {

bool TimeManager::Enough(const MasterBudget& budget, bool nothingToChoose) const {
    if (!budget.spent) return budget.enough && (*budget.enough)();
    if (nothingToChoose) return true;
    if (budget.spendAll) return false;
    // Under half the time as a rule; less when the same move has stood for depths, more when
    // the best move just changed or the score fell; never a depth begun past most of it.
    double share = knobs::kTimeShare;
    if (stable_ >= knobs::kSettledDepths) share *= knobs::kSettledFactor;
    if (stable_ == 0) share *= knobs::kChangedFactor;
    if (scoreDrop_ > knobs::kScoreDrop) share *= knobs::kDropFactor;
    return (*budget.spent)() >= std::min(share, knobs::kLatestShare);
}

}  // namespace stonemark
