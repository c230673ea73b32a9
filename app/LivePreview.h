// LivePreview: the new names of the rows on screen, then of every row, as the rules change.
#pragma once

#include "app/WindowJobs.h"
#include "app/WindowWorker.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

/// What one preview works from, read from the window when the rules or the rows change.
struct PreviewRequest {
    RenameRules rules;
    ItemRecords rows;
    qsizetype firstShown = 0; ///< the first row on screen ...
    qsizetype shownCount = 0; ///< ... and how many are
    Date given;               ///< the date of DateSource::Given
};

/// Names the rows on screen first, then every row with the plan of the batch, as Update does,
/// on a thread of its own so that a keystroke never waits for it: a new request asks the
/// running preview to stop and takes its place, and an answer for a request that another took
/// the place of is dropped. The answers arrive on the window's thread.
class LivePreview final : public QObject {
    Q_OBJECT
public:
    using ShownAnswer = std::function<void(ShownNames)>;
    using TableAnswer = std::function<void(NamedTable)>;

    /// `shown` takes the rows on screen named; `table` then every row named and planned.
    LivePreview(const VOKApplication& engine, ShownAnswer shown, TableAnswer table);
    /// Stops the running preview and waits for it: it works from the engine.
    ~LivePreview() override;

    /// Starts naming by `request`, in place of any preview that runs or waits.
    void start(PreviewRequest request);
    /// Drops the running preview and any waiting one: what they work from is about to change.
    void cancel();
    /// Whether a preview runs or waits.
    bool pending() const { return worker_->busy() || waiting_.has_value(); }

private:
    void startWaiting();
    void nameEveryRow(std::shared_ptr<PreviewRequest> request, quint64 generation);

    const VOKApplication& engine_;
    ShownAnswer shown_;
    TableAnswer table_;
    std::unique_ptr<WindowWorker> worker_;
    std::optional<PreviewRequest> waiting_;
    quint64 generation_ = 0; ///< of the newest request: answers of older ones are dropped
};
