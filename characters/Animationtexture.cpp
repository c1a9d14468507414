/*
 * Advances a texture offset by elapsed time and hands it to the renderer's material each late
 * frame.
 */
#include "characters/Animationtexture.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

void Animationtexture::OnLateFrame() {
    // At the default speed, a frame of 0.02 s moves x by -0.01.
    uvOffset += Animationspeed * bg::Time::DeltaTime();
    if (auto* renderer = m_renderer.Of(Owner()); renderer && renderer->Enabled())
        renderer->InstanceMaterial().mainTextureOffset = uvOffset;
}

void Animationtexture::Describe(bg::ClassBuilder<Animationtexture>& c) {
    c.Field("Animationspeed", &Animationtexture::Animationspeed)
        .Field("uvOffset", &Animationtexture::uvOffset);
}
