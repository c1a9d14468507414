#include "characters/ButtonScale.h"

#include "platform/core/Registry.h"

#include <algorithm>

namespace {

constexpr std::size_t kRowOthers = 5;
constexpr float kOtherScale = 0.8f;

} // namespace

void ButtonScale::Scale() {
    GetTransform().SetLocalScale(bg::Vector3(1));
    // A shorter row scales what it has instead of reading past its end.
    const std::size_t others = std::min(kRowOthers, OtherButtonsButtons.size());
    for (std::size_t i = 0; i < others; ++i)
        OtherButtonsButtons[i]->GetTransform().SetLocalScale(bg::Vector3(kOtherScale));
}

void ButtonScale::Describe(bg::ClassBuilder<ButtonScale>& c) {
    c.Field("OtherButtonsButtons", &ButtonScale::OtherButtonsButtons).Operation("Scale", &ButtonScale::Scale);
}
