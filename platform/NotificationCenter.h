// NotificationCenter: named notifications posted by controls and delivered to observers.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class Control;

/// The notification a text field posts after each edit of its text.
inline const QString controlTextDidChangeNotification = QStringLiteral("NSControlTextDidChangeNotification");

/// One posted notification: its name and the control that posted it.
struct Notification {
    QString name;
    Control* object = nullptr;
};

/// Delivers each posted notification to the observers registered for its name and sender,
/// synchronously, in registration order. Main thread only.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    /// The one centre of the program.
    static NotificationCenter& defaultCenter();

    /// Calls `handler` for notifications named `name` (every name when empty) from `sender`
    /// (any sender when none). `observer` identifies the registration for removeObserver.
    void addObserver(const void* observer, Handler handler, const QString& name, const Control* sender = nullptr);
    /// Ends every registration of `observer`; it is not called again, not even by a post
    /// that is being delivered.
    void removeObserver(const void* observer);
    /// Delivers `notification` to every matching observer.
    void postNotification(const Notification& notification);

private:
    struct Registration {
        quint64 id;
        const void* observer;
        Handler handler;
        QString name;
        const Control* sender;
    };
    QList<Registration> registrations_;
    quint64 nextId_ = 1;
};
