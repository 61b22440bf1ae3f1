// Any bytes as one of the game's images (STI): a picture decoded has exactly
// width x height pixels of four bytes, each alpha either 0 or 255, and a
// transparent pixel carries no colour; a refused one says why. The same bytes
// decode the same way every time.
#include "fuzzcheck.h"
#include "stiimage.h"

#include <cstdint>

using namespace imp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // libFuzzer's buffer is exactly `size` bytes long: a read past it is caught.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (int index : {0, 1}) {
        const StiDecoded decoded = decodeSti(bytes, index);
        FUZZ_CHECK(decoded.image.has_value() == decoded.error.isEmpty());
        if (!decoded.image)
            continue;
        const RgbaImage& image = *decoded.image;
        FUZZ_CHECK(image.width >= 0 && image.height >= 0);
        FUZZ_CHECK(image.pixels.size() == qsizetype(image.width) * image.height * 4);
        for (qsizetype i = 0; i < image.pixels.size(); i += 4) {
            const auto alpha = static_cast<std::uint8_t>(image.pixels[i + 3]);
            FUZZ_CHECK(alpha == 0 || alpha == 255);
            if (alpha == 0)
                FUZZ_CHECK(image.pixels[i] == 0 && image.pixels[i + 1] == 0 &&
                           image.pixels[i + 2] == 0);
        }
        const StiDecoded again = decodeSti(bytes, index);
        FUZZ_CHECK(again.image && again.image->pixels == image.pixels);
    }
    return 0;
}
