// MainWindow: nominex's one window, as the interface file lays it out.
#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class MainWindow;
}

/// The window of the interface file, with the progress display in its status bar. It holds
/// no renaming logic: the script layer drives it. While busy it refuses to close and asks
/// for a stop instead.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The controls of the interface file.
    Ui::MainWindow& ui() { return *ui_; }
    /// While busy, closing the window only asks for a stop.
    void setBusy(bool busy) { busy_ = busy; }

Q_SIGNALS:
    /// The user tried to close the window while it was busy.
    void stopRequested();
    /// The window is about to close: the last moment to save what it shows.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::MainWindow> ui_;
    bool busy_ = false;
};
