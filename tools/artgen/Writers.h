#pragma once
// Files the program reads: PNG (rows stored unfiltered where decode time matters) and
// 24-bit uncompressed BMP; and the Windows build's icon file.

#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

enum class PngChannels { Rgb, Rgba };
enum class PngRows { Unfiltered, Filtered };

// Writes an ARGB32 surface (premultiplied) as 8-bit PNG, straight alpha. Exits the
// program with a message when the file cannot be written.
void WritePng(cairo_surface_t* surface, const std::string& path, PngChannels channels,
              PngRows rows);
// Writes the colour of a surface as a bottom-up 24-bit BI_RGB bitmap.
void WriteBmp24(cairo_surface_t* surface, const std::string& path);
// Packs PNG files, each a square of 256 pixels or less, into a Windows icon file (the
// PNG form of its images).
void WriteIco(const std::vector<std::string>& pngPaths, const std::string& path);

}  // namespace artgen
