// A statistics window that only records what it was opened with.
#pragma once

#include <vector>

#include "flow/statistics_window.h"

namespace stonemark::testing {

class FakeStatisticsWindow final : public StatisticsWindowPort {
  public:
    void Open(StatisticsModel model) override { opened.push_back(std::move(model)); }
    std::vector<StatisticsModel> opened;
};

}  // namespace stonemark::testing
