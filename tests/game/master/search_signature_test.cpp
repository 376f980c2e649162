// The master's search, pinned: the node count and the moves of a fixed set of searches
// (search_signature.h).  A change that means to leave the search as it was (a refactoring, a
// faster board that finds the same things) must leave these numbers alone; a change that means
// to alter the search updates them here, saying so in its commit, with the number printed by
// `master_bench --signature`.
#include "game/master/search_signature.h"

#include <gtest/gtest.h>

namespace stonemark {
namespace {

TEST(MasterSearchSignature, SameNodesAndMoves) {
    const testing::SearchSignature sig = testing::ComputeSearchSignature();
    EXPECT_EQ(sig.nodes, 549844u);
    EXPECT_EQ(sig.moves, 17645690335418106546u);
}

}  // namespace
}  // namespace stonemark
