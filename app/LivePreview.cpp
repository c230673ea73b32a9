#include "app/LivePreview.h"

LivePreview::LivePreview(const VOKApplication& engine, ShownAnswer shown, TableAnswer table)
    : engine_(engine), shown_(std::move(shown)), table_(std::move(table)), worker_(std::make_unique<WindowWorker>())
{
}

LivePreview::~LivePreview()
{
    worker_.reset();
}

void LivePreview::start(PreviewRequest request)
{
    ++generation_;
    waiting_ = std::move(request);
    // The running preview ends at its next row; its answer then starts the waiting one.
    if (worker_->busy())
        worker_->stop();
    else
        startWaiting();
}

void LivePreview::cancel()
{
    ++generation_;
    waiting_.reset();
    worker_->stop();
}

void LivePreview::startWaiting()
{
    if (!waiting_)
        return;
    auto request = std::make_shared<PreviewRequest>(std::move(*waiting_));
    waiting_.reset();
    const quint64 generation = generation_;
    worker_->start(
        [&engine = engine_, request](ProgressSink& sink) {
            return nameShownRows(engine, request->rules, request->rows, request->firstShown, request->shownCount,
                                 request->given, sink);
        },
        [this, request, generation](ShownNames shown) {
            if (generation != generation_)
                return startWaiting();
            const bool named = !shown.stopped && !shown.searchProblem && !shown.otherProblem;
            shown_(std::move(shown));
            if (named)
                nameEveryRow(request, generation);
        });
}

void LivePreview::nameEveryRow(std::shared_ptr<PreviewRequest> request, quint64 generation)
{
    worker_->start(
        [&engine = engine_, request](ProgressSink& sink) {
            // The rows are handed on, not shared on: the naming copies them on this thread when it
            // writes the first name, and from then on the table's own rows are its alone, so a
            // row dragged in the window moves without a copy of the whole table.
            return nameAndPlan(engine, request->rules, std::move(request->rows), request->given, sink);
        },
        [this, generation](NamedTable named) {
            if (generation != generation_)
                return startWaiting();
            table_(std::move(named));
        });
}
