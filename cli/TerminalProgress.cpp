/*
 * Draws a one-line progress display on standard error, redrawn in place by a carriage return and
 * an erase-line escape. `progress` limits redraws to one per 100 ms, except for the final report.
 * It shows the stage and item when there is no total, and a 30-cell bar with a percentage
 * otherwise. `draw` records that a line is on screen and restarts the timer, so `finish`, also run
 * by the destructor, erases only a line that was drawn.
 */
#include "cli/TerminalProgress.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int barWidth = 30;
constexpr qint64 redrawIntervalMs = 100;

// What the line says of each stage, before the counts.
QString stageText(WorkStage stage)
{
    switch (stage) {
    case WorkStage::Listing: return QStringLiteral("Listing");
    case WorkStage::Naming: return QStringLiteral("Naming row");
    case WorkStage::Renaming: return QStringLiteral("Renaming");
    case WorkStage::Undoing: return QStringLiteral("Undoing");
    }
    return {};
}

} // namespace

// When quiet, or when standard error is not a terminal, every later call does nothing.
TerminalProgress::TerminalProgress(bool quiet) : enabled_(!quiet && isatty(STDERR_FILENO)) {}

TerminalProgress::~TerminalProgress()
{
    finish();
}

void TerminalProgress::progress(const WorkProgress& report)
{
    // The final report skips the throttle so the full bar always shows, e.g. done 10 of 10; the
    // timer is invalid before the first draw, so the first report always draws.
    const bool last = report.total > 0 && report.done >= report.total;
    if (!enabled_ || (sinceDraw_.isValid() && sinceDraw_.elapsed() < redrawIntervalMs && !last))
        return;
    if (report.total <= 0) {
        draw(QStringLiteral("%1 %2").arg(stageText(report.stage), report.item));
        return;
    }
    // For example, done 7 of 20 gives fraction 0.35, 10 '#' cells, 20 '.' cells and " 35%";
    // std::min keeps done beyond total at 100%.
    const double fraction = std::min(1.0, double(report.done) / double(report.total));
    const int filled = int(fraction * barWidth);
    draw(u'[' + QString(filled, u'#') + QString(barWidth - filled, u'.') + u"] "
         + QString::number(int(fraction * 100)).rightJustified(3) + u"% "
         + QStringLiteral("%1 %2 of %3").arg(stageText(report.stage)).arg(report.done).arg(report.total));
}

void TerminalProgress::finish()
{
    if (enabled_ && drawn_)
        std::fputs("\r\033[2K", stderr);
    drawn_ = false;
}

void TerminalProgress::draw(const QString& text)
{
    std::fprintf(stderr, "\r\033[2K%s", text.left(100).toLocal8Bit().constData());
    std::fflush(stderr);
    drawn_ = true;
    sinceDraw_.start();
}
