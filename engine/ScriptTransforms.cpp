// The text transforms that hand their work to the handlers of perl.scpt.
#include "engine/VOKApplication.h"
#include "platform/CompiledScript.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

Value VOKApplication::snrGrep(const QString& subject, const QString& searchFor, const QString& replaceWith,
                              bool consideringCase) const
{
    // The program is the same for every row of a batch, so perl.scpt compiles it once; the
    // subject goes to it as an argument and is never part of its text. `shift` leaves @_ empty,
    // as it was when the subject was written into the program.
    const QString modifiers = consideringCase ? QStringLiteral("g") : QStringLiteral("gi");
    const QString body = QStringLiteral("my $subject = shift; $subject =~ s/%1/%2/%3; print $subject;")
                             .arg(escapeString(searchFor), escapeString(replaceWith), modifiers);
    return VOK_ScriptSubroutines::VOK_runScriptSubroutine(*perl, QStringLiteral("substitute"),
                                                          {Value(body), Value(subject)});
}

Value VOKApplication::stripDiacitics(const QString& text) const
{
    return VOK_ScriptSubroutines::VOK_runScriptSubroutine(*perl, QStringLiteral("remove_diacrticals"), Value(text));
}
