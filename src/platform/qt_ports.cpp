#include "qt_ports.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace stonemark {

QtDialogs::QtDialogs(QWidget* parent, Refresh refresh, const WaitPort& waits, KeepClear keepClear)
    : parent_(parent),
      refresh_(std::move(refresh)),
      waits_(waits),
      keepClear_(std::move(keepClear)) {}

Answer QtDialogs::Show(const MessageBox& box) {
    const bool question = box.buttons == Buttons::YesNo;
    if (waits_.Closing()) return question ? Answer::No : Answer::Ok;
    if (refresh_) refresh_();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (box.icon) {
        case Icon::None:
            break;
        case Icon::Information:
            icon = QMessageBox::Information;
            break;
        case Icon::Warning:
        case Icon::Exclamation:
            icon = QMessageBox::Warning;
            break;
        case Icon::Error:
            icon = QMessageBox::Critical;
            break;
        case Icon::Question:
            icon = QMessageBox::Question;
            break;
    }
    QMessageBox dialog(icon, QString::fromStdString(box.title), QString::fromStdString(box.text),
                       question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent_);
    // The program's boxes are plain text; what they repeat of a file or an engine's answer
    // stays text too, never markup.
    dialog.setTextFormat(Qt::PlainText);
    MoveBeside(dialog, keepClear_);
    const int result = dialog.exec();
    if (parent_) parent_->activateWindow();  // back to the window, for its shortcuts
    if (!question) return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

QtChoices::QtChoices(QWidget* parent, Refresh refresh, const WaitPort& waits, KeepClear keepClear)
    : parent_(parent),
      refresh_(std::move(refresh)),
      waits_(waits),
      keepClear_(std::move(keepClear)) {}

std::optional<int> QtChoices::Choose(const std::string& title, const std::string& text,
                                     const std::vector<std::string>& buttons) {
    if (waits_.Closing()) return std::nullopt;
    if (refresh_) refresh_();
    QMessageBox dialog(QMessageBox::Question, QString::fromStdString(title),
                       QString::fromStdString(text), QMessageBox::NoButton, parent_);
    dialog.setTextFormat(Qt::PlainText);
    std::vector<QAbstractButton*> added;
    for (const std::string& caption : buttons)
        added.push_back(dialog.addButton(QString::fromStdString(caption), QMessageBox::AcceptRole));
    if (!added.empty()) dialog.setDefaultButton(qobject_cast<QPushButton*>(added.front()));
    MoveBeside(dialog, keepClear_);
    dialog.exec();
    if (parent_) parent_->activateWindow();
    for (std::size_t i = 0; i < added.size(); ++i)
        if (dialog.clickedButton() == added[i]) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> QtChoices::AskNumber(const std::string& title, const std::string& text,
                                        int least, int most, int value) {
    if (waits_.Closing()) return std::nullopt;
    if (refresh_) refresh_();
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setLabelText(QString::fromStdString(text));
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(least, most);
    dialog.setIntValue(value);
    dialog.setIntStep(1);
    MoveBeside(dialog, keepClear_);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (parent_) parent_->activateWindow();
    if (!ok) return std::nullopt;
    return dialog.intValue();
}

QtSounds::QtSounds(const QString& folder) : folder_(folder) {}

QtSounds::~QtSounds() = default;

void QtSounds::Play(Sound sound) {
    static constexpr const char* kFiles[] = {"sound.wav", "wrong.wav", "alert.wav"};
    const int i = static_cast<int>(sound);
    const QString path = QDir(folder_).filePath(QString::fromLatin1(kFiles[i]));
    if (!QFileInfo::exists(path)) return;  // no file, no sound
    auto& effect = effects_[i];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(path));
    }
    // A new sound cuts the one still playing short.
    for (auto& other : effects_) {
        if (other && other.get() != effect.get()) other->stop();
    }
    effect->play();
}

QtWaits::QtWaits(Refresh refresh) : refresh_(std::move(refresh)) {}

void QtWaits::StartClosing() {
    closing_ = true;
    emit closingStarted();
}

void QtWaits::RunEventsFor(int ms) {
    if (closing_ || ms <= 0) return;
    if (refresh_) refresh_();
    QEventLoop loop;
    QTimer timer;
    // A coarse timer may fire up to 5 % early; a wait must never be short.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &QtWaits::closingStarted, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
}

qint64 MsUntilWholeSecondsPassed(qint64 startMs, int seconds, qint64 nowMs) {
    const qint64 until = (startMs / 1000 + seconds + 1) * 1000;
    return until > nowMs ? until - nowMs : 0;
}

void QtWaits::SleepMs(int ms) {
    // At least `ms` milliseconds by the monotonic clock: a loop that wakes early waits again
    // for what is left, in whole milliseconds rounded up.
    QElapsedTimer elapsed;
    elapsed.start();
    const qint64 wanted = qint64{ms} * 1'000'000;
    for (qint64 left = wanted; left > 0 && !closing_; left = wanted - elapsed.nsecsElapsed()) {
        RunEventsFor(static_cast<int>((left + 999'999) / 1'000'000));
    }
}

void QtWaits::Wake() {
    ++wakes_;
    emit woken();
}

void QtWaits::WaitUntil(const std::function<bool()>& done, int seconds) {
    // The deadline is WaitSeconds's: the whole-second clock moved on by more than `seconds`.
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    const qint64 until = seconds >= 0 ? (start / 1000 + seconds + 1) * 1000 : -1;
    for (;;) {
        // A wake that comes while `done` or the repaint runs (which may run events) is not
        // lost: it makes the wait look again instead of sleeping.
        const std::uint64_t wakes = wakes_;
        if (closing_ || done()) return;
        const qint64 left = until >= 0 ? until - QDateTime::currentMSecsSinceEpoch() : -1;
        if (until >= 0 && left <= 0) return;
        if (refresh_) refresh_();
        if (wakes_ != wakes || closing_) continue;
        // Sleeps in the event loop until an event handler wakes it, the deadline passes or the
        // program closes.
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &QtWaits::closingStarted, &loop, &QEventLoop::quit);
        connect(this, &QtWaits::woken, &loop, &QEventLoop::quit);
        if (left >= 0) timer.start(static_cast<int>(left));
        loop.exec();
    }
}

void QtWaits::WaitSeconds(int seconds) {
    // Until the whole-second clock has moved on by more than `seconds`.
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    for (;;) {
        const qint64 left =
            MsUntilWholeSecondsPassed(start, seconds, QDateTime::currentMSecsSinceEpoch());
        if (left <= 0 || closing_) return;
        RunEventsFor(static_cast<int>(left));
    }
}

}  // namespace stonemark
