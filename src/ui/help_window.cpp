#include "help_window.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "platform/qt_shell.h"

namespace stonemark {

namespace {

// The pages each window type opens.
QString PageFile(const QString& windowType) {
    return windowType == QLatin1String("Rule") ? QStringLiteral("rules.html")
                                               : QStringLiteral("index.html");
}

// Screen readers see the help window as a window with its title, as they see the main window
// and the dialogs; a plain widget would be a nameless part of something else.
QAccessibleInterface* HelpWindowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(HelpWindow::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

HelpBrowser::HelpBrowser(QHelpEngine& engine, QWidget* parent)
    : QTextBrowser(parent), engine_(engine) {
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == QLatin1String("qthelp")) {
            setSource(url);
        } else if (url.scheme() == QLatin1String("mailto")) {
            QtShell().OpenMailTo(url.path().toStdString());
        } else {
            QtShell().OpenWebAddress(url.toString().toStdString());
        }
    });
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() == QLatin1String("qthelp")) return engine_.fileData(name);
    return QTextBrowser::loadResource(type, name);
}

HelpWindow::HelpWindow(const QString& helpFile) {
    // Before anything else: the first interface made for the window is the one screen readers
    // keep, and with one running it is asked for as soon as the title is set.
    static const bool accessible = (QAccessible::installFactory(HelpWindowAccessible), true);
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Stonemark Help"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_QuitOnClose, false);

    engine_ = std::make_unique<QHelpEngine>(collectionDir_.filePath(QStringLiteral("help.qhc")));
    engine_->setReadOnly(false);  // the register is made and filled here
    engine_->setUsesFilterEngine(true);
    engine_->setupData();
    namespace_ = QHelpEngineCore::namespaceName(helpFile);
    const bool registered = engine_->registerDocumentation(helpFile);
    readable_ = registered && !namespace_.isEmpty() &&
                !engine_->fileData(PageOf(QStringLiteral("Main"))).isEmpty();

    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("back"));
    back->setText(QStringLiteral("Back"));
    back->setToolTip(QStringLiteral("Back"));
    back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back->setShortcut(QKeySequence::Back);
    auto* forward = new QToolButton(this);
    forward->setObjectName(QStringLiteral("forward"));
    forward->setText(QStringLiteral("Forward"));
    forward->setToolTip(QStringLiteral("Forward"));
    forward->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    forward->setShortcut(QKeySequence::Forward);
    auto* home = new QToolButton(this);
    home->setObjectName(QStringLiteral("contents"));
    home->setText(QStringLiteral("Contents"));
    home->setToolTip(QStringLiteral("The contents page"));
    home->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    back->setEnabled(false);
    forward->setEnabled(false);

    auto* contents = engine_->contentWidget();
    contents->setObjectName(QStringLiteral("contentsTree"));
    contents->setHeaderHidden(true);
    browser_ = new HelpBrowser(*engine_, this);
    browser_->setObjectName(QStringLiteral("page"));
    // The pages' look, from the help file's own style sheet.
    browser_->document()->setDefaultStyleSheet(QString::fromUtf8(
        engine_->fileData(QUrl(QStringLiteral("qthelp://%1/help/style.css").arg(namespace_)))));

    auto* split = new QSplitter(this);
    split->addWidget(contents);
    split->addWidget(browser_);
    split->setStretchFactor(1, 1);
    split->setSizes({240, 660});

    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addWidget(home);
    bar->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(bar);
    column->addWidget(split);

    connect(back, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, this,
            [this] { browser_->setSource(PageOf(QStringLiteral("Main"))); });
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    // One click on a title opens its page.
    connect(contents, &QHelpContentWidget::clicked, this, [this](const QModelIndex& index) {
        if (QHelpContentItem* item = engine_->contentModel()->contentItemAt(index))
            browser_->setSource(item->url());
    });
    connect(contents, &QHelpContentWidget::linkActivated, browser_,
            [this](const QUrl& url) { browser_->setSource(url); });
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::SelectInContents);
    connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contents] {
        contents->expandAll();
        SelectInContents(browser_->source());
    });
    engine_->contentModel()->createContents(QString());

    resize(900, 660);
}

HelpWindow::~HelpWindow() {
    // The views go before the engine whose models they show.
    delete engine_->contentWidget();
    delete browser_;
}

QUrl HelpWindow::PageOf(const QString& windowType) const {
    return QUrl(QStringLiteral("qthelp://%1/help/%2").arg(namespace_, PageFile(windowType)));
}

void HelpWindow::SelectInContents(const QUrl& page) {
    // The title of exactly this place (a section of a page has its own), else of its page.
    QHelpContentModel* model = engine_->contentModel();
    std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex at = model->index(row, 0, parent);
            const QHelpContentItem* item = model->contentItemAt(at);
            if (item && item->url() == page) return at;
            const QModelIndex below = find(at);
            if (below.isValid()) return below;
        }
        return QModelIndex();
    };
    auto* contents = engine_->contentWidget();
    QModelIndex at = find(QModelIndex());
    if (!at.isValid()) at = contents->indexOf(page);
    if (at.isValid()) contents->setCurrentIndex(at);
}

void HelpWindow::ShowWindowType(const QString& windowType) {
    browser_->setSource(PageOf(windowType));
    if (!isVisible()) {
        show();
        if (QScreen* s = screen()) {
            const QRect area = s->availableGeometry();
            move(area.left() + (area.width() - frameGeometry().width()) / 2,
                 area.top() + (area.height() - frameGeometry().height()) / 2);
        }
    }
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

HelpViewer::HelpViewer() = default;
HelpViewer::~HelpViewer() = default;

bool HelpViewer::ShowHelp(const std::string& helpFile, const std::string& windowType) {
    if (!window_ || file_ != helpFile) {
        window_ = std::make_unique<HelpWindow>(QString::fromStdString(helpFile));
        file_ = helpFile;
    }
    if (!window_->Readable()) {
        window_.reset();  // the next try reads the file again
        return false;
    }
    window_->ShowWindowType(QString::fromStdString(windowType));
    return true;
}

}  // namespace stonemark
