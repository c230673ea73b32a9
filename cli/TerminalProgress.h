// TerminalProgress: the engine's progress bar drawn on a terminal's standard error.
#pragma once

#include "platform/Controls.h"

#include <QElapsedTimer>

/// A progress indicator that draws one line on standard error, at most ten times a second,
/// and only when standard error is a terminal and the user did not ask for quiet.
class TerminalProgress : public ProgressIndicator {
public:
    /// `label` is the engine's lower progress line, shown beside the bar.
    TerminalProgress(const TextField& label, bool quiet);
    ~TerminalProgress() override;

    void stopAnimation() override {}
    void setIndeterminate(bool indeterminate) override { indeterminate_ = indeterminate; }
    void setMaxValue(double maximum) override { maximum_ = maximum; }
    void setDoubleValue(double value) override { value_ = value; }
    void displayWindow() override;

    /// Shows `text` as an indeterminate step (listing a folder, applying a batch).
    void showStatus(const QString& text);
    /// Clears the line.
    void finish();

private:
    void draw(const QString& text);

    const TextField& label_;
    bool enabled_;
    bool drawn_ = false;
    bool indeterminate_ = true;
    double maximum_ = 0;
    double value_ = 0;
    QElapsedTimer sinceDraw_;
};
