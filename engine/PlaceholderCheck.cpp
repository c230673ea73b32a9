/*
 * Finds the first placeholder in a prefix or suffix text that would not name files as typed. Each
 * delimiter pair is scanned in turn for opening marks. An opening left unclosed is reported only
 * when the text after it looks like a placeholder. A closed one goes to problemOfPlaceholder,
 * which checks a date format conversion by conversion and any other text against what the engine
 * knows, reporting an unknown text only when it looks meant as a placeholder. The first problem
 * found is returned.
 */
#include "engine/PlaceholderCheck.h"

#include "engine/AsciiPlaceholders.h"
#include "platform/CalendarFormat.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The two spellings of a placeholder: ASCII braces, and the guillemets the window inserts.
struct Delimiters {
    QChar open;
    QChar close;
    bool ascii;
};

// Braces are scanned before guillemets, so a text with problems in both reports the brace one.
const Delimiters delimiters[] = {{u'{', u'}', true}, {u'\u00ab', u'\u00bb', false}};

const QString dateStart = QStringLiteral("date ");

// Whether text after an opening brace or guillemet is meant as a placeholder: it starts as
// one does, or it is spelled in the letters of the layout tokens (YYYY-MM, DD.MM), so that a
// typing error is caught while words in braces stay words.
bool meantAsPlaceholder(const QString& inner)
{
    // Y, M or D letters in either case, joined by single separators: "YYYY-MM" and "dd.mm" match,
    // "draft" does not.
    static const QRegularExpression layout(QStringLiteral("^[YMDymd]+(?:[-_./ ][YMDymd]+)*$"));
    static const QString starts[] = {QStringLiteral("#"), QStringLiteral("date"), QStringLiteral("meta:"),
                                     QStringLiteral("folder"), QStringLiteral("\u0192")};
    // A prefix match, so "folders" or "dates" also count as meant.
    return std::any_of(std::begin(starts), std::end(starts), [&](const QString& start) { return inner.startsWith(start); })
        || layout.match(inner).hasMatch();
}

bool knownInEngineForm(const QString& whole, const QString& inner, const VOKApplication& engine)
{
    return inner == u"#" || inner == u"\u0192" || inner.startsWith(u"meta:") || isEngineLayoutToken(whole, engine);
}

std::optional<QString> problemOfPlaceholder(const Delimiters& marks, const QString& inner,
                                            const VOKApplication& engine)
{
    const QString whole = marks.open + inner + marks.close;
    // Only "date " with its space takes this path; a bare "date" falls through to the known-name
    // check below.
    if (inner.startsWith(dateStart)) {
        if (const auto unknown = unknownCalendarConversion(inner.mid(dateStart.size())))
            return QStringLiteral("“%1” in “%2” is no date conversion (such as %Y %m %d %H %M %S)").arg(*unknown, whole);
        return std::nullopt;
    }
    const bool known = marks.ascii ? engineFormOfAscii(inner, engine).has_value()
                                   : knownInEngineForm(whole, inner, engine);
    if (known || !meantAsPlaceholder(inner))
        return std::nullopt;
    return QStringLiteral("unknown placeholder “%1”").arg(whole);
}

std::optional<QString> problemWithin(const QString& text, const Delimiters& marks, const VOKApplication& engine)
{
    // After a closed placeholder the search resumes past its close; after an unclosed opening it
    // resumes just past that opening.
    for (qsizetype open = text.indexOf(marks.open); open >= 0; open = text.indexOf(marks.open, open + 1)) {
        const qsizetype close = text.indexOf(marks.close, open + 1);
        const qsizetype nextOpen = text.indexOf(marks.open, open + 1);
        // Example "{#{YYYY}": the close is at 7 but another opening is at 2, so "#" is taken as
        // unclosed and reported.
        if (close < 0 || (nextOpen >= 0 && nextOpen < close)) {
            const QString rest = text.mid(open + 1, nextOpen < 0 ? -1 : nextOpen - open - 1);
            if (meantAsPlaceholder(rest))
                return QStringLiteral("“%1%2” is not closed with “%3”").arg(marks.open, rest, marks.close);
            continue;
        }
        if (auto problem = problemOfPlaceholder(marks, text.mid(open + 1, close - open - 1), engine))
            return problem;
        open = close;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> placeholderProblem(const QString& text, const VOKApplication& engine)
{
    for (const Delimiters& marks : delimiters)
        if (auto problem = problemWithin(text, marks, engine))
            return problem;
    return std::nullopt;
}
