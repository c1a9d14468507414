#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RegistryFwd.h"
#include "platform/ui/Text.h"

#include <string>

/// Types `m_text` into the UI text on its own object, one character per `m_characterInterval`
/// of scaled time; long frames type several characters and the leftover time carries over.
/// Published as `Instance` when created.
class TextTypeWritter : public bg::Behaviour {
public:
    static inline bg::Ref<TextTypeWritter> Instance;

    std::string m_text;              ///< the full text, written by Objective
    float m_characterInterval = 0;   ///< seconds per character
    std::string m_partialText;       ///< typed so far
    float m_cumulativeDeltaTime = 0; ///< seconds not yet spent on characters
    bg::Ref<bg::Text> m_label;       ///< the text on this object, found when created

    static void Describe(bg::ClassBuilder<TextTypeWritter>& c);

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnFrame() override;

private:
    /// Appends the character of m_text that follows what is typed, whole even when it takes
    /// several bytes.
    void TypeNextCharacter();
};
