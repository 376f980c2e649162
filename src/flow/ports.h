// Everything the game flow needs from outside: message boxes, sounds and the clock.  The Qt
// window implements them; tests use fakes with a script and a virtual clock.
#pragma once

#include <functional>
#include <string>

namespace stonemark {

enum class Buttons { Ok, YesNo };
enum class Icon { None, Information, Warning, Error, Question, Exclamation };
enum class Answer { Ok, Yes, No };

struct MessageBox {
    std::string title;
    std::string text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

// The title a box gets when the program names none.
inline constexpr const char* DefaultTitle = "Stonemark";

class DialogPort {
  public:
    virtual ~DialogPort() = default;
    // Shows the box modally; the window stays drawn and live meanwhile.
    virtual Answer Show(const MessageBox& box) = 0;
};

enum class Sound { Stone, Wrong, Alert };

class SoundPort {
  public:
    virtual ~SoundPort() = default;
    // Starts the sound and returns at once; a missing file or device stays silent.
    virtual void Play(Sound sound) = 0;
};

class WaitPort {
  public:
    virtual ~WaitPort() = default;
    // Both waits let other events (clicks, keys, menu commands, timer ticks) run meanwhile.
    virtual void SleepMs(int ms) = 0;
    // Between `seconds` and `seconds` + 1 seconds: until the whole-second clock has moved on
    // by more than `seconds`.
    virtual void WaitSeconds(int seconds) = 0;
    // True once the program is closing: every wait then returns at once, and loops that wait
    // (the demonstration) stop.
    virtual bool Closing() const = 0;
    // Lets other events run until `done` holds or the program is closing, looking at `done`
    // again after each of them, without using the processor meanwhile.  With `seconds` of 0 or
    // more it also ends when WaitSeconds(seconds) would have ended.
    virtual void WaitUntil(const std::function<bool()>& done, int seconds = -1) {
        if (seconds >= 0) {
            if (!done()) WaitSeconds(seconds);
            return;
        }
        while (!done() && !Closing())
            SleepMs(100);
    }
};

class Random;
class ShellPort;
class HelpViewerPort;
class AboutBoxPort;
class FileDialogPort;
class LocalTimePort;
class ClipboardPort;
class WindowPort;
struct EmailPorts;
class ThinkPort;
class EnginePort;
class ChoicePort;

// The ports the window's logic is given, each a reference or, where it may be missing, a pointer.
struct Ports {
    DialogPort& dialogs;
    SoundPort& sounds;
    WaitPort& waits;
    Random& random;
    ShellPort& shell;
    HelpViewerPort& helpViewer;
    AboutBoxPort& aboutBox;
    FileDialogPort* fileDialogs = nullptr;  // none: every file dialog counts as cancelled
    LocalTimePort* localTime = nullptr;     // none: the C library's date and time
    ClipboardPort* clipboard = nullptr;     // none: nothing is copied or pasted
    WindowPort* window = nullptr;           // none where nothing asks the window to close
    EmailPorts* email = nullptr;            // the mail program and the e-mail game's windows
    ThinkPort* thinker = nullptr;           // none: the master searches one depth, here
    EnginePort* engine = nullptr;           // none: no engine can be chosen
    ChoicePort* choices = nullptr;          // none: each choice takes its first answer
};

}  // namespace stonemark
