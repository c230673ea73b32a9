/*
 * Builds each Exception's name, reason and UTF-8 "name: reason" text once.
 */
#include "platform/Exception.h"

Exception::Exception(QString name, QString reason)
    : name_(std::move(name)), reason_(std::move(reason)), what_(QString(name_ + u": " + reason_).toStdString())
{
}
