#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QSlider>
#include <QStyleOptionMenuItem>
#include <QToolButton>

#include "board_view.h"
#include "flow/game_files.h"
#include "layout.h"
#include "picture_button.h"
#include "platform/qt_ports.h"
#include "statistics_dialog.h"

namespace stonemark {

namespace {

constexpr int kLines = 15;
constexpr int kClientWidth = 682;  // the client area inside the window's 688-pixel frame
constexpr int kClientHeight = 500;

// A child placed in twips, as the player panels measure their children.
QRect Twips(int left, int top, int width, int height) {
    return {qRound(left / 15.0), qRound(top / 15.0), qRound(width / 15.0), qRound(height / 15.0)};
}

// Menus that show a tick on a ticked item and nothing on the others, where the default style
// would draw an empty box.
class TickOnlyMenuStyle : public QProxyStyle {
  public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item &&
            item->checkType != QStyleOptionMenuItem::NotCheckable && !item->checked) {
            QStyleOptionMenuItem plain(*item);
            plain.checkType = QStyleOptionMenuItem::NotCheckable;
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// The key codes the game flow knows, from Qt's.
int KeyCode(int qtKey) {
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Enter;
        case Qt::Key_Escape:
            return Key::Escape;
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Up:
            return Key::Up;
        case Qt::Key_Right:
            return Key::Right;
        case Qt::Key_Down:
            return Key::Down;
        default:
            break;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    return 0;
}

QLabel* Label(QWidget* parent, const QRect& at, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setGeometry(at);
    label->setFont(font);
    return label;
}

// The type of the players' names, and the smallest it may shrink to for a long one.
constexpr int kNamePixels = 15;
constexpr int kSmallestNamePixels = 11;

// A player's name in its panel: whole where it fits, in a smaller type if need be, and only
// then cut short with "…"; the whole name is then its tool tip.  A screen reader reads the
// whole name.
void ShowPlayerName(QLabel* label, const QString& name) {
    QFont font = label->font();
    int pixels = kNamePixels;
    for (; pixels > kSmallestNamePixels; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(name) <= label->width()) break;
    }
    font.setPixelSize(pixels);
    label->setFont(font);
    const QString shown = QFontMetrics(font).elidedText(name, Qt::ElideRight, label->width());
    // An engine names itself: its name is shown as text, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(shown);
    label->setToolTip(shown == name ? QString() : name.toHtmlEscaped());
    label->setAccessibleName(name);
}

bool IsPlayerName(Control c) {
    return c == lbNamePlayer1 || c == lbNamePlayer2;
}

// The ports made for the window, with those a test puts in their place.
Ports WithOverrides(const Ports& made, const PortOverrides& overrides) {
    Ports ports{overrides.dialogs ? *overrides.dialogs : made.dialogs,
                overrides.sounds ? *overrides.sounds : made.sounds,
                overrides.waits ? *overrides.waits : made.waits,
                made.random,
                overrides.shell ? *overrides.shell : made.shell,
                made.helpViewer,
                made.aboutBox};
    ports.fileDialogs = overrides.fileDialogs ? overrides.fileDialogs : made.fileDialogs;
    ports.localTime = made.localTime;
    ports.clipboard = made.clipboard;
    ports.window = made.window;
    ports.email = overrides.email ? overrides.email : made.email;
    ports.thinker = made.thinker;
    ports.engine = made.engine;
    ports.choices = overrides.choices ? overrides.choices : made.choices;
    return ports;
}

}  // namespace

MainWindow::MainWindow(GameState& state, FormModel& form, const QString& folder, Random& random,
                       const WindowPortMaker& makePorts, PortOverrides overrides, QWidget* parent)
    : MainWindow(state, form, Folders::AllIn(QFile::encodeName(folder).toStdString()), random,
                 makePorts, overrides, parent) {}

MainWindow::MainWindow(GameState& state, FormModel& form, const Folders& folders, Random& random,
                       const WindowPortMaker& makePorts, PortOverrides overrides, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      form_(form),
      art_(qApp->devicePixelRatio()),
      menuStyle_(std::make_unique<TickOnlyMenuStyle>()) {
    setWindowTitle(QStringLiteral("Stonemark"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    ports_ = makePorts(*this, folders, random);
    flow_ = std::make_unique<MainForm>(state_, form_, WithOverrides(ports_->Game(), overrides),
                                       folders);
    flow_->SetStatisticsWindow(ports_->Statistics());
    BuildMenus();
    BuildControls();

    timer1_.setInterval(1000);
    timer2_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this,
            [this] { Run([this] { flow_->TimerPlayer1_Timer(); }); });
    connect(&timer2_, &QTimer::timeout, this,
            [this] { Run([this] { flow_->TimerPlayer2_Timer(); }); });
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // The menus outlive this body; they must not keep a style that goes with the members.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        menu->setStyle(nullptr);
}

QSize MainWindow::ClientSize() const {
    return {kClientWidth, kClientHeight};
}

void MainWindow::BuildMenus() {
    QMenu* menu = nullptr;
    QMenu* submenu = nullptr;
    for (const MenuEntry& e : MenuEntries()) {
        const Control c = e.item;
        const QString caption = QString::fromUtf8(e.caption.data(), e.caption.size());
        const QString name = QString::fromLatin1(ControlName(c).data(), ControlName(c).size());
        if (e.kind == MenuKind::Menu) {
            menu = menuBar()->addMenu(caption);
            menu->setStyle(menuStyle_.get());
            menu->setObjectName(name);
            actions_[c] = menu->menuAction();
            continue;
        }
        if (e.kind == MenuKind::Submenu) {
            submenu = menu->addMenu(caption);
            submenu->setStyle(menuStyle_.get());
            submenu->setObjectName(name);
            actions_[c] = submenu->menuAction();
            continue;
        }
        QMenu* in = e.kind == MenuKind::SubItem ? submenu : menu;
        QAction* action =
            e.kind == MenuKind::Separator ? in->addSeparator() : in->addAction(caption);
        action->setObjectName(name);
        if (!e.shortcut.empty()) {
            action->setShortcut(
                QKeySequence(QString::fromLatin1(e.shortcut.data(), e.shortcut.size())));
        }
        action->setCheckable(e.checkable);
        // Queued: a command may run for long (the demonstration plays a whole game inside it),
        // and shortcuts pressed meanwhile only work once the shortcut that started it is done.
        connect(
            action, &QAction::triggered, this, [this, c] { Run([this, c] { OnMenu(c); }); },
            Qt::QueuedConnection);
        actions_[c] = action;
    }
}

void MainWindow::BuildControls() {
    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight);
    client->setAutoFillBackground(true);
    QPalette wood = client->palette();
    wood.setBrush(QPalette::Window, QBrush(art_.Wood(client->size())));
    client->setPalette(wood);
    setCentralWidget(client);

    const WindowLayout l = ComputeLayout(kLines);
    auto frame = [&](Control c, const QRect& at) {
        auto* f = new QFrame(client);
        f->setObjectName(QString::fromLatin1(ControlName(c).data(), ControlName(c).size()));
        f->setGeometry(at);
        f->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        widgets_[c] = f;
        return f;
    };

    auto* line = new QFrame(client);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(0, 0, kClientWidth, 2);
    widgets_[fraMenu] = line;

    QFont small = font();
    small.setPixelSize(12);
    QFont tiny = font();
    tiny.setPixelSize(9);
    QFont name(QStringLiteral("Serif"));
    name.setBold(true);
    name.setPixelSize(kNamePixels);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPixelSize(13);

    QFrame* s1 = frame(fraStatus1, ToRect(l.status1));
    widgets_[lbStatus3] = Label(s1, {7, 0, 676, 17}, small);

    board_ = new BoardView(form_, art_, client);
    board_->setAccessibleName(QStringLiteral("Board"));
    board_->setGeometry(ToRect(l.board));
    widgets_[fraBoard] = board_;
    connect(board_, &BoardView::pointPressed, this, [this](int p, int button) {
        Run([this, p, button] { flow_->picArray_MouseDown(p, button); });
    });
    connect(board_, &BoardView::markerClicked, this,
            [this] { Run([this] { flow_->imgPosNow_Click(); }); });

    // The game's end's two signs stand beside the board, never over a stone.
    auto* gameOver = new PictureButton(art_.GameOver(), client);
    gameOver->setGeometry(ToRect(l.gameOver));
    gameOver->setAccessibleName(QStringLiteral("F2: New Game. F9: New Challenge"));
    widgets_[imgGameOver] = gameOver;
    auto* webLink = new PictureButton(art_.WebLink(), client);
    webLink->setGeometry(ToRect(l.webLink));
    webLink->setCursor(Qt::PointingHandCursor);
    webLink->setAccessibleName(QString::fromUtf8(WebSiteText.data(), WebSiteText.size()));
    widgets_[imgWebLink] = webLink;
    connect(webLink, &PictureButton::clicked, this,
            [this] { Run([this] { flow_->Help().imgWebLink_Click(); }); });

    QFrame* s2 = frame(fraStatus2, ToRect(l.status2));
    widgets_[lbStatus] = Label(s2, {7, 0, 400, 17}, small);
    // The second line wraps onto a third where a long step or reason needs it.
    auto* status2 = Label(s2, {7, 14, 400, 34}, small);
    status2->setWordWrap(true);
    status2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widgets_[lbStatus2] = status2;
    widgets_[lbFast] = Label(s2, {194, 19, 20, 10}, tiny);
    widgets_[lbSlow] = Label(s2, {254, 19, 22, 10}, tiny);
    slider_ = new QSlider(Qt::Horizontal, s2);
    slider_->setGeometry(214, 22, 41, 11);
    slider_->setRange(1, 5);
    widgets_[sldReplaySpeed] = slider_;
    connect(slider_, &QSlider::valueChanged, this, [this](int v) { form_.replaySpeed = v; });

    auto button = [&](Control c, QWidget* parent, const QRect& at, void (MainForm::*handler)()) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QString::fromLatin1(ControlName(c).data(), ControlName(c).size()));
        b->setGeometry(at);
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(at.size() * 0.7);
        connect(b, &QToolButton::clicked, this, [this, handler] { RunButton(handler); });
        widgets_[c] = b;
    };
    button(cmdReplayPause, s2, {276, 14, 26, 26}, &MainForm::cmdReplayPause_Click);
    button(cmdSwapSide, s2, {278, 14, 45, 26}, &MainForm::cmdSwapSide_Click);
    button(cmdReplayCancel, s2, {300, 14, 26, 26}, &MainForm::cmdReplayCancel_Click);

