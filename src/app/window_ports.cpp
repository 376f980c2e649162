#include "window_ports.h"

#include <QFile>

#include "platform/qt_clipboard.h"
#include "platform/qt_engine.h"
#include "platform/qt_game_files.h"
#include "platform/qt_mail.h"
#include "platform/qt_ports.h"
#include "platform/qt_shell.h"
#include "platform/qt_thinker.h"
#include "ui/about_dialog.h"
#include "ui/board_view.h"
#include "ui/email_dialogs.h"
#include "ui/help_window.h"
#include "ui/statistics_dialog.h"

namespace stonemark {

namespace {

class QtWindowPorts final : public WindowPorts {
  public:
    QtWindowPorts(MainWindow& window, const Folders& folders, Random& random)
        : random_(random),
          waits_([&window] { window.Render(); }),
          // The boxes open beside the board, so that they never hide the stones they ask about.
          dialogs_(
              &window, [&window] { window.Render(); }, waits_, BoardOf(window)),
          choices_(
              &window, [&window] { window.Render(); }, waits_, BoardOf(window)),
          sounds_(QFile::decodeName(folders.program.string().c_str())),
          fileDialogs_(
              &window, [&window] { window.Render(); }, waits_),
          thinker_(waits_),
          engine_(waits_),
          emailWindows_(&window,
                        [&window](const std::function<void()>& command) { window.Run(command); }),
          emailPorts_{mail_, emailWindows_},
          aboutBox_(&window),
          statistics_(&window),
          window_(window) {}

    Ports Game() override {
        Ports ports{dialogs_, sounds_, waits_, random_, shell_, helpViewer_, aboutBox_};
        ports.clipboard = &clipboard_;
        ports.window = &window_;
        ports.fileDialogs = &fileDialogs_;
        ports.localTime = &localTime_;
        ports.thinker = &thinker_;
        ports.engine = &engine_;
        ports.choices = &choices_;
        ports.email = &emailPorts_;
        return ports;
    }
    QtWaits& Waits() override { return waits_; }
    AboutBox& About() override { return aboutBox_; }
    HelpViewer& Help() override { return helpViewer_; }
    QtEmailWindows& EmailWindows() override { return emailWindows_; }
    QtStatisticsWindow& Statistics() override { return statistics_; }

  private:
    // The board's place on the screen, once the window has one.
    static KeepClear BoardOf(MainWindow& window) {
        return [&window] {
            const BoardView* board = window.Board();
            return board ? QRect(board->mapToGlobal(QPoint(0, 0)), board->size()) : QRect();
        };
    }

    Random& random_;
    QtWaits waits_;
    QtDialogs dialogs_;
    QtChoices choices_;
    QtSounds sounds_;
    QtFileDialogs fileDialogs_;
    QtLocalTime localTime_;
    QtMail mail_;
    QtThinker thinker_;
    QtEngine engine_;  // outlives the game, which ends the engine
    QtEmailWindows emailWindows_;
    EmailPorts emailPorts_;
    QtClipboard clipboard_;
    QtShell shell_;
    HelpViewer helpViewer_;
    AboutBox aboutBox_;
    QtStatisticsWindow statistics_;
    WindowPort& window_;
};

}  // namespace

std::unique_ptr<WindowPorts> MakeWindowPorts(MainWindow& window, const Folders& folders,
                                             Random& random) {
    return std::make_unique<QtWindowPorts>(window, folders, random);
}

}  // namespace stonemark
