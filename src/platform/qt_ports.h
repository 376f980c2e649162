// The Qt side of the game flow's ports: message boxes, sounds and waits that keep the window
// alive without using the processor.
#pragma once

#include <QObject>
#include <QSoundEffect>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "flow/ports.h"

class QWidget;

namespace stonemark {

// Called before anything that lets the user see the window (a wait, a message box), so that
// it shows the state of the moment.
using Refresh = std::function<void()>;

class QtDialogs final : public DialogPort {
  public:
    QtDialogs(QWidget* parent, Refresh refresh, const WaitPort& waits);
    Answer Show(const MessageBox& box) override;

  private:
    QWidget* parent_;
    Refresh refresh_;
    const WaitPort& waits_;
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

class QtWaits final : public QObject, public WaitPort {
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

  private:
    void RunEventsFor(int ms);

    Refresh refresh_;
    bool closing_ = false;
};

}  // namespace stonemark
