/*
 * Reveals m_text one character at a time at a fixed interval and copies the typed part to the
 * label each frame. Text is counted in bytes but added in whole UTF-8 sequences, so a frame does
 * not show half a character.
 */
#include "level/TextTypeWritter.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace {

// Bytes of the UTF-8 sequence that `lead` begins; a stray continuation byte counts as one.
std::size_t SequenceLength(unsigned char lead) {
    // Tested from the highest lead byte down, so 0xE2 fails the first test and gives 3.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

void TextTypeWritter::OnCreated() {
    Instance = this;
    m_label = Owner().GetComponent<bg::Text>();
}

void TextTypeWritter::OnFirstActive() {
    m_partialText.clear();
    m_cumulativeDeltaTime = 0;
}

void TextTypeWritter::OnFrame() {
    m_cumulativeDeltaTime += bg::Time::DeltaTime();
    // A long frame types several characters and keeps the remainder: 0.25 seconds at an interval
    // of 0.1 types two and leaves 0.05.
    while (m_cumulativeDeltaTime >= m_characterInterval && m_partialText.size() < m_text.size()) {
        TypeNextCharacter();
        m_cumulativeDeltaTime -= m_characterInterval;
    }
    m_label->text = m_partialText;
}

void TextTypeWritter::TypeNextCharacter() {
    // The typed length doubles as the read position in m_text.
    const std::size_t at = m_partialText.size();
    const std::size_t length =
        std::min(SequenceLength(static_cast<unsigned char>(m_text[at])), m_text.size() - at);
    m_partialText.append(m_text, at, length);
}

void TextTypeWritter::Describe(bg::ClassBuilder<TextTypeWritter>& c) {
    c.Field("m_text", &TextTypeWritter::m_text)
        .Field("m_characterInterval", &TextTypeWritter::m_characterInterval)
        .Field("m_partialText", &TextTypeWritter::m_partialText)
        .Field("m_cumulativeDeltaTime", &TextTypeWritter::m_cumulativeDeltaTime)
        .Field("m_label", &TextTypeWritter::m_label);
}
