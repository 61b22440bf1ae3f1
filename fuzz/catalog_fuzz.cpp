// Any bytes as an item-description file: the whole-file decoder, the file
// loader, and the name decoder on slices of any start and length (odd ones
// too), each slice in a buffer of exactly its size so a read past it is caught.
#include "cp1251.h"
#include "failure.h"
#include "fuzzcheck.h"
#include "itemcatalog.h"

#include <cstdint>
#include <cstring>
#include <memory>

using namespace imp;

namespace {

// The name rule written out once more: little-endian units up to the first
// zero unit; a unit u gives the code u - 1, except 32, a space. The codes are
// Windows-1251 bytes unless a unit is above 0x100, then Unicode. An odd last
// byte is no unit.
QString referenceName(const std::uint8_t* p, std::size_t size)
{
    QByteArray bytes;
    QString unicode;
    bool wide = false;
    for (std::size_t i = 0; i + 2 <= size; i += 2) {
        const unsigned unit = p[i] + 256u * p[i + 1];
        if (unit == 0)
            break;
        const unsigned code = unit == 32 ? 32 : unit - 1;
        bytes.append(static_cast<char>(code % 256));
        unicode.append(QChar(static_cast<char16_t>(code)));
        wide = wide || unit > 256;
    }
    return wide ? unicode : cp1251::toUnicode(bytes);
}

void checkSlice(const std::uint8_t* data, std::size_t offset, std::size_t length)
{
    const auto copy = std::make_unique<char[]>(length == 0 ? 1 : length);
    if (length > 0)
        std::memcpy(copy.get(), data + offset, length);
    const QString name = decodeItemName(copy.get(), static_cast<qsizetype>(length));
    FUZZ_CHECK(static_cast<std::size_t>(name.size()) <= length / 2);
    FUZZ_CHECK(name == referenceName(data + offset, length));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // libFuzzer's buffer is exactly `size` bytes long; no copy, no padding.
    const QByteArray file =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList names = decodeItemCatalog(file);
    FUZZ_CHECK(static_cast<std::size_t>(names.size()) == size / ItemRecordSize);
    for (qsizetype k = 0; k < names.size(); ++k) {
        const std::uint8_t* record = data + k * ItemRecordSize;
        FUZZ_CHECK(names[k] == referenceName(record, ItemRecordSize));
        const QString entry = itemEntryText(static_cast<int>(k), names[k]);
        FUZZ_CHECK(entry == QString::number(k) + QStringLiteral(". ") + names[k]);
    }

    // Slices: the whole input, from an odd start, an odd length, and one
    // chosen by the input's first bytes.
    checkSlice(data, 0, size);
    if (size > 0) {
        checkSlice(data, 1, size - 1);
        checkSlice(data, 0, size - 1);
    }
    if (size >= 4) {
        const std::size_t offset = (data[0] + 256u * data[1]) % (size + 1);
        const std::size_t length = (data[2] + 256u * data[3]) % (size - offset + 1);
        checkSlice(data, offset, length);
    }

    // The same bytes read from a file give the same catalog.
    const QString path = fuzzcheck::scratchFile("Itemdesc.edt");
    fuzzcheck::writeWhole(path, file.constData(), file.size());
    try {
        FUZZ_CHECK(loadItemCatalog(path) == names);
    } catch (const Failure&) {
        fuzzcheck::fail(__FILE__, __LINE__, "loading a readable catalog file failed");
    }
    return 0;
}
