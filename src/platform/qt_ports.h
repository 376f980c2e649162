// The Qt side of the game flow's ports: message boxes, sounds and waits that keep the window
// alive without using the processor.
#pragma once

#include <QObject>
#include <QSoundEffect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "flow/choice_port.h"
#include "flow/ports.h"
#include "qt_placement.h"

class QWidget;

namespace stonemark {

// Called before anything that lets the user see the window (a wait, a message box), so that
// it shows the state of the moment.
using Refresh = std::function<void()>;

// The message boxes, each opened beside the area `keepClear` gives (the board).
class QtDialogs final : public DialogPort {
  public:
    QtDialogs(QWidget* parent, Refresh refresh, const WaitPort& waits, KeepClear keepClear = {});
    Answer Show(const MessageBox& box) override;

  private:
    QWidget* parent_;
    Refresh refresh_;
    const WaitPort& waits_;
    KeepClear keepClear_;
};

// The opening rules' boxes: a question with a button per answer, and a number; beside the
// board, as the message boxes.
class QtChoices final : public ChoicePort {
  public:
    QtChoices(QWidget* parent, Refresh refresh, const WaitPort& waits, KeepClear keepClear = {});
    std::optional<int> Choose(const std::string& title, const std::string& text,
                              const std::vector<std::string>& buttons) override;
    std::optional<int> AskNumber(const std::string& title, const std::string& text, int least,
                                 int most, int value) override;

  private:
    QWidget* parent_;
    Refresh refresh_;
    const WaitPort& waits_;
    KeepClear keepClear_;
};

class QtSounds final : public SoundPort {
  public:
    // The wave files "sound.wav", "wrong.wav" and "alert.wav" are looked for in `folder`.
    explicit QtSounds(const QString& folder);
    ~QtSounds() override;
    void Play(Sound sound) override;

  private:
    QString folder_;
    std::array<std::unique_ptr<QSoundEffect>, 3> effects_;
};

// How long a wait that began at `startMs` (wall clock, ms) still has to run at `nowMs` until
// the whole-second clock has moved on by more than `seconds`; 0 once it has.
qint64 MsUntilWholeSecondsPassed(qint64 startMs, int seconds, qint64 nowMs);

class QtWaits : public QObject, public WaitPort {
    Q_OBJECT
  public:
    explicit QtWaits(Refresh refresh);
    void SleepMs(int ms) override;
    void WaitSeconds(int seconds) override;
    bool Closing() const override { return closing_; }
    void WaitUntil(const std::function<bool()>& done, int seconds) override;

    // From now on every wait returns at once, and any wait running ends.
    void StartClosing();
    // Something may have changed what a WaitUntil waits for: it looks again.
    void Wake();

  signals:
    void closingStarted();
    void woken();

  protected:
    // Runs events until `ms` milliseconds have passed or the closing starts.  The loop may
    // wake early, which is why every wait looks at the clock again afterwards.
    virtual void RunEventsFor(int ms);

  private:
    Refresh refresh_;
    bool closing_ = false;
    std::uint64_t wakes_ = 0;  // how many times Wake ran
};

}  // namespace stonemark
