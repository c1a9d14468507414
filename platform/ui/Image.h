#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/NamedEnum.h"
#include "platform/core/RegistryFwd.h"
#include "platform/ui/Texture.h"

#include <array>
#include <memory>

namespace bg {

enum class ImageType { Simple, Sliced };
template <> struct FieldCodec<ImageType> : NamedEnum<FieldCodec<ImageType>, ImageType> {
    static constexpr std::array kValues{"Simple", "Sliced"};
};

/// A coloured, optionally textured rectangle filling its UI rect. `Sliced` draws the texture as
/// nine parts: the corners keep their size (`border` texels, left/bottom/right/top, times
/// `borderScale` canvas units each) while the edges and centre stretch, for panels and buttons.
class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture; ///< null: plain colour
    ImageType type = ImageType::Simple;
    Vector4 border{0};
    float borderScale = 1;
    /// Takes the pointer: a hit on it stops pointers reaching controls below (modal backdrops).
    bool raycastTarget = true;

    static void Describe(ClassBuilder<Image>& c);
};

} // namespace bg
