// ProgressSink: how long work reports how far it is and learns that it is to stop.
#pragma once

#include <QString>

/// The stage of a batch that a progress report belongs to.
enum class WorkStage { Listing, Naming, Renaming, Undoing };

/// One progress report: `done` of `total` steps of `stage`; a total of 0 is not known yet.
struct WorkProgress {
    WorkStage stage = WorkStage::Listing;
    qsizetype done = 0;
    qsizetype total = 0;
    QString item; ///< what is being worked on (a folder being listed), or ""
};

/// Receives the progress of long work and answers whether it is to stop. The work calls it
/// from the thread it runs on; a sink that shows progress elsewhere passes it on (the window
/// forwards it by queued signals). Work that is asked to stop ends at its next report, returns
/// its stop result and changes nothing further: no exception carries a stop.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    /// Called often (up to once per row): a sink that draws should thin the reports itself.
    virtual void progress(const WorkProgress& report) { (void)report; }
    /// Whether the work is to stop now.
    virtual bool shouldStop() const { return false; }
    /// A sink that shows nothing and never asks to stop.
    static ProgressSink& none()
    {
        static ProgressSink sink;
        return sink;
    }
};
