/*
 * Gives each public field of an image the string it is registered under, one string to one member,
 * through the class builder.
 */
#include "platform/ui/Image.h"

#include "platform/core/Registry.h"

namespace bg {

void Image::Describe(ClassBuilder<Image>& c) {
    c.Field("color", &Image::color)
        .Field("texture", &Image::texture)
        .Field("type", &Image::type)
        .Field("border", &Image::border)
        .Field("borderScale", &Image::borderScale)
        .Field("raycastTarget", &Image::raycastTarget);
}

} // namespace bg
