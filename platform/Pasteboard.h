// Pasteboard: the in-process carrier of a drag's data, and what a drop learns about its drag.
#pragma once

#include "platform/Value.h"

#include <QMap>
#include <QString>
#include <QStringList>

/// A pasteboard that holds one property list per declared type for the life of one drag.
class Pasteboard {
public:
    /// Starts over with `types` as the only types on the pasteboard, none of them holding data yet.
    void declareTypes(const QStringList& types);
    /// Stores `propertyList` under `type`; false when `type` was not declared.
    bool setPropertyList(const Value& propertyList, const QString& type);
    /// The property list under `type`; the absent value when there is none.
    Value propertyListForType(const QString& type) const;
    /// The declared types, in their order.
    const QStringList& types() const { return types_; }

private:
    QStringList types_;
    QMap<QString, Value> contents_;
};

/// What a data source lets a drag do: the values the platform's table expects.
enum class DragOperation { None = 0, Copy = 1, Move = 16 };

/// Where the table proposes a drop: onto row r, or above it (before it; r may be the row count).
enum class DropOperation { On = 0, Above = 1 };

/// What the table passes to its data source about a drag in progress.
struct DraggingInfo {
    /// True when the drag started in this program (the platform's non-null `draggingSource`);
    /// false for a drag from another application.
    bool hasSource = false;
    /// The drag's pasteboard; none when there is none to read.
    const Pasteboard* draggingPasteboard = nullptr;
};
