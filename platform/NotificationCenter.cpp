/*
 * Keeps registrations in a list in the order they were added, and delivers each post by scanning
 * that list for those whose name and sender match. Every registration gets its own id from a
 * growing counter, so one observer may register several times and each registration can be found
 * again during a post.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, Handler handler, const QString& name,
                                     const Control* sender)
{
    registrations_.append({nextId_++, observer, std::move(handler), name, sender});
}

void NotificationCenter::removeObserver(const void* observer)
{
    registrations_.removeIf([observer](const Registration& r) { return r.observer == observer; });
}

void NotificationCenter::postNotification(const Notification& notification)
{
    // A handler may add or remove observers, so walk a snapshot of the ids and look each one
    // up again before calling it.
    QList<quint64> ids;
    for (const auto& r : registrations_)
        if ((r.name.isEmpty() || r.name == notification.name) && (!r.sender || r.sender == notification.object))
            ids.append(r.id);
    for (quint64 id : ids) {
        const auto it = std::find_if(registrations_.cbegin(), registrations_.cend(),
                                     [id](const Registration& r) { return r.id == id; });
        if (it != registrations_.cend()) {
            // The handler is copied before the call because it may remove its own registration or
            // add another, which would destroy or move the stored function while it runs.
            const Handler handler = it->handler;
            handler(notification);
        }
    }
}
