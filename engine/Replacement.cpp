#include "engine/Replacement.h"

#include <optional>

namespace {

// No file name is longer, so no number in one needs more digits.
constexpr qint32 widestNumber = 255;
// Added numbers stay far enough from the 64-bit ends that a sum of two never overflows.
constexpr qsizetype longestAddend = 18;
// Group numbers past this would not fit; no pattern has as many groups.
constexpr qsizetype longestGroupNumber = 9;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool startsName(QChar c)
{
    return isAsciiLetter(c) || c == u'_';
}

bool inName(QChar c)
{
    return startsName(c) || isDigit(c);
}

// Reads the replacement from left to right; each read* takes the sign at `at_` and what
// follows it that belongs to the same piece.
class ReplacementReader {
public:
    explicit ReplacementReader(const QString& text) : text_(text) {}

    std::variant<Replacement, QString> read()
    {
        while (at_ < text_.size() && !problem_) {
            const QChar c = text_[at_];
            if (c == u'\\')
                readEscape();
            else if (c == u'$')
                readDollar();
            else if (c == u'{')
                readBraces();
            else
                literal(QString(c), 1);
        }
        if (problem_)
            return *problem_;
        return std::move(replacement_);
    }

private:
    QChar charAt(qsizetype i) const { return i < text_.size() ? text_[i] : QChar(); }

    // The end of the run of characters from `from` on that `belongs` takes.
    template <typename Belongs>
    qsizetype runEnd(qsizetype from, Belongs belongs) const
    {
        qsizetype end = from;
        while (end < text_.size() && belongs(text_[end]))
            ++end;
        return end;
    }

    void literal(const QString& text, qsizetype consumed)
    {
        auto* last = replacement_.pieces.empty() ? nullptr : std::get_if<LiteralPiece>(&replacement_.pieces.back());
        if (last)
            last->text += text;
        else
            replacement_.pieces.push_back(LiteralPiece{text});
        at_ += consumed;
    }

    void piece(ReplacementPiece piece, qsizetype end)
    {
        replacement_.pieces.push_back(std::move(piece));
        at_ = end;
    }

    void fail(const QString& why)
    {
        problem_ = QStringLiteral("the replacement \"%1\" %2").arg(text_, why);
    }

    // A group number of the digits from `from` to `end`; nothing (and the problem said) for too many.
    std::optional<qint32> groupNumber(qsizetype from, qsizetype end)
    {
        if (end - from > longestGroupNumber) {
            fail(QStringLiteral("refers to group %1, which no pattern has").arg(text_.mid(from, end - from)));
            return std::nullopt;
        }
        return text_.mid(from, end - from).toInt();
    }

    void readEscape()
    {
        const QChar next = charAt(at_ + 1);
        if (next.isNull()) // a backslash at the end escapes nothing and stays
            return literal(QStringLiteral("\\"), 1);
        if (QStringView(u"ULEul").contains(next))
            return piece(CaseMarker(next.unicode()), at_ + 2);
        if (isDigit(next))
            return piece(GroupPiece{{next.unicode() - u'0', {}}}, at_ + 2);
        if (next == u'x')
            return readCharacterCode();
        if (isAsciiLetter(next))
            return fail(QStringLiteral("holds the escape \\%1, which stands for nothing here (\\\\ is a backslash)").arg(next));
        literal(QString(next), 2);
    }

    // \x{HEX} or \xHH: the character of that code, as Perl writes one.
    void readCharacterCode()
    {
        const bool braced = charAt(at_ + 2) == u'{';
        const qsizetype from = at_ + (braced ? 3 : 2);
        const qsizetype end = runEnd(from, [](QChar c) { return isDigit(c) || QStringView(u"abcdefABCDEF").contains(c); });
        bool ok = false;
        const uint code = text_.mid(from, end - from).toUInt(&ok, 16);
        const qsizetype longest = braced ? 6 : 2;
        if (!ok || end - from > longest || code > 0x10FFFF || (braced && charAt(end) != u'}'))
            return fail(QStringLiteral("holds a \\x that names no character (\\x{E9} is é)"));
        const char32_t character = code;
        // A code of a lone surrogate stays one unit, as Perl keeps it.
        literal(code >= 0xD800 && code <= 0xDFFF ? QString(QChar(char16_t(code))) : QString::fromUcs4(&character, 1),
                end + (braced ? 1 : 0) - at_);
    }

