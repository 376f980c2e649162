// What a real main window is built over in the Qt tests: a folder of its own, the game's state
// and fake message boxes, sounds and a virtual clock.
#pragma once

#include <QString>

#include "flow/fakes.h"
#include "game/rules/random.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"

namespace stonemark::testing {

struct WindowFakes {
    TempDir dir;
    GameState state;
    FormModel form;
    FakeDialogs dialogs;
    FakeSounds sounds;
    VirtualClock clock;
    SeededRandom random{3};

    QString Folder() const { return QString::fromStdString(dir.path().string()); }
};

}  // namespace stonemark::testing
