// Any bytes as a game library (.slf): a library opened is whole (every entry in
// use lies between the header and the table), each entry reads back exactly
// its bytes, and a refused one says why and lists nothing. The same bytes from
// a file give the same answer.
#include "fuzzcheck.h"
#include "itemcatalog.h"
#include "slflibrary.h"

#include <QBuffer>
#include <cstdint>
#include <cstring>

using namespace imp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // libFuzzer's buffer is exactly `size` bytes long: a read past it is caught.
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    FUZZ_CHECK(buffer.open(QIODevice::ReadOnly));
    SlfLibrary library;
    const bool ok = library.open(&buffer);
    FUZZ_CHECK(ok == library.error().isEmpty());
    if (!ok)
        FUZZ_CHECK(library.entries().isEmpty());

    // The table is the last count x 280 bytes; data lies before it.
    std::uint32_t count = 0;
    if (size >= 532)
        count = data[512] | data[513] << 8 | data[514] << 16 | std::uint32_t(data[515]) << 24;
    const qint64 tableStart = qint64(size) - qint64(count) * 280;
    for (const SlfEntry& entry : library.entries()) {
        if (entry.length > 0) {
            FUZZ_CHECK(entry.offset >= 532);
            FUZZ_CHECK(qint64(entry.offset) + entry.length <= tableStart);
        }
        const std::optional<QByteArray> read = library.read(entry);
        FUZZ_CHECK(read.has_value());
        FUZZ_CHECK(read->size() == qsizetype(entry.length));
        FUZZ_CHECK(entry.length == 0 ||
                   std::memcmp(read->constData(), data + entry.offset, entry.length) == 0);
        // A name finds an entry of that name (the first one, in any case).
        const std::optional<SlfEntry> found = library.find(entry.name);
        FUZZ_CHECK(found.has_value());
        FUZZ_CHECK(found->name.compare(entry.name, Qt::CaseInsensitive) == 0);
        if (entry.name.endsWith(QStringLiteral(".EDT"), Qt::CaseInsensitive))
            FUZZ_CHECK(decodeItemCatalog(*read).size() == qsizetype(entry.length / ItemRecordSize));
    }

    const QString path = fuzzcheck::scratchFile("BinaryData.slf");
    fuzzcheck::writeWhole(path, bytes.constData(), bytes.size());
    SlfLibrary fromFile;
    FUZZ_CHECK(fromFile.open(path) == ok);
    FUZZ_CHECK(fromFile.error() == library.error());
    FUZZ_CHECK(fromFile.entries().size() == library.entries().size());
    return 0;
}
