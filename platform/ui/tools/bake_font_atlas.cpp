// Build step: bakes a font's signed-distance atlas into a file that Font::LoadAtlas takes, so that
// the game need not bake it while starting.
//   bake_font_atlas FONT.ttf OUT.sdf
#include "platform/ui/Font.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bake_font_atlas FONT.ttf OUT.sdf\n";
        return 2;
    }
    bg::Font font;
    std::string error;
    if (!font.LoadFile(argv[1], error) || !font.SaveAtlas(argv[2], error)) {
        std::cerr << "bake_font_atlas: " << error << "\n";
        return 1;
    }
    return 0;
}