    QFrame* p1 = frame(fraPlayer1Info, ToRect(l.panel1));
    // A name has the panel's whole width, less a margin each side.
    widgets_[lbNamePlayer1] = Label(p1, Twips(72, 108, 1356, 288), name);
    widgets_[lbNamePlayer1]->setFixedWidth(p1->width() - 2 * widgets_[lbNamePlayer1]->x());
    widgets_[imgSidePlayer1] = Label(p1, Twips(156, 420, 528, 372), small);
    widgets_[lbTimePlayer1] = Label(p1, Twips(156, 840, 948, 228), small);
    widgets_[lbWinCountPlayer1] = Label(p1, Twips(156, 1140, 972, 252), fixed);
    widgets_[lbDrawCountPlayer1] = Label(p1, Twips(156, 1380, 888, 252), fixed);
    widgets_[lbLoseCountPlayer1] = Label(p1, Twips(156, 1620, 888, 252), fixed);

    QFrame* p2 = frame(fraPlayer2Info, ToRect(l.panel2));
    widgets_[lbNamePlayer2] = Label(p2, Twips(72, 120, 1320, 312), name);
    widgets_[lbNamePlayer2]->setFixedWidth(p2->width() - 2 * widgets_[lbNamePlayer2]->x());
    widgets_[imgSidePlayer2] = Label(p2, Twips(108, 396, 528, 408), small);
    widgets_[lbTimePlayer2] = Label(p2, Twips(120, 840, 1152, 228), small);
    widgets_[lbWinCountPlayer2] = Label(p2, Twips(156, 1176, 1152, 288), fixed);
    widgets_[lbDrawCountPlayer2] = Label(p2, Twips(156, 1416, 1128, 252), fixed);
    widgets_[lbLoseCountPlayer2] = Label(p2, Twips(156, 1656, 1092, 252), fixed);

