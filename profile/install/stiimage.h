#pragma once
// The game's images (STI files, signature "STCI"). A 64-byte header, then for
// an indexed image a 256-colour palette, a table of 16-byte sub-image headers,
// the sub-images' run-length-coded rows and application data; for an RGB
// image the 16-bit RGB565 pixels. The game draws its faces from sub-image 0
// of an indexed image. An image comes from outside: every size and offset is
// checked against the file, and an image that does not hold together is
// refused with the reason.
#include <QByteArray>
#include <QString>
#include <optional>

namespace imp {

// A decoded picture: width x height pixels of 4 bytes (R, G, B, A), row by
// row from the top; alpha 0 where the image is transparent, else 255. The
// offsets say where the game draws it relative to its place.
struct RgbaImage {
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    QByteArray pixels;
};

struct StiDecoded {
    std::optional<RgbaImage> image;
    QString error; // why the image was refused, in Russian; empty when decoded
};

// Decodes picture `index` of the STI file in `data`: a sub-image of an indexed
// image, or the one picture (index 0) of an RGB image.
StiDecoded decodeSti(const QByteArray& data, int index = 0);

} // namespace imp
