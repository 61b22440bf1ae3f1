// Any bytes as a profile in text form, read over a known profile: a text with
// any wrong line changes nothing; a text that reads leaves a profile the
// acceptance rule takes, whose own text reads back to the same bytes and
// writes the same text again.
#include "fixtures.h"
#include "fuzzcheck.h"
#include "impbuf.h"
#include "profilecompare.h"
#include "profiletext.h"

#include <cstdint>

using namespace imp;

namespace {

ImpBuf base()
{
    static const QByteArray bytes = fixtures::makeProfile();
    ImpBuf b;
    std::copy(bytes.begin(), bytes.end(), b.bytes.begin());
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ImpBuf before = base();
    ImpBuf image = before;
    const QStringList errors = readProfileText(input, image);
    if (!errors.isEmpty()) {
        FUZZ_CHECK(image.bytes == before.bytes);
        for (const QString& error : errors)
            FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(isProfile(ImpSize, image.bytes.data()));

    const ProfileNames names = standardNames();
    const QString text = writeProfileText(image, names);
    ImpBuf back; // all zero: the whole text must set every byte
    const QStringList again = readProfileText(text, back);
    FUZZ_CHECK(again.isEmpty());
    FUZZ_CHECK(back.bytes == image.bytes);
    FUZZ_CHECK(writeProfileText(back, names) == text);

    // Taking every difference from the result into the base gives the result.
    ImpBuf taken = before;
    for (const FieldDifference& d : compareProfiles(before, image, names))
        takeDifference(d, image, taken);
    FUZZ_CHECK(taken.bytes == image.bytes);
    return 0;
}