    void readDollar()
    {
        const QChar next = charAt(at_ + 1);
        if (isDigit(next)) {
            const qsizetype end = runEnd(at_ + 1, isDigit);
            if (const auto number = groupNumber(at_ + 1, end))
                piece(GroupPiece{{*number, {}}}, end);
            return;
        }
        if (next == u'&')
            return piece(GroupPiece{}, at_ + 2);
        if (next == u'{' && isDigit(charAt(at_ + 2))) {
            const qsizetype end = runEnd(at_ + 2, isDigit);
            if (charAt(end) == u'}') {
                if (const auto number = groupNumber(at_ + 2, end))
                    piece(GroupPiece{{*number, {}}}, end + 1);
                return;
            }
        }
        if (next == u'{' && startsName(charAt(at_ + 2))) {
            // ${HOME} is a variable, kept as text whole; its braces start no group.
            const qsizetype end = runEnd(at_ + 2, inName);
            if (charAt(end) == u'}')
                return literal(text_.mid(at_, end + 1 - at_), end + 1 - at_);
        }
        if (next == u'+' && charAt(at_ + 2) == u'{' && startsName(charAt(at_ + 3))) {
            const qsizetype end = runEnd(at_ + 3, inName);
            if (charAt(end) == u'}')
                return piece(GroupPiece{{0, text_.mid(at_ + 3, end - at_ - 3)}}, end + 1);
        }
        // Any other variable is text: $HOME stays $HOME.
        literal(QStringLiteral("$"), 1);
    }

    // {number}, and {group+N}, {group-N}, {group:0W}, {group+N:0W} of a number or a name; a { that
    // starts none of them is text.
    void readBraces()
    {
        const qsizetype refStart = at_ + 1;
        const QChar first = charAt(refStart);
        if (!isDigit(first) && !startsName(first))
            return literal(QStringLiteral("{"), 1);
        const qsizetype refEnd = runEnd(refStart, isDigit(first) ? isDigit : inName);
        GroupRef group;
        if (isDigit(first)) {
            const auto number = groupNumber(refStart, refEnd);
            if (!number)
                return;
            group.number = *number;
        } else {
            group.name = text_.mid(refStart, refEnd - refStart);
        }
        const QChar after = charAt(refEnd);
        // A name alone in braces is too often text ({draft}, q{x}) to be a group: $+{name} is.
        if (after == u'}' && group.name.isEmpty())
            return piece(GroupPiece{group}, refEnd + 1);
        if (after != u'+' && after != u'-' && after != u':')
            return literal(QStringLiteral("{"), 1);
        readNumber(group, refEnd);
    }

    void readNumber(const GroupRef& group, qsizetype from)
    {
        NumberPiece number{group, 0, 0};
        qsizetype i = from;
        if (charAt(i) == u'+' || charAt(i) == u'-') {
            const qsizetype end = runEnd(i + 1, isDigit);
            if (end == i + 1 || end - i - 1 > longestAddend)
                return failNumber(from);
            number.add = text_.mid(i, end - i).toLongLong();
            i = end;
        }
        if (charAt(i) == u':') {
            const qsizetype end = runEnd(i + 2, isDigit);
            if (charAt(i + 1) != u'0' || end == i + 2 || end - i - 2 > 3)
                return failNumber(from);
            number.width = text_.mid(i + 2, end - i - 2).toInt();
            if (number.width > widestNumber)
                return fail(QStringLiteral("pads a number to more than %1 digits").arg(widestNumber));
            i = end;
        }
        if (charAt(i) != u'}')
            return failNumber(from);
        piece(number, i + 1);
    }

    void failNumber(qsizetype from)
    {
        const qsizetype close = text_.indexOf(u'}', from);
        const QString written = text_.mid(at_, close < 0 ? -1 : close + 1 - at_);
        fail(QStringLiteral("holds \"%1\", which is no number of a group: {1:03} pads group 1 to 3 digits, "
                            "{1+10} adds 10 to it (\\{ is a literal brace)")
                 .arg(written));
    }

    const QString& text_;
    qsizetype at_ = 0;
    Replacement replacement_;
    std::optional<QString> problem_;
};

} // namespace

QString groupCode(const GroupRef& group)
{
    return group.name.isEmpty() ? u'C' + QString::number(group.number) : u'c' + group.name;
}

bool Replacement::hasNumbers() const
{
    for (const ReplacementPiece& piece : pieces)
        if (std::holds_alternative<NumberPiece>(piece))
            return true;
    return false;
}

std::vector<GroupRef> Replacement::groups() const
{
    std::vector<GroupRef> refs;
    for (const ReplacementPiece& piece : pieces) {
        if (const auto* group = std::get_if<GroupPiece>(&piece))
            refs.push_back(group->group);
        else if (const auto* number = std::get_if<NumberPiece>(&piece))
            refs.push_back(number->group);
    }
    return refs;
}

QStringList Replacement::code() const
{
    QStringList texts;
    for (const ReplacementPiece& piece : pieces) {
        if (const auto* literal = std::get_if<LiteralPiece>(&piece))
            texts.append(u'T' + literal->text);
        else if (const auto* group = std::get_if<GroupPiece>(&piece))
            texts.append(groupCode(group->group));
        else if (const auto* number = std::get_if<NumberPiece>(&piece))
            texts.append(QStringLiteral("N%1:%2:").arg(number->add).arg(number->width) + groupCode(number->group));
        else
            texts.append(u'M' + QChar(char16_t(std::get<CaseMarker>(piece))));
    }
    return texts;
}

std::variant<Replacement, QString> readReplacement(const QString& text)
{
    return ReplacementReader(text).read();
}
