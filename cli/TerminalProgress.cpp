#include "cli/TerminalProgress.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int barWidth = 30;
constexpr qint64 redrawIntervalMs = 100;

} // namespace

TerminalProgress::TerminalProgress(const TextField& label, bool quiet)
    : label_(label), enabled_(!quiet && isatty(STDERR_FILENO))
{
}

TerminalProgress::~TerminalProgress()
{
    finish();
}

void TerminalProgress::displayWindow()
{
    if (!enabled_ || (sinceDraw_.isValid() && sinceDraw_.elapsed() < redrawIntervalMs && value_ < maximum_))
        return;
    const double fraction = indeterminate_ || maximum_ <= 0 ? 0 : std::min(1.0, value_ / maximum_);
    const int filled = int(fraction * barWidth);
    draw(u'[' + QString(filled, u'#') + QString(barWidth - filled, u'.') + u"] "
         + QString::number(int(fraction * 100)).rightJustified(3) + u"% " + label_.stringValue());
}

void TerminalProgress::showStatus(const QString& text)
{
    if (enabled_)
        draw(text);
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