    button(cmdPlayer1Giveup, client, ToRect(l.panel1Buttons[0]), &MainForm::cmdPlayer1Giveup_Click);
    button(cmdPlayer1Draw, client, ToRect(l.panel1Buttons[1]), &MainForm::cmdPlayer1Draw_Click);
    button(cmdPlayer1Undo, client, ToRect(l.panel1Buttons[2]), &MainForm::cmdPlayer1Undo_Click);
    button(cmdPlayer2Giveup, client, ToRect(l.panel2Buttons[0]), &MainForm::cmdPlayer2Giveup_Click);
    button(cmdPlayer2Draw, client, ToRect(l.panel2Buttons[1]), &MainForm::cmdPlayer2Draw_Click);
    button(cmdPlayer2Undo, client, ToRect(l.panel2Buttons[2]), &MainForm::cmdPlayer2Undo_Click);

    for (int i = 0; i < ControlCount; ++i) {
        if (widgets_[i] && widgets_[i]->objectName().isEmpty()) {
            const auto n = ControlName(static_cast<Control>(i));
            widgets_[i]->setObjectName(QString::fromLatin1(n.data(), n.size()));
        }
    }
}

void MainWindow::Start() {
    // The window is up before the flow's load, so that what the load says (a folder that cannot
    // be made, a record file that cannot be read) shows over it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Render();
    show();
    started_ = true;
    CentreOnScreen();
    activateWindow();  // the menu shortcuts work only in the active window
    Run([this] { flow_->Form_Load(); });
    board_->setFocus();
}

