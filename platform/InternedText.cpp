/*
 * Keeps each distinct text once in a process-wide store and gives back its number, counting from
 * 1. Making one and reading one both take the same lock, so any thread may do either. Texts are
 * never removed, so a number stays valid for the life of the process.
 */
#include "platform/InternedText.h"

#include <QHash>

#include <deque>
#include <mutex>

namespace {

// Every text kept, and the number of each. A deque keeps each text where it is as it grows.
struct InternedTexts {
    std::mutex lock;
    std::deque<QString> texts;
    QHash<QString, quint32> numbers;
};

InternedTexts& internedTexts()
{
    static InternedTexts kept;
    return kept;
}

} // namespace

OptionalInternedText::OptionalInternedText(const std::optional<QString>& text)
{
    if (!text)
        return;
    InternedTexts& kept = internedTexts();
    const std::lock_guard<std::mutex> guard(kept.lock);
    auto known = kept.numbers.constFind(*text);
    if (known == kept.numbers.cend()) {
        kept.texts.push_back(*text);
        // The number is the deque's size after the push: the first text kept gets 1, leaving 0
        // free to mean no text.
        known = kept.numbers.insert(*text, quint32(kept.texts.size()));
    }
    m_number = *known;
}

QString OptionalInternedText::operator*() const
{
    InternedTexts& kept = internedTexts();
    const std::lock_guard<std::mutex> guard(kept.lock);
    return kept.texts[m_number - 1];
}

OptionalInternedText::operator std::optional<QString>() const
{
    return has_value() ? std::optional<QString>(**this) : std::nullopt;
}
