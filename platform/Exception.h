// Exception: a named platform exception with its reason, as the script layer sees it.
#pragma once

#include <QString>

#include <exception>
#include <string>

/// An error raised by name: callers catch it and compare `name()` and `reason()`.
class Exception : public std::exception {
public:
    /// The platform's exception names.
    static inline const QString invalidArgument = QStringLiteral("NSInvalidArgumentException");
    static inline const QString range = QStringLiteral("NSRangeException");
    static inline const QString generic = QStringLiteral("NSGenericException");

    Exception(QString name, QString reason);

    const QString& name() const noexcept { return name_; }
    const QString& reason() const noexcept { return reason_; }
    /// "name: reason", in UTF-8.
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString name_;
    QString reason_;
    std::string what_;
};
