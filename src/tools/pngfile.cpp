#include "pngfile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace talmo::tools {

namespace {

// libpng reports an error by jumping back to the setjmp in writeRows; the text is kept here.
struct ErrorText {
    char text[256] = {};
};

void onError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Only plain data lives between the setjmp and a jump to it.
bool writeRows(std::FILE* out, const RgbPicture& picture, ErrorText& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        std::snprintf(error.text, sizeof error.text, "out of memory");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The pictures are mostly flat areas and horizontal edges: the "up" filter alone packs
    // them as well as libpng's trial of every filter on every row, in a fraction of the time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    // zlib's fast matching: a third of the time of its default level, files a third larger.
    png_set_compression_level(png, 3);
    if (picture.pixelsPerMetre > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(picture.pixelsPerMetre),
                     static_cast<png_uint_32>(picture.pixelsPerMetre), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.rows.data() + static_cast<std::size_t>(y) * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

RgbPicture fromGlRgba(const std::uint8_t* rgba, int width, int height)
{
    RgbPicture picture{width, height, {}};
    picture.rows.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::uint8_t* to = picture.rows.data();
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* from = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return picture;
}

std::string writePng(const std::string& file, const RgbPicture& picture)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return std::strerror(errno);
    ErrorText error;
    const bool written = writeRows(out, picture, error);
    // A full disk may show only when the last bytes are flushed.
    const bool closed = std::fclose(out) == 0;
    const std::string reason = !written ? error.text : !closed ? std::strerror(errno) : "";
    // A picture cut short is no picture.
    if (!reason.empty())
        std::remove(file.c_str());
    return reason;
}

} // namespace talmo::tools
