// The main window: draws the form model and sends every click, key, tick and menu command to
// the game flow, then draws the model again.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

#include "artwork.h"
#include "flow/form.h"
#include "flow/main_form.h"
#include "flow/window_port.h"

class QAction;
class QMenu;
class QSlider;
class QStyle;

namespace stonemark {

class AboutBox;
class BoardView;
class HelpViewer;
class MainWindow;
class QtEmailWindows;
class QtStatisticsWindow;
class QtWaits;
class Random;

// The ports the window's game reaches the world through, made by the program for its window
// (`MakeWindowPorts` in app/window_ports.h) and kept by the window as long as the game.
class WindowPorts {
  public:
    virtual ~WindowPorts() = default;
    // Every port the game is given.
    virtual Ports Game() = 0;
    // The waits, which the window wakes after each command and ends when it closes.
    virtual QtWaits& Waits() = 0;
    virtual AboutBox& About() = 0;
    virtual HelpViewer& Help() = 0;
    virtual QtEmailWindows& EmailWindows() = 0;
    virtual QtStatisticsWindow& Statistics() = 0;
};

// Makes the ports for a window while it is built, before its controls and its game.
using WindowPortMaker =
    std::function<std::unique_ptr<WindowPorts>(MainWindow&, const Folders&, Random&)>;

// Ports a test puts in place of the window's own (message boxes, sounds, waits).
struct PortOverrides {
    DialogPort* dialogs = nullptr;
    SoundPort* sounds = nullptr;
    WaitPort* waits = nullptr;
    ShellPort* shell = nullptr;
    EmailPorts* email = nullptr;
    FileDialogPort* fileDialogs = nullptr;
    ChoicePort* choices = nullptr;
};

class MainWindow : public QMainWindow, public WindowPort {
    Q_OBJECT
  public:
    // `folders` say where the help file and the wave files, the options, record and contacts
    // files and the games are; `makePorts` makes the ports, and `overrides` replace some.
    MainWindow(GameState& state, FormModel& form, const Folders& folders, Random& random,
               const WindowPortMaker& makePorts, PortOverrides overrides = {},
               QWidget* parent = nullptr);
    // Everything in `folder`, as in a copy run from its own folder.
    MainWindow(GameState& state, FormModel& form, const QString& folder, Random& random,
               const WindowPortMaker& makePorts, PortOverrides overrides = {},
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up: the window is drawn and shown centred on the screen, then the flow's load runs.
    void Start();
    // Draws the whole form model.
    void Render();
    // Loads a game file named when the program was started, as Load Position would.
    void OpenGameFile(const QString& path);
    // Runs one of the game's commands, then draws the window again.
    void Run(const std::function<void()>& command);

    MainForm& Flow() { return *flow_; }
    QWidget* Widget(Control c) const { return widgets_[c]; }
    QAction* Action(Control c) const { return actions_[c]; }
    QtStatisticsWindow& Statistics() const { return ports_->Statistics(); }
    BoardView* Board() const { return board_; }
    QtEmailWindows* EmailWindows() const { return &ports_->EmailWindows(); }
    QSize ClientSize() const;
    AboutBox& About() const { return ports_->About(); }
    HelpViewer& Help() const { return ports_->Help(); }

    // Exit: closes the window through its close box's path, questions included.
    void CloseWindow() override { close(); }
    // The busy pointer over the window (not over its message boxes), which still takes input.
    void ShowBusy(bool busy) override { busy ? setCursor(Qt::BusyCursor) : unsetCursor(); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildMenus();
    void BuildControls();
    void RunButton(void (MainForm::*handler)());
    void OnMenu(Control item);
    void CentreOnScreen();
    // The layout pass after every change of size: the window has one size, and any other it
    // is given (a tiling window manager, a forced resize) is undone and the window centred.
    void ResizeForm();

    GameState& state_;
    FormModel& form_;
    Artwork art_;
    std::unique_ptr<QStyle> menuStyle_;
    std::unique_ptr<WindowPorts> ports_;  // outlive the game, which ends the engine
    std::unique_ptr<MainForm> flow_;

    std::array<QWidget*, ControlCount> widgets_{};
    std::array<QAction*, ControlCount> actions_{};
    std::array<Picture, ControlCount> shownPictures_{};
    BoardView* board_ = nullptr;
    QSlider* slider_ = nullptr;
    QTimer timer1_;
    QTimer timer2_;
    bool closing_ = false;
    bool started_ = false;
};

}  // namespace stonemark
