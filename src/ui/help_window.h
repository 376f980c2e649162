// The program's help window: the Qt Help file beside the program, its contents tree and the
// page view with back and forward.  The window types "Main" and "Rule" open the contents page
// and the rules page.
#pragma once

#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWidget>
#include <memory>

#include "flow/help_port.h"

class QHelpEngine;
class QToolButton;

namespace stonemark {

// A page view that reads the pages and pictures out of the help file.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    HelpBrowser(QHelpEngine& engine, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    QHelpEngine& engine_;
};

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    // `helpFile` is the .qch file; the window is its own top-level window without an owner.
    explicit HelpWindow(const QString& helpFile);
    ~HelpWindow() override;

    // Shows the page of a window type ("Main", "Rule"), brings the window to the front.
    void ShowWindowType(const QString& windowType);
    // The address of a window type's page inside the help file.
    QUrl PageOf(const QString& windowType) const;

    // Whether the help file could be read: a damaged file (or one of another kind) gives a
    // window with nothing to show.
    bool Readable() const { return readable_; }

    HelpBrowser* Browser() const { return browser_; }
    QHelpEngine* Engine() const { return engine_.get(); }

  private:
    void SelectInContents(const QUrl& page);

    QTemporaryDir collectionDir_;  // the engine's register of help files, for this run only
    std::unique_ptr<QHelpEngine> engine_;
    QString namespace_;
    bool readable_ = false;
    HelpBrowser* browser_ = nullptr;
};

// The help viewer port: one help window, made on first use and kept.
class HelpViewer final : public HelpViewerPort {
  public:
    HelpViewer();
    ~HelpViewer() override;
    bool ShowHelp(const std::string& helpFile, const std::string& windowType) override;
    HelpWindow* Window() const { return window_.get(); }

  private:
    std::unique_ptr<HelpWindow> window_;
    std::string file_;
};

}  // namespace stonemark
