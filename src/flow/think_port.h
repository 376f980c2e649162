// Thinking away from the window: the master's search runs on another thread while the window
// stays live, and stops at once when the game no longer wants it.
#pragma once

#include <functional>

#include "game/master/threat_solver.h"

namespace stonemark {

// The share of the thinking time spent so far: 0 at the start, 1 (or more) once it is over or
// the search is called off.
using TimeSpent = std::function<double()>;

// The search to run: it must ask `stop` now and then and end soon after it says true, and ask
// `spent` before it begins a longer piece of work it may leave out.
using Search = std::function<void(const StopCheck& stop, const TimeSpent& spent)>;

class ThinkPort {
  public:
    virtual ~ThinkPort() = default;
    // Runs `search` and waits for it; other events (clicks, keys, menu commands, ticks) run
    // meanwhile.  `stop` turns true after `ms` milliseconds, as soon as `wanted` (looked at on
    // the window's side after every event) turns false, and when the program is closing;
    // `spent` is the share of `ms` gone by.  A search still running when another begins is stopped
    // first.  Returns false when the search was called off (no longer wanted, or closing):
    // its result must not be used.
    virtual bool Think(const Search& search, int ms, const std::function<bool()>& wanted) = 0;
};

}  // namespace stonemark
