// Pictures read from the GL colour buffer, written as PNG files by libpng: fast enough for a
// picture per diagram of a large model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talmo::tools {

// The RGB rows of a picture, top row first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rows;
    // The resolution recorded in the file, so that documents place it at its size; 0: none.
    int pixelsPerMetre = 0;
};

// The colours of an RGBA buffer whose rows come bottom up, as glReadPixels and OSMesa give
// them; the alpha the blending leaves behind is not part of the picture.
RgbPicture fromGlRgba(const std::uint8_t* rgba, int width, int height);

// Writes the picture as a PNG file; an empty text when written, else the reason it was not.
std::string writePng(const std::string& file, const RgbPicture& picture);

} // namespace talmo::tools
