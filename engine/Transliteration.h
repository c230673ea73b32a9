// Transliteration: text of any script spelled in plain ASCII, through ICU's transliterator.
#pragma once

#include <QString>

#include <memory>
#include <optional>

/// Spells text in plain ASCII: other scripts in Latin letters first, then every Latin letter
/// without its marks or ligatures (Ø -> O, ß -> ss, Æ -> AE, Москва -> Moskva). Characters with
/// no such spelling stay as they are, and so does a lone surrogate, which stands for a byte of
/// a name that is not UTF-8. Building one is costly: a naming run builds one for all its names.
class AsciiTransliterator {
public:
    AsciiTransliterator();
    ~AsciiTransliterator();
    AsciiTransliterator(const AsciiTransliterator&) = delete;
    AsciiTransliterator& operator=(const AsciiTransliterator&) = delete;

    /// `text` in ASCII; nothing when ICU could not build its transliterator (see problem()).
    std::optional<QString> spelled(const QString& text) const;
    /// Why ICU could not build the transliterator; empty when it did.
    const QString& problem() const { return problem_; }

private:
    struct Icu;
    std::unique_ptr<Icu> icu_;
    QString problem_;
};
