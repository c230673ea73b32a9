/*
 * Holds one value per declared type. Declaring types drops all earlier contents, and writes for
 * undeclared types are refused.
 */
#include "platform/Pasteboard.h"

void Pasteboard::declareTypes(const QStringList& types)
{
    types_ = types;
    contents_.clear();
}

bool Pasteboard::setPropertyList(const Value& propertyList, const QString& type)
{
    if (!types_.contains(type))
        return false;
    contents_.insert(type, propertyList);
    return true;
}

Value Pasteboard::propertyListForType(const QString& type) const
{
    return contents_.value(type);
}
