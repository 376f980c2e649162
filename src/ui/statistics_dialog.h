// The statistics window "Statistics": the user's level and the results against the computer,
// with OK and RESET.  It shows its flow model's labels and forwards RESET to it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

#include "flow/statistics.h"
#include "flow/statistics_window.h"

class QLabel;
class QPushButton;

namespace stonemark {

class StatisticsDialog : public QDialog {
    Q_OBJECT
  public:
    StatisticsDialog(StatisticsModel model, QWidget* parent);

    // The value label of that name ("lblUserLevel" ...), or nullptr.
    QLabel* Value(const QString& name) const;
    QPushButton* OkButton() const { return ok_; }
    QPushButton* ResetButton() const { return reset_; }

  private:
    void Render();

    StatisticsModel model_;
    std::array<QLabel*, 8> values_{};
    QPushButton* ok_ = nullptr;
    QPushButton* reset_ = nullptr;
};

// Opens the statistics window beside the main window, without making it modal.
class QtStatisticsWindow final : public StatisticsWindowPort {
  public:
    explicit QtStatisticsWindow(QWidget* mainWindow);
    ~QtStatisticsWindow() override;
    void Open(StatisticsModel model) override;

    StatisticsDialog* Dialog() const { return dialog_; }

  private:
    QWidget* mainWindow_;
    QPointer<StatisticsDialog> dialog_;
};

}  // namespace stonemark
