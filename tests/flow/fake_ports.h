// Every fake port in one bundle, and the `Ports` a test's main window gets from it.  A fixture
// derives from FakePorts, so its tests reach the fakes by their own names (dialogs, clock, ...).
#pragma once

#include "email_fakes.h"
#include "fake_choices.h"
#include "fake_clipboard.h"
#include "fake_engine.h"
#include "fake_file_dialog.h"
#include "fake_shell.h"
#include "fake_thinker.h"
#include "fake_window.h"
#include "fakes.h"
#include "flow/main_form.h"
#include "game/rules/random.h"

namespace stonemark::testing {

// The optional ports a fixture hands on; the others stay null, as the program takes them then
// (no file dialogs: every dialog is cancelled; no local time: the C library's; ...).
struct OptionalPorts {
    bool fileDialogs = false;
    bool localTime = false;
    bool clipboard = false;
    bool window = false;
    bool email = false;
    bool thinker = false;
    bool engine = false;
    bool choices = false;
};

struct FakePorts {
    FakeDialogs dialogs;
    FakeSounds sounds;
    VirtualClock clock;
    FakeShell shell;
    FakeHelpViewer helpViewer;
    FakeAboutBox aboutBox;
    FakeFileDialogs fileDialogs;
    FakeLocalTime localTime;
    FakeClipboard clipboard;
    FakeWindow window;
    FakeMail mail;
    FakeEmailWindows emailWindows;
    EmailPorts emailPorts{mail, emailWindows};
    FakeThinker thinker{clock};
    FakeEngine engine;
    FakeChoices choices;

    Ports MakePorts(Random& random, OptionalPorts with = {}) {
        return Ports{.dialogs = dialogs,
                     .sounds = sounds,
                     .waits = clock,
                     .random = random,
                     .shell = shell,
                     .helpViewer = helpViewer,
                     .aboutBox = aboutBox,
                     .fileDialogs = with.fileDialogs ? &fileDialogs : nullptr,
                     .localTime = with.localTime ? &localTime : nullptr,
                     .clipboard = with.clipboard ? &clipboard : nullptr,
                     .window = with.window ? &window : nullptr,
                     .email = with.email ? &emailPorts : nullptr,
                     .thinker = with.thinker ? &thinker : nullptr,
                     .engine = with.engine ? &engine : nullptr,
                     .choices = with.choices ? &choices : nullptr};
    }
};

}  // namespace stonemark::testing
