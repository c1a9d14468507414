#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <vector>

namespace bg {

/// One call a button makes: a registered operation of a component on `target`.
struct ButtonBinding {
    Ref<SceneObject> target;
    std::string component; ///< registered class name of the component on `target`
    std::string operation; ///< registered operation of that class
    std::string argument;  ///< the selection string, for operations that take one

    static void Describe(RecordBuilder<ButtonBinding>& r) {
        r.Field("target", &ButtonBinding::target)
            .Field("component", &ButtonBinding::component)
            .Field("operation", &ButtonBinding::operation)
            .Field("argument", &ButtonBinding::argument);
    }
};

/// A pressable UI control. Fires only while interactable, enabled and on an active object.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;
    std::vector<ButtonBinding> onPress;
    std::vector<ButtonBinding> onRelease;

    /// True when a press or release would fire now.
    bool CanFire() const;
    /// The pointer went down on the button: runs onPress.
    void Press();
    /// The pointer came up: runs onRelease, and onClick when the press began on this button.
    void Release();
    /// Press then release.
    void Click();
    bool IsPressed() const { return m_pressed; }

    static void Describe(ClassBuilder<Button>& c) {
        c.Field("interactable", &Button::interactable)
            .Field("onClick", &Button::onClick)
            .Field("onPress", &Button::onPress)
            .Field("onRelease", &Button::onRelease);
    }

private:
    void Fire(const std::vector<ButtonBinding>& bindings);
    bool m_pressed = false;
};

} // namespace bg
