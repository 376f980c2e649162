// The port through which the game opens its statistics window (modeless, beside the main
// window).  The Qt window implements it; tests record what was opened.
#pragma once

#include "statistics.h"

namespace stonemark {

class StatisticsWindowPort {
  public:
    virtual ~StatisticsWindowPort() = default;
    // Shows the window over `model`, without making it modal.  A window already open is only
    // brought to the front, with the labels it was loaded with.
    virtual void Open(StatisticsModel model) = 0;
};

}  // namespace stonemark
