#include "qt_engine.h"

#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "qt_ports.h"

namespace stonemark {

namespace {

// How long an engine told to END has to go before it is killed.
constexpr int kEndGraceMs = 500;

}  // namespace

QtEngine::QtEngine(QtWaits& waits) : waits_(waits) {}

QtEngine::~QtEngine() {
    Stop();
}

std::int64_t QtEngine::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool QtEngine::Running() const {
    return process_ != nullptr;
}

bool QtEngine::Start(const EngineCommand& command, std::string& why) {
    Stop();
    process_ = std::make_unique<QProcess>();
    // What the engine says on its error output is not read: it goes nowhere, so that a full
    // pipe never stops it.
    process_->setStandardErrorFile(QProcess::nullDevice());
    QStringList args;
    for (const std::string& a : command.args)
        args << QString::fromStdString(a);
    lines_.Clear();
    flooded_ = false;
    // Output is taken in as it comes, also while no answer is due, so that what an engine
    // writes between moves is held here, within bounds, and not piled up in the process.
    QObject::connect(process_.get(), &QProcess::readyReadStandardOutput, &context_, [this] {
        TakeOutput();
        waits_.Wake();
    });
    QObject::connect(process_.get(), &QProcess::finished, &context_, [this] { waits_.Wake(); });
    // The engine leads a process group of its own, so that whatever it starts ends with it;
    // what leaves the group is found by the mark it inherits.
    process_->setChildProcessModifier([] { setpgid(0, 0); });
    mark_ = NewEngineMark();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto equals = mark_.find('=');
    environment.insert(QString::fromStdString(mark_.substr(0, equals)),
                       QString::fromStdString(mark_.substr(equals + 1)));
    process_->setProcessEnvironment(environment);
    // The program itself with its arguments as a list: QProcess runs no shell.
    process_->start(QString::fromStdString(command.program), args, QIODevice::ReadWrite);
    if (!process_->waitForStarted(5000)) {
        why = process_->errorString().toStdString();
        process_.reset();
        return false;
    }
    group_ = static_cast<pid_t>(process_->processId());
    ended_ = false;
    return true;
}

bool QtEngine::Send(const std::string& line) {
    if (!process_ || process_->state() != QProcess::Running) return false;
    const std::string bytes = line + "\n";
    return process_->write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

void QtEngine::TakeOutput() {
    if (!process_ || flooded_) return;
    const QByteArray bytes = process_->readAllStandardOutput();
    if (!bytes.isEmpty()) lines_.Feed(std::string_view(bytes.constData(), bytes.size()));
    if (lines_.Held() > MaxEngineQuietBytes) {
        // More than any answer needs, written while nobody read it: nothing more is read and
        // the engine is ended.  The next read says so.
        flooded_ = true;
        lines_.Clear();
        if (group_ > 0) kill(-group_, SIGKILL);
        return;
    }
    if (process_->state() == QProcess::NotRunning && process_->bytesAvailable() == 0) {
        ended_ = true;
    }
}

EngineRead QtEngine::ReadLine(std::int64_t deadlineMs, const std::function<bool()>& wanted) {
    EngineRead read;
    // The wait looks again when output comes, the engine stops, an event may have called it off
    // or the deadline passes.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);  // a coarse one may end the wait early
    const auto left = [&] {
        return static_cast<int>(std::clamp<std::int64_t>(deadlineMs - NowMs(), 0, 1 << 30));
    };
    // The timer and our clock may round differently: a timer that ends a little before the
    // deadline is started again for the rest, so that the deadline is never lost.
    QObject::connect(&deadline, &QTimer::timeout, &context_, [&] {
        if (left() > 0) deadline.start(left());
        waits_.Wake();
    });
    deadline.start(left());
    bool calledOff = false;
    bool got = false;
    waits_.WaitUntil(
        [&] {
            TakeOutput();
            if (flooded_) return true;
            got = lines_.Next(read);
            if (got) return true;
            if (!wanted()) calledOff = true;
            return calledOff || ended_ || !process_ || NowMs() >= deadlineMs;
        },
        -1);
    if (got) return read;
    read.bytes = lines_.TakeFed();
    if (flooded_) {
        read.status = EngineRead::Status::TooMuch;
    } else if (calledOff || waits_.Closing()) {
        read.status = EngineRead::Status::CalledOff;
    } else if (ended_ || !process_) {
        read.status = EngineRead::Status::Ended;
    } else {
        read.status = EngineRead::Status::TimedOut;
    }
    return read;
}

void QtEngine::End(bool politely) {
    if (!process_) return;
    // A moment to go by itself (unless nothing it does is wanted any more); then its group,
    // whatever it started too, is asked to end and, after another moment, killed.
    process_->closeWriteChannel();
    if (politely) process_->waitForFinished(kEndGraceMs);
    if (group_ > 0) kill(-group_, SIGTERM);
    if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(kEndGraceMs)) {
        process_->kill();
    }
    if (group_ > 0) kill(-group_, SIGKILL);
    process_->waitForFinished(1000);
    QObject::disconnect(process_.get(), nullptr, &context_, nullptr);
    process_.reset();
    group_ = 0;
    EndMarkedProcesses(mark_);
    mark_.clear();
    lines_.Clear();
    ended_ = true;
    flooded_ = false;
}

}  // namespace stonemark
