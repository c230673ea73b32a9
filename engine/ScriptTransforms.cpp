// The text transforms that hand their work to the handlers of perl.scpt.
#include "engine/VOKApplication.h"
#include "platform/CompiledScript.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

namespace {

// A Perl single-quoted literal of `text`: inside one only the backslash and the quote are
// special, so no character of the text can interpolate or end the literal.
QString perlLiteral(const QString& text)
{
    QString literal = text;
    literal.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + literal + u'\'';
}

} // namespace

Value VOKApplication::snrGrep(const QString& subject, const QString& searchFor, const QString& replaceWith,
                              bool consideringCase) const
{
    const QString modifiers = consideringCase ? QStringLiteral("g") : QStringLiteral("gi");
    const QString program = QStringLiteral("my $subject = %1; $subject =~ s/%2/%3/%4; print $subject;")
                                .arg(perlLiteral(subject), escapeString(searchFor), escapeString(replaceWith),
                                     modifiers);
    return VOK_ScriptSubroutines::VOK_runScriptSubroutine(*perl, QStringLiteral("execute_perl"), Value(program));
}

Value VOKApplication::stripDiacitics(const QString& text) const
{
    return VOK_ScriptSubroutines::VOK_runScriptSubroutine(*perl, QStringLiteral("remove_diacrticals"), Value(text));
}
