#include "app/WindowWorker.h"

WindowWorker::WindowWorker(QObject* parent) : QObject(parent), onThread_(std::make_unique<QObject>())
{
    thread_.setObjectName(QStringLiteral("nominex worker"));
    onThread_->moveToThread(&thread_);
    thread_.start();
}

WindowWorker::~WindowWorker()
{
    sink_.requestStop();
    thread_.quit();
    thread_.wait();
    // Its thread has ended: the object can go from here.
    onThread_.reset();
}