void MainWindow::CentreOnScreen() {
    if (isMinimized() || !screen()) return;
    const QRect area = screen()->availableGeometry();
    const QRect outer = frameGeometry();
    move(area.left() + (area.width() - outer.width()) / 2,
         area.top() + (area.height() - outer.height()) / 2);
}

void MainWindow::Run(const std::function<void()>& command) {
    command();
    Render();
    ports_->Waits().Wake();  // a wait for a flag (a paused replay) looks at it again
}

void MainWindow::OpenGameFile(const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    Run([this, name] { flow_->Files().OpenGameFile(name); });
}

void MainWindow::RunButton(void (MainForm::*handler)()) {
    Run([this, handler] { (flow_.get()->*handler)(); });
    board_->setFocus();  // every button hands the keys back to the board
}

void MainWindow::OnMenu(Control item) {
    flow_->RunMenuCommand(item);
}

void MainWindow::Render() {
    for (int i = 0; i < ControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        const ControlState& state = form_[c];
        if (QAction* action = actions_[c]) {
            action->setEnabled(state.Enabled);
            if (action->isCheckable()) action->setChecked(state.Checked);
            continue;
        }
        QWidget* w = widgets_[c];
        if (!w) continue;
        if (w->isVisibleTo(w->parentWidget()) != state.Visible) w->setVisible(state.Visible);
        if (w->isEnabled() != state.Enabled) w->setEnabled(state.Enabled);
        const QString tip = QString::fromStdString(state.ToolTip);
        if (!IsPlayerName(c) && w->toolTip() != tip) {
            w->setToolTip(tip);
            // A picture button is read out by its tool tip's text.
            if (qobject_cast<QToolButton*>(w)) w->setAccessibleName(tip);
        }
        if (auto* button = qobject_cast<QToolButton*>(w)) {
            // A hidden button's icon is painted when it is first shown.
            if (state.Visible && (shownPictures_[c] != state.Picture || button->icon().isNull())) {
                button->setIcon(art_.Icon(state.Picture));
                shownPictures_[c] = state.Picture;
            }
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (c == imgSidePlayer1 || c == imgSidePlayer2) {
                if (shownPictures_[c] != state.Picture || label->pixmap().isNull()) {
                    label->setPixmap(art_.Icon(state.Picture).pixmap(27, 27));
                    shownPictures_[c] = state.Picture;
                }
            } else if (IsPlayerName(c)) {
                const QString text = QString::fromStdString(state.Caption);
                if (label->accessibleName() != text || label->text().isEmpty() != text.isEmpty())
                    ShowPlayerName(label, text);
            } else {
                const QString text = QString::fromStdString(state.Caption);
                if (label->text() != text) label->setText(text);
            }
        }
    }
    if (slider_->value() != form_.replaySpeed) slider_->setValue(form_.replaySpeed);
    if (QWidget* status2 = widgets_[lbStatus2]) {
        const int width = qRound(form_.status2Width / 15.0);  // twips to pixels
        if (status2->width() != width) status2->resize(width, status2->height());
    }
    if (timer1_.isActive() != form_[TimerPlayer1].Enabled) {
        form_[TimerPlayer1].Enabled ? timer1_.start() : timer1_.stop();
    }
    if (timer2_.isActive() != form_[TimerPlayer2].Enabled) {
        form_[TimerPlayer2].Enabled ? timer2_.start() : timer2_.stop();
    }
    // A status line still too long for its place is whole in its tool tip.
    for (Control c : {lbStatus, lbStatus2, lbStatus3}) {
        auto* label = qobject_cast<QLabel*>(widgets_[c]);
        if (!label || !form_[c].ToolTip.empty()) continue;
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(0, 0, label->width(), 10000),
            int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0), label->text());
        const bool cut = needed.width() > label->width() || needed.height() > label->height();
        const QString tip = cut ? label->text() : QString();
        if (label->toolTip() != tip) label->setToolTip(tip);
    }
    board_->SetMarkedPoint(state_.MarkedPoint);
    board_->SetMarks(flow_->Marks().Crosses(), flow_->Marks().Numbers());
    // What the board says (why a point is forbidden) is its description to a screen reader.
    const QString said = QString::fromStdString(form_[fraBoard].Caption);
    // Qt tells a listening screen reader that the description changed.
    if (board_->accessibleDescription() != said) board_->setAccessibleDescription(said);
    board_->update();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || closing_)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F10 &&
        !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        // F10 opens the menus from the keyboard, as in other desktop programs: their captions
        // have no access keys, and Alt with G, D and U belongs to the game.
        menuBar()->setActiveAction(actions_[mnuGame]);
        return true;
    }
    // While the menu bar has the keyboard (after Escape closed a menu opened with F10), the
    // arrows, Enter and Escape are its own: Escape leaves the bar rather than ending the game.
    if (widget == menuBar()) return QMainWindow::eventFilter(watched, event);
    const int code = KeyCode(key->key());
    const int modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) ? 1 : 0;
    const bool ours = (code >= Key::F2 && code <= Key::F9) || code == Key::Enter ||
                      code == Key::Escape || (code >= Key::Left && code <= Key::Down) ||
                      (modifiers && (code == Key::G || code == Key::D || code == Key::U));
    if (!ours) return QMainWindow::eventFilter(watched, event);
    board_->setFocus();
    Run([this, code, modifiers] { flow_->Form_KeyDown(code, modifiers); });
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    bool close = false;
    Run([this, &close] { close = flow_->Form_QueryUnload(); });
    if (!close) {
        event->ignore();
        return;
    }
    closing_ = true;
    timer1_.stop();
    timer2_.stop();
    ports_->Waits().StartClosing();
    event->accept();
    QApplication::quit();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) CentreOnScreen();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ResizeForm();
}

void MainWindow::ResizeForm() {
    if (!started_ || isMinimized()) return;
    const QSize fixed = minimumSize();
    if (size() == fixed) return;
    resize(fixed);
    CentreOnScreen();
}

}  // namespace stonemark
