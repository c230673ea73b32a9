// TakenNameCheck: the question a naming run asks the batch about each name it would hand out.
#pragma once

#include <QString>

#include <functional>

/// Whether the name `name` in the folder `location` is held by an item that stays where it is
/// (one the batch does not rename), so that a counter must pass over the value that makes it.
/// The batch answers it, as its plan judges a taken name; the naming run only asks.
using TakenNameCheck = std::function<bool(const QString& location, const QString& name)>;
