#pragma once

namespace bg {

/// Makes the built-in textures findable through Textures::Find (generated on first use):
/// "White", "Checker", "Road" (two lanes: u across, one tile per road width along v),
/// "Asphalt", "Sidewalk", "Grass", "CloudsDay", "CloudsOvercast" (tileable, coverage in alpha),
/// "RoundedPanel" (64x64, corners of 24 texels, for sliced UI images), "RoundedRing" (its
/// outline, 12 texels wide, sliced the same: it rings a panel) and "Circle".
/// Safe to call more than once.
void RegisterProceduralTextures();

} // namespace bg
