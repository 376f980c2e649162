#include "statistics_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace stonemark {

namespace {

// The window opens 2000 twips right of and below the main window's top left corner.
constexpr int kOffset = 2000 / 15;

struct Row {
    const char* caption;
    const char* count;
    const char* percent;  // nullptr where the row has no share
};

constexpr Row kRows[] = {
    {"Your Level:", "lblUserLevel", nullptr},
    {"All Games Played with PC:", "lblOverallGames", nullptr},
    {"Win:", "lblWinGames", "lblWinPercent"},
    {"Draw:", "lblDrawGames", "lblDrawPercent"},
    {"Lose:", "lblLoseGames", "lblLosePercent"},
};

// The value labels in the order of `values_`.
constexpr const char* kValueNames[] = {"lblUserLevel",  "lblOverallGames", "lblWinGames",
                                       "lblWinPercent", "lblDrawGames",    "lblDrawPercent",
                                       "lblLoseGames",  "lblLosePercent"};

const std::string& ValueOf(const StatisticsLabels& labels, int i) {
    const std::string* fields[] = {&labels.lblUserLevel, &labels.lblOverallGames,
                                   &labels.lblWinGames,  &labels.lblWinPercent,
                                   &labels.lblDrawGames, &labels.lblDrawPercent,
                                   &labels.lblLoseGames, &labels.lblLosePercent};
    return *fields[i];
}

int IndexOf(const char* name) {
    for (int i = 0; i < 8; ++i)
        if (QLatin1String(kValueNames[i]) == QLatin1String(name)) return i;
    return -1;
}

}  // namespace

StatisticsDialog::StatisticsDialog(StatisticsModel model, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("frmStatistics"));
    setWindowTitle(QStringLiteral("Statistics"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(8);
    int line = 0;
    for (const Row& row : kRows) {
        grid->addWidget(new QLabel(QString::fromLatin1(row.caption), this), line, 0);
        for (const char* name : {row.count, row.percent}) {
            if (!name) continue;
            auto* value = new QLabel(QStringLiteral("0"), this);
            value->setObjectName(QString::fromLatin1(name));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(48);
            grid->addWidget(value, line, name == row.count ? 1 : 2);
            values_[IndexOf(name)] = value;
        }
        ++line;
    }

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setDefault(true);
    reset_ = new QPushButton(QStringLiteral("RESET"), this);
    reset_->setObjectName(QStringLiteral("cmdReset"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::close);
    connect(reset_, &QPushButton::clicked, this, [this] {
        model_.cmdReset_Click();
        Render();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(reset_);
    buttons->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(18);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    Render();
}

QLabel* StatisticsDialog::Value(const QString& name) const {
    for (int i = 0; i < 8; ++i)
        if (name == QLatin1String(kValueNames[i])) return values_[i];
    return nullptr;
}

void StatisticsDialog::Render() {
    for (int i = 0; i < 8; ++i)
        values_[i]->setText(QString::fromStdString(ValueOf(model_.Labels(), i)));
}

QtStatisticsWindow::QtStatisticsWindow(QWidget* mainWindow) : mainWindow_(mainWindow) {}

QtStatisticsWindow::~QtStatisticsWindow() {
    // Its model refers to the game's state and ports, which go with the main window.
    delete dialog_.data();
}

void QtStatisticsWindow::Open(StatisticsModel model) {
    if (!dialog_) {
        dialog_ = new StatisticsDialog(std::move(model), mainWindow_);
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog_->move(mainWindow_->frameGeometry().topLeft() + QPoint(kOffset, kOffset));
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

}  // namespace stonemark
