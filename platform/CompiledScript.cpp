#include "platform/CompiledScript.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

// Perl's headers define many short macros; they come last, and in this file only.
#define PERL_NO_GET_CONTEXT
#include <EXTERN.h>
#include <perl.h>
#include <XSUB.h>

EXTERN_C void boot_DynaLoader(pTHX_ CV* cv);

namespace {

// ---- The interpreter's birth ----------------------------------------------------------------

void xsInit(pTHX)
{
    // Modules with compiled parts (POSIX, Opcode for Safe, Unicode::Normalize) load through this.
    newXS("DynaLoader::boot_DynaLoader", boot_DynaLoader, __FILE__);
}

void initPerlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static int argc = 1;
        static char name[] = "nominex";
        static char* args[] = {name, nullptr};
        static char** argv = args;
        static char* noEnvironment[] = {nullptr};
        static char** env = noEnvironment;
        PERL_SYS_INIT3(&argc, &argv, &env);
    });
}

// What every interpreter has before a script is compiled into it: the date class that stands
// for 'ldt ' descriptors, and an `exit` that ends the handler instead of the whole program.
const char bootstrap[] = R"PERL(
package Nominex::Date;
sub new { my ($class, $epoch) = @_; return bless { epoch => $epoch }, $class }
sub epoch { return $_[0]{epoch} }
package main;
BEGIN { *CORE::GLOBAL::exit = sub { die "A script cannot end the program.\n" } }
)PERL";

PerlInterpreter* newInterpreter()
{
    initPerlOnce();
    PerlInterpreter* perl = perl_alloc();
    PERL_SET_CONTEXT(perl);
    perl_construct(perl);
    dTHXa(perl);
    PL_exit_flags |= PERL_EXIT_DESTRUCT_END;
    // Perl keeps the arguments for $0, so they live as long as the process.
    static char empty[] = "";
    static char dashE[] = "-e";
    static char program[sizeof bootstrap];
    static char* args[] = {empty, dashE, program, nullptr};
    std::memcpy(program, bootstrap, sizeof bootstrap);
    perl_parse(perl, xsInit, 3, args, nullptr);
    perl_run(perl);
    return perl;
}

// ---- Texts ----------------------------------------------------------------------------------
//
// Perl keeps character strings in its own UTF-8, which also encodes surrogate code points; so a
// lone surrogate of a file name crosses into a script and back unchanged.

