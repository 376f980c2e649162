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
class QtClipboard;
class HelpViewer;
class QtDialogs;
class QtChoices;
class QtShell;
class QtFileDialogs;
class QtLocalTime;
class QtEmailWindows;
class QtMail;
class QtThinker;
class QtEngine;
class FileDialogPort;
class QtSounds;
class QtStatisticsWindow;
class QtWaits;
class Random;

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
    // files and the games are.
    MainWindow(GameState& state, FormModel& form, const Folders& folders, Random& random,
               PortOverrides overrides = {}, QWidget* parent = nullptr);
    // Everything in `folder`, as in a copy run from its own folder.
    MainWindow(GameState& state, FormModel& form, const QString& folder, Random& random,
               PortOverrides overrides = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up: the window is drawn and shown centred on the screen, then the flow's load runs.
    void Start();
    // Draws the whole form model.
    void Render();
    // Loads a game file named when the program was started, as Load Position would.
    void OpenGameFile(const QString& path);

    MainForm& Flow() { return *flow_; }
    QWidget* Widget(Control c) const { return widgets_[c]; }
    QAction* Action(Control c) const { return actions_[c]; }
    QtStatisticsWindow& Statistics() const { return *statistics_; }
    BoardView* Board() const { return board_; }
    QtEmailWindows* EmailWindows() const { return emailWindows_.get(); }
    QSize ClientSize() const;
    AboutBox& About() const { return *aboutBox_; }
    HelpViewer& Help() const { return *helpViewer_; }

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
    void Run(const std::function<void()>& command);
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
    std::unique_ptr<QtWaits> waits_;
    std::unique_ptr<QtDialogs> dialogs_;
    std::unique_ptr<QtChoices> choices_;
    std::unique_ptr<QtSounds> sounds_;
    std::unique_ptr<QtClipboard> clipboard_;
    std::unique_ptr<QtShell> shell_;
    std::unique_ptr<HelpViewer> helpViewer_;
    std::unique_ptr<AboutBox> aboutBox_;
    std::unique_ptr<QtFileDialogs> fileDialogs_;
    std::unique_ptr<QtLocalTime> localTime_;
    std::unique_ptr<QtMail> mail_;
    std::unique_ptr<QtThinker> thinker_;
    std::unique_ptr<QtEngine> engine_;  // outlives the flow, which ends the engine
    std::unique_ptr<QtEmailWindows> emailWindows_;
    std::unique_ptr<EmailPorts> emailPorts_;
    std::unique_ptr<MainForm> flow_;
    std::unique_ptr<QtStatisticsWindow> statistics_;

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
