#include "engine/Transliteration.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace {

// Any script to Latin, then Latin to ASCII; ICU keeps what neither step knows.
constexpr char16_t transliteratorId[] = u"Any-Latin; Latin-ASCII";

} // namespace

struct AsciiTransliterator::Icu {
    std::unique_ptr<icu::Transliterator> transliterator;
};

AsciiTransliterator::AsciiTransliterator() : icu_(std::make_unique<Icu>())
{
    UErrorCode status = U_ZERO_ERROR;
    icu_->transliterator.reset(
        icu::Transliterator::createInstance(icu::UnicodeString(transliteratorId), UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !icu_->transliterator) {
        icu_->transliterator.reset();
        problem_ = QStringLiteral("ICU cannot spell names in ASCII (%1)").arg(QLatin1StringView(u_errorName(status)));
    }
}

AsciiTransliterator::~AsciiTransliterator() = default;

std::optional<QString> AsciiTransliterator::spelled(const QString& text) const
{
    if (!icu_->transliterator)
        return std::nullopt;
    // Most names are ASCII already, and ICU takes some microseconds over each even so.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    // Both hold UTF-16, so the text goes over unit for unit, lone surrogates too.
    icu::UnicodeString unicode(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
    icu_->transliterator->transliterate(unicode);
    return QString(reinterpret_cast<const QChar*>(unicode.getBuffer()), unicode.length());
}
