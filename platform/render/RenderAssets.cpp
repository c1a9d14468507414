/*
 * Pairs each asset kind with a lookup by name, registering the procedural textures first so they
 * can be found; the void pointers leave the kind to tell the type.
 */
#include "platform/render/RenderAssets.h"

#include "platform/render/Materials.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/ui/Textures.h"

namespace bg {

std::vector<std::pair<std::string, RenderAssetResolver>> RenderAssetResolvers() {
    RegisterProceduralTextures();
    return {
        {"material", [](const std::string& name) -> std::shared_ptr<void> { return Materials::Find(name); }},
        {"texture", [](const std::string& name) -> std::shared_ptr<void> { return Textures::Find(name); }},
    };
}

} // namespace bg