// Writes `text` in Perl's UTF-8 at `out`, which has room for 3 bytes a code unit (a pair of
// surrogates takes 4); gives the end of what it wrote.
char* writePerlUtf8(QStringView text, char* out)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | c >> 6);
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = char(0xE0 | c >> 12);
            *out++ = char(0x80 | (c >> 6 & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xF0 | c >> 18);
            *out++ = char(0x80 | (c >> 12 & 0x3F));
            *out++ = char(0x80 | (c >> 6 & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

QByteArray perlUtf8(const QString& text)
{
    QByteArray bytes(text.size() * 3, Qt::Uninitialized);
    bytes.truncate(writePerlUtf8(text, bytes.data()) - bytes.constData());
    return bytes;
}

// No code point takes more UTF-16 code units than it takes bytes, so the text is written into
// room for one unit a byte; ASCII, most of any file name, goes straight across.
QString fromPerlUtf8(pTHX_ const char* bytes, STRLEN length)
{
    QString text(qsizetype(length), Qt::Uninitialized);
    QChar* out = text.data();
    const auto* p = reinterpret_cast<const U8*>(bytes);
    const U8* end = p + length;
    while (p < end) {
        if (*p < 0x80) {
            *out++ = QChar(char16_t(*p++));
            continue;
        }
        STRLEN used = 0;
        const UV c = utf8n_to_uvchr(p, STRLEN(end - p), &used, UTF8_ALLOW_ANY);
        p += std::max<STRLEN>(used, 1);
        if (c > 0x10FFFF) {
            *out++ = QChar(QChar::ReplacementCharacter);
        } else if (c >= 0x10000) {
            *out++ = QChar(QChar::highSurrogate(char32_t(c)));
            *out++ = QChar(QChar::lowSurrogate(char32_t(c)));
        } else {
            *out++ = QChar(char16_t(c));
        }
    }
    text.truncate(out - text.constData());
    return text;
}

// The text is written straight into the new scalar's own buffer.
SV* newTextSV(pTHX_ QStringView text)
{
    SV* sv = newSV(STRLEN(text.size()) * 3 + 1);
    char* start = SvPVX(sv);
    char* end = writePerlUtf8(text, start);
    *end = '\0';
    SvCUR_set(sv, STRLEN(end - start));
    SvPOK_only(sv);
    if (end - start != text.size())
        SvUTF8_on(sv);
    return sv;
}

QString textOf(pTHX_ SV* sv)
{
    STRLEN length = 0;
    const char* bytes = SvPV(sv, length);
    return SvUTF8(sv) ? fromPerlUtf8(aTHX_ bytes, length) : QString::fromLatin1(bytes, qsizetype(length));
}


// ---- Descriptors to Perl values -----------------------------------------------------------

// The value of a scalar coerced to `type`, read as a `T`; nothing when that cannot be done.
template <typename T>
std::optional<T> scalarOf(const Descriptor& d, FourCharCode type)
{
    const auto coerced = d.coerceToDescriptorType(type);
    if (!coerced || coerced->data().size() != qsizetype(sizeof(T)))
        return std::nullopt;
    T value;
    std::memcpy(&value, coerced->data().constData(), sizeof value);
    return value;
}

SV* newValueSV(pTHX_ const Descriptor& d);

SV* newListSV(pTHX_ const Descriptor& d)
{
    AV* items = newAV();
    for (qsizetype i = 1; i <= d.numberOfItems(); ++i)
        av_push(items, newValueSV(aTHX_ *d.descriptorAtIndex(i)));
    return newRV_noinc(reinterpret_cast<SV*>(items));
}

void storeField(pTHX_ HV* fields, const QString& key, SV* value)
{
    SV* keySV = newTextSV(aTHX_ key);
    hv_store_ent(fields, keySV, value, 0);
    SvREFCNT_dec(keySV);
}

// A record is a hash: user fields under their texts, other fields under their keyword keys.
// A user field whose key is no text, or that has no value, is left out.
SV* newRecordSV(pTHX_ const Descriptor& d)
{
    HV* fields = newHV();
    for (qsizetype i = 1; i <= d.numberOfItems(); ++i) {
        const FourCharCode keyword = d.keywordForDescriptorAtIndex(i);
        const Descriptor& field = *d.descriptorAtIndex(i);
        if (keyword != DescKeyword::userFields || !field.isList()) {
            storeField(aTHX_ fields, Descriptor::keywordKey(keyword), newValueSV(aTHX_ field));
            continue;
        }
        for (qsizetype j = 1; j + 1 <= field.numberOfItems(); j += 2) {
            if (const auto key = field.descriptorAtIndex(j)->stringValue())
                storeField(aTHX_ fields, *key, newValueSV(aTHX_ *field.descriptorAtIndex(j + 1)));
        }
    }
    return newRV_noinc(reinterpret_cast<SV*>(fields));
}

SV* newDateSV(pTHX_ const Descriptor& d)
{
    // The epoch is the 'ldt ' count less the seconds from 1904 to 1970, in whole numbers: no
    // rounding through a double, and a count within that of the lowest saturates there.
    constexpr LongDateTime unixEpochSince1904 = 2082844800;
    constexpr LongDateTime lowest = std::numeric_limits<LongDateTime>::min();
    const LongDateTime ldt = scalarOf<LongDateTime>(d, DescType::longDateTime).value_or(0);
    const LongDateTime unixSeconds = ldt < lowest + unixEpochSince1904 ? lowest : ldt - unixEpochSince1904;
    static_assert(sizeof(IV) >= sizeof(LongDateTime));
    HV* date = newHV();
    hv_stores(date, "epoch", newSViv(IV(unixSeconds)));
    return sv_bless(newRV_noinc(reinterpret_cast<SV*>(date)), gv_stashpvs("Nominex::Date", GV_ADD));
}

SV* newTextValueSV(pTHX_ const Descriptor& d) { return newTextSV(aTHX_ d.stringValue().value_or(QString())); }
SV* newBooleanSV(pTHX_ const Descriptor& d) { return newSVsv(d.booleanValue() ? &PL_sv_yes : &PL_sv_no); }
SV* newInt32SV(pTHX_ const Descriptor& d) { return newSViv(d.int32Value()); }
SV* newUInt32SV(pTHX_ const Descriptor& d) { return newSVuv(scalarOf<std::uint32_t>(d, DescType::uInt32).value_or(0)); }
SV* newInt64SV(pTHX_ const Descriptor& d) { return newSViv(scalarOf<std::int64_t>(d, DescType::sInt64).value_or(0)); }
SV* newFloatSV(pTHX_ const Descriptor& d) { return newSVnv(scalarOf<double>(d, DescType::float64).value_or(0)); }
SV* newUndefSV(pTHX_ const Descriptor&) { return newSV(0); }

using SVMaker = SV* (*)(pTHX_ const Descriptor&);

struct SVConversion {
    FourCharCode type;
    SVMaker make;
};

const SVConversion svConversions[] = {
    {DescType::unicodeText, newTextValueSV}, {DescType::plainText, newTextValueSV},
    {DescType::utf8Text, newTextValueSV},    {DescType::cString, newTextValueSV},
    {DescType::boolean, newBooleanSV},       {DescType::trueValue, newBooleanSV},
    {DescType::falseValue, newBooleanSV},    {DescType::sInt16, newInt32SV},
    {DescType::sInt32, newInt32SV},          {DescType::uInt32, newUInt32SV},
    {DescType::sInt64, newInt64SV},          {DescType::float32, newFloatSV},
    {DescType::float64, newFloatSV},         {DescType::float128, newFloatSV},
    {DescType::list, newListSV},             {DescType::record, newRecordSV},
    {DescType::longDateTime, newDateSV},     {DescType::null, newUndefSV},
};

// A new Perl value of a descriptor; a type a script has no value for arrives as its bytes.
SV* newValueSV(pTHX_ const Descriptor& d)
{
    const auto* it = std::find_if(std::begin(svConversions), std::end(svConversions),
                                  [&](const SVConversion& c) { return c.type == d.descriptorType(); });
    if (it != std::end(svConversions))
        return it->make(aTHX_ d);
    return newSVpvn(d.data().constData(), STRLEN(d.data().size()));
}

// ---- Perl values to descriptors -----------------------------------------------------------

// Results nest no deeper than this; a structure that refers to itself would never end.
constexpr int maximumDepth = 256;

DescriptorRef descriptorOf(pTHX_ SV* sv, int depth);

DescriptorRef listDescriptorOf(pTHX_ AV* items, int depth)
{
    Descriptor list = Descriptor::listDescriptor();
    const SSize_t count = av_count(items);
    for (SSize_t i = 0; i < count; ++i) {
        SV** item = av_fetch(items, i, 0);
        DescriptorRef d = descriptorOf(aTHX_ item ? *item : &PL_sv_undef, depth + 1);
        if (!d)
            return nullptr;
        list.insertDescriptor(d, 0);
    }
    return list.shared();
}

// Hash keys come out in code-unit order, so that equal hashes give equal records.
DescriptorRef recordDescriptorOf(pTHX_ HV* fields, int depth)
{
    QList<std::pair<QString, SV*>> entries;
    hv_iterinit(fields);
    while (HE* entry = hv_iternext(fields))
        entries.append({textOf(aTHX_ hv_iterkeysv(entry)), hv_iterval(fields, entry)});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Descriptor record = Descriptor::recordDescriptor();
    Descriptor userFields = Descriptor::listDescriptor();
    for (const auto& [key, value] : entries) {
        DescriptorRef d = descriptorOf(aTHX_ value, depth + 1);
        if (!d)
            return nullptr;
        if (const auto keyword = Descriptor::keywordFromKey(key)) {
            record.setDescriptor(d, *keyword);
            continue;
        }
        userFields.insertDescriptor(Descriptor::withString(key).shared(), 0);
        userFields.insertDescriptor(d, 0);
    }
    if (userFields.numberOfItems() > 0)
        record.setDescriptor(userFields.shared(), DescKeyword::userFields);
    return record.shared();
}

DescriptorRef dateDescriptorOf(pTHX_ SV* target)
{
    SV** epoch = SvTYPE(target) == SVt_PVHV ? hv_fetchs(reinterpret_cast<HV*>(target), "epoch", 0) : nullptr;
    const double unixSeconds = epoch ? SvNV(*epoch) : 0;
    const LongDateTime ldt = longDateTimeFromAbsoluteTime(unixSeconds - Date::unixEpochOffset);
    return Descriptor::withBytes(DescType::longDateTime, &ldt, sizeof ldt).shared();
}

DescriptorRef referenceDescriptorOf(pTHX_ SV* sv, int depth)
{
    SV* target = SvRV(sv);
    if (sv_isobject(sv) && sv_derived_from(sv, "Nominex::Date"))
        return dateDescriptorOf(aTHX_ target);
    if (SvTYPE(target) == SVt_PVAV)
        return listDescriptorOf(aTHX_ reinterpret_cast<AV*>(target), depth);
    if (SvTYPE(target) == SVt_PVHV)
        return recordDescriptorOf(aTHX_ reinterpret_cast<HV*>(target), depth);
    // Any other reference goes as the name of its class or kind: stringifying it could run
    // script code (an overloaded "") outside the handler's protection against dying.
    return Descriptor::withString(QString::fromUtf8(sv_reftype(target, 1))).shared();
}

// Integers keep 32 bits where they fit and 64 where they do not; beyond that a float.
DescriptorRef integerDescriptorOf(pTHX_ SV* sv)
{
    if (SvIsUV(sv) && SvUVX(sv) > UV(std::numeric_limits<std::int64_t>::max())) {
        const double value = double(SvUVX(sv));
        return Descriptor::withBytes(DescType::float64, &value, sizeof value).shared();
    }
    const std::int64_t value = SvIsUV(sv) ? std::int64_t(SvUVX(sv)) : std::int64_t(SvIVX(sv));
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
        return Descriptor::withInt32(std::int32_t(value)).shared();
    return Descriptor::withBytes(DescType::sInt64, &value, sizeof value).shared();
}

// A value keeps the kind it was made as: a string stays text even when it looks like a number.
DescriptorRef descriptorOf(pTHX_ SV* sv, int depth)
{
    if (depth > maximumDepth)
        return nullptr;
    SvGETMAGIC(sv);
    if (SvROK(sv))
        return referenceDescriptorOf(aTHX_ sv, depth);
    if (!SvOK(sv))
        return Descriptor::nullDescriptor().shared();
    if (SvIsBOOL(sv))
        return Descriptor::withBoolean(SvTRUE_nomg(sv)).shared();
    if (SvPOK(sv))
        return Descriptor::withString(textOf(aTHX_ sv)).shared();
    if (SvIOK(sv))
        return integerDescriptorOf(aTHX_ sv);
    if (SvNOK(sv)) {
        const double value = SvNVX(sv);
        return Descriptor::withBytes(DescType::float64, &value, sizeof value).shared();
    }
    return Descriptor::withString(textOf(aTHX_ sv)).shared();
}

// ---- Answers over many texts ---------------------------------------------------------------

AV* listOf(SV* sv)
{
    return SvROK(sv) && SvTYPE(SvRV(sv)) == SVt_PVAV ? reinterpret_cast<AV*>(SvRV(sv)) : nullptr;
}

// A reference to a list of `expected` answers, each a string or a list whose first item is the
// string of a failure; nothing for anything else. Our own handlers make these lists, so nothing
// in them runs code when read.
std::optional<TextAnswers> textAnswersOf(pTHX_ SV* sv, qsizetype expected)
{
    AV* items = listOf(sv);
    if (!items || av_count(items) != expected)
        return std::nullopt;
    TextAnswers answers;
    answers.reserve(expected);
    for (SSize_t i = 0; i < SSize_t(expected); ++i) {
        SV** item = av_fetch(items, i, 0);
        AV* failure = item ? listOf(*item) : nullptr;
        SV** text = failure ? av_fetch(failure, 0, 0) : item;
        if (!text || !SvPOK(*text))
            return std::nullopt;
        answers.append({textOf(aTHX_ *text), failure != nullptr});
    }
    return answers;
}

// ---- Error information ----------------------------------------------------------------------

ValueMap errorInformation(int number, const QString& message)
{
    // The brief message is the first line without Perl's " at FILE line N." ending.
    static const QRegularExpression location(QStringLiteral(" at .* line \\d+\\.$"));
    QString brief = message.section(u'\n', 0, 0);
    brief.remove(location);
    return {{ScriptError::messageKey, message},
            {ScriptError::briefMessageKey, brief},
            {ScriptError::numberKey, Number::fromInt(number)}};
}

QString perlErrorText(pTHX)
{
    QString text = textOf(aTHX_ ERRSV);
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace

// ---- The interpreter of one script --------------------------------------------------------

struct CompiledScript::Interpreter {
    PerlInterpreter* perl = newInterpreter();
    QHash<QString, QByteArray> handlerNames; // folded name -> the sub's own name

    ~Interpreter()
    {
        PERL_SET_CONTEXT(perl);
        dTHXa(perl);
        PL_perl_destruct_level = 1; // give everything back: scripts come and go in one process
        perl_destruct(perl);
        perl_free(perl);
        PERL_SET_CONTEXT(nullptr); // no dangling current interpreter
    }

    /// Compiles `program` and runs its top-level statements; false and `errorInfo` on failure.
    bool compile(const Program& program, ScriptErrorInfo& errorInfo)
    {
        PERL_SET_CONTEXT(perl);
        dTHXa(perl);
        QString name = program.name;
        name.remove(QRegularExpression(QStringLiteral("[\"\\n\\r]")));
        const QByteArray header = "#line 1 \"" + perlUtf8(name) + "\"\n";
        SV* source = sv_2mortal(newSVpvn(header.constData(), STRLEN(header.size())));
        sv_catpvn(source, program.bytes.constData(), STRLEN(program.bytes.size()));
        if (program.isText)
            SvUTF8_on(source);
        eval_sv(source, G_VOID | G_DISCARD);
        if (!SvTRUE(ERRSV))
            return true;
        errorInfo = errorInformation(ScriptError::compileError, perlErrorText(aTHX));
        return false;
    }

    /// The sub of package main named `name` without regard to case; null when there is none.
    CV* handler(pTHX_ const QString& name)
    {
        const QString folded = name.toCaseFolded();
        const QByteArray exact = handlerNames.value(folded, perlUtf8(name));
        if (CV* cv = definedSub(aTHX_ exact))
            return cv;
        QList<QByteArray> candidates;
        hv_iterinit(PL_defstash);
        while (HE* entry = hv_iternext(PL_defstash)) {
            const QString key = textOf(aTHX_ hv_iterkeysv(entry));
            if (key.toCaseFolded() == folded && definedSub(aTHX_ perlUtf8(key)))
                candidates.append(perlUtf8(key));
        }
        if (candidates.isEmpty())
            return nullptr;
        std::sort(candidates.begin(), candidates.end()); // several spellings: always the same one
        handlerNames.insert(folded, candidates.first());
        return definedSub(aTHX_ candidates.first());
    }

    static CV* definedSub(pTHX_ const QByteArray& name)
    {
        CV* cv = get_cvn_flags(name.constData(), STRLEN(name.size()), SVf_UTF8);
        return cv && (CvROOT(cv) || CvXSUB(cv)) ? cv : nullptr;
    }

    /// Calls handler `name` with `arguments` in scalar context and returns its result.
    DescriptorRef call(const QString& name, const QList<DescriptorRef>& arguments, ScriptErrorInfo& errorInfo)
    {
        return invoke(
            name,
            [&](pTHX) {
                QVarLengthArray<SV*, 8> values;
                for (const DescriptorRef& argument : arguments)
                    values.append(sv_2mortal(newValueSV(aTHX_ *argument)));
                return values;
            },
            [](pTHX_ SV* returned) { return descriptorOf(aTHX_ returned, 0); },
            QStringLiteral("The result of “%1” nests too deeply to be returned."), errorInfo);
    }

    /// Calls handler `name` with the texts `arguments` and then a reference to the list of
    /// `subjects`, and reads its result as one answer per subject.
    std::optional<TextAnswers> callOverTexts(const QString& name, const QStringList& arguments,
                                             const QList<QStringView>& subjects, ScriptErrorInfo& errorInfo)
    {
        return invoke(
            name,
            [&](pTHX) {
                QVarLengthArray<SV*, 8> values;
                for (const QString& argument : arguments)
                    values.append(sv_2mortal(newTextSV(aTHX_ argument)));
                AV* list = newAV();
                av_extend(list, SSize_t(subjects.size()));
                for (const QStringView subject : subjects)
                    av_push(list, newTextSV(aTHX_ subject));
                values.append(sv_2mortal(newRV_noinc(reinterpret_cast<SV*>(list))));
                return values;
            },
            [&](pTHX_ SV* returned) { return textAnswersOf(aTHX_ returned, subjects.size()); },
            QStringLiteral("The result of “%1” is no list of one text per subject."), errorInfo);
    }

    bool hasHandler(const QString& name)
    {
        PERL_SET_CONTEXT(perl);
        dTHXa(perl);
        return handler(aTHX_ name) != nullptr;
    }

private:
    /// Calls handler `name` in scalar context with the mortal values `makeArguments` gives, and
    /// gives what `read` makes of its result; when that is nothing, `unreadable` (with the
    /// handler's name) says why.
    template <typename MakeArguments, typename Read>
    auto invoke(const QString& name, MakeArguments makeArguments, Read read, const QString& unreadable,
                ScriptErrorInfo& errorInfo) -> decltype(read(nullptr, nullptr))
    {
        PERL_SET_CONTEXT(perl);
        dTHXa(perl);
        CV* cv = handler(aTHX_ name);
        if (!cv) {
            errorInfo = errorInformation(ScriptError::eventNotHandled,
                                         QStringLiteral("The script doesn't understand the “%1” message.").arg(name));
            return {};
        }
        dSP;
        ENTER;
        SAVETMPS;
        const auto arguments = makeArguments(aTHX);
        PUSHMARK(SP);
        EXTEND(SP, SSize_t(arguments.size()));
        for (SV* argument : arguments)
            PUSHs(argument);
        PUTBACK;
        const int count = call_sv(reinterpret_cast<SV*>(cv), G_SCALAR | G_EVAL);
        SPAGAIN;
        SV* returned = count > 0 ? POPs : &PL_sv_undef;
        const bool died = SvTRUE(ERRSV);
        auto result = died ? decltype(read(nullptr, nullptr)){} : read(aTHX_ returned);
        PUTBACK;
        FREETMPS;
        LEAVE;
        if (died)
            errorInfo = errorInformation(ScriptError::runtimeError, perlErrorText(aTHX));
        else if (!result)
            errorInfo = errorInformation(ScriptError::runtimeError, unreadable.arg(name));
        return result;
    }

};

// ---- CompiledScript -----------------------------------------------------------------------

CompiledScript::CompiledScript(Program program) : program_(std::move(program)) {}

CompiledScript::~CompiledScript() = default;

std::unique_ptr<CompiledScript> CompiledScript::fromFile(const QString& path, ScriptErrorInfo& errorInfo)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errorInfo = errorInformation(ScriptError::fileNotFound,
                                     QStringLiteral("The script file “%1” cannot be read: %2").arg(path, file.errorString()));
        return nullptr;
    }
    std::unique_ptr<CompiledScript> script(new CompiledScript({file.readAll(), false, QFileInfo(path).fileName()}));
    if (!script->compiled(errorInfo))
        return nullptr;
    return script;
}

std::unique_ptr<CompiledScript> CompiledScript::fromSource(const QString& source)
{
    return std::unique_ptr<CompiledScript>(new CompiledScript({perlUtf8(source), true, QStringLiteral("script")}));
}

CompiledScript::Interpreter* CompiledScript::compiled(ScriptErrorInfo& errorInfo) const
{
    if (interpreter_)
        return interpreter_.get();
    auto interpreter = std::make_unique<Interpreter>();
    if (!interpreter->compile(program_, errorInfo))
        return nullptr;
    interpreter_ = std::move(interpreter);
    return interpreter_.get();
}

namespace {

// The arguments of a handler call: the items of a list, or the one descriptor given.
QList<DescriptorRef> argumentsOf(const DescriptorRef& direct)
{
    QList<DescriptorRef> arguments;
    if (direct && direct->isList()) {
        for (qsizetype i = 1; i <= direct->numberOfItems(); ++i)
            arguments.append(direct->descriptorAtIndex(i));
    } else if (direct) {
        arguments.append(direct);
    }
    return arguments;
}

} // namespace

DescriptorRef CompiledScript::executeAppleEvent(const Descriptor& event, ScriptErrorInfo& errorInfo) const
{
    const DescriptorRef name = event.paramDescriptorForKeyword(DescKeyword::subroutineName);
    const auto handlerName = name ? name->stringValue() : std::nullopt;
    if (event.descriptorType() != DescType::appleEvent || event.eventClass() != fourCharCode("ascr")
        || event.eventID() != fourCharCode("psbr") || !handlerName) {
        errorInfo = errorInformation(ScriptError::eventNotHandled, QStringLiteral("The script only answers handler calls."));
        return nullptr;
    }
    const std::lock_guard lock(calls_);
    Interpreter* interpreter = compiled(errorInfo);
    if (!interpreter)
        return nullptr;
    return interpreter->call(*handlerName, argumentsOf(event.paramDescriptorForKeyword(DescKeyword::directObject)),
                             errorInfo);
}

std::optional<TextAnswers> CompiledScript::callOverTexts(const QString& handler, const QStringList& arguments,
                                                         const QList<QStringView>& subjects, ScriptErrorInfo& errorInfo) const
{
    const std::lock_guard lock(calls_);
    Interpreter* interpreter = compiled(errorInfo);
    if (!interpreter)
        return std::nullopt;
    return interpreter->callOverTexts(handler, arguments, subjects, errorInfo);
}

DescriptorRef CompiledScript::executeAndReturnError(ScriptErrorInfo& errorInfo) const
{
    static const QString run = QStringLiteral("run");
    const std::lock_guard lock(calls_);
    Interpreter* interpreter = compiled(errorInfo);
    if (!interpreter || !interpreter->hasHandler(run))
        return nullptr;
    return interpreter->call(run, {}, errorInfo);
}
