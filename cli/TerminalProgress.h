// TerminalProgress: the progress of a run drawn on a terminal's standard error.
#pragma once

#include "platform/ProgressSink.h"

#include <QElapsedTimer>

/// A progress sink that draws one line on standard error, at most ten times a second, and
/// only when standard error is a terminal and the user did not ask for quiet. It never asks
/// the work to stop: a terminal stops a run with Ctrl-C.
class TerminalProgress : public ProgressSink {
public:
    explicit TerminalProgress(bool quiet);
    ~TerminalProgress() override;

    void progress(const WorkProgress& report) override;

    /// Clears the line.
    void finish();

private:
    void draw(const QString& text);

    bool enabled_;
    bool drawn_ = false;
    QElapsedTimer sinceDraw_;
};
