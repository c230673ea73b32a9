// Value: the dynamic value the script layer, the bridge and the records are made of.
#pragma once

#include "platform/Date.h"
#include "platform/Number.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <array>
#include <memory>
#include <optional>

class Descriptor;
class Value;

using ValueList = QList<Value>;
using ValueMap = QMap<QString, Value>;

/// A structure boxed as a value, named by its type encoding ("{_NSSize=ff}", "{_NSRange=II}" ...).
/// Fields keep the structure's order: size (w, h), point (x, y), range (location, length),
/// rect (x, y, w, h).
struct BoxedStruct {
    QByteArray objCType;
    std::array<double, 4> fields{};

    static BoxedStruct size(float width, float height);
    static BoxedStruct point(float x, float y);
    static BoxedStruct range(quint32 location, quint32 length);
    static BoxedStruct rect(float x, float y, float width, float height);
    friend bool operator==(const BoxedStruct&, const BoxedStruct&) = default;
};

/// An immutable, cheaply copied value: absent, null, text, number, date, data, array,
/// dictionary, set, boxed structure, URL or descriptor. Readings of the wrong kind give
/// the kind's empty answer, never a crash.
class Value {
public:
    enum class Kind { Absent, Null, Text, Number, Date, Data, Array, Dictionary, Set, Boxed, Url, Descriptor };

    Value() = default; ///< the absent value
    Value(const QString& text);
    Value(const char16_t* text) : Value(QString::fromUtf16(text)) {}
    Value(const Number& number);
    Value(const Date& date);
    Value(const QByteArray& data);
    Value(const ValueList& array);
    Value(const ValueMap& dictionary);
    Value(const BoxedStruct& boxed);
    Value(const QUrl& url);
    explicit Value(std::shared_ptr<const Descriptor> descriptor);

    static Value null();
    static Value set(const ValueList& members);
    static Value fromBool(bool value) { return Number::fromBool(value); }
    static Value fromInt(qint32 value) { return Number::fromInt(value); }
    /// A text, or the absent value when there is none.
    static Value fromOptional(const std::optional<QString>& text);

    Kind kind() const;
    bool isAbsent() const { return kind() == Kind::Absent; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isText() const { return kind() == Kind::Text; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isDate() const { return kind() == Kind::Date; }

    /// The text, or nothing when the value is no text.
    std::optional<QString> text() const;
    /// The text, or the empty text when the value is no text.
    QString toString() const;
    std::optional<Number> number() const;
    std::optional<Date> date() const;
    const QByteArray& data() const;
    const ValueList& array() const; ///< members of an array or a set
    const ValueMap& dictionary() const;
    std::optional<BoxedStruct> boxed() const;
    std::optional<QUrl> url() const;
    const Descriptor* descriptor() const;

    /// The platform's integer reading: a number's value, a text's leading decimal integer after
    /// white space (0 when there is none), 0 for everything else.
    qint32 intValue() const;
    /// The platform's boolean reading: a number's non-zero; a text starting, after white space and
    /// signs or zeros, with Y, y, T, t or a digit 1-9; false otherwise.
    bool boolValue() const;
    /// The unsigned 32-bit reading of a number; nothing for other kinds (which do not answer it).
    std::optional<quint32> unsignedIntValue() const;
    /// Member `key` of a dictionary; the absent value otherwise.
    Value operator[](const QString& key) const;

    friend bool operator==(const Value& a, const Value& b);

private:
    struct Payload;
    template <typename T>
    static std::shared_ptr<const Payload> makePayload(T content);

    std::shared_ptr<const Payload> payload_;
};
