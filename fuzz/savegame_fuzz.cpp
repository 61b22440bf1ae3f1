// Any bytes as a save game: the walk, the cipher and the checks either refuse
// the file or read it; a file read writes back byte for byte, takes each
// character back unchanged, and after an edit still reads, with every other
// slot as it was.
#include "failure.h"
#include "fuzzcheck.h"
#include "impexchange.h"
#include "savegame.h"

#include <cstdint>

using namespace imp;
using namespace imp::save;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::optional<SaveGame> save;
    try {
        save.emplace(file);
    } catch (const Failure&) {
        return 0;
    }
    FUZZ_CHECK(save->written() == file);
    const QList<ImpSlot> before = save->impSlots();
    for (int id : save->characters()) {
        ImpBuf image;
        try {
            image = save->character(id);
            (void)exportedCharacter(*save, id);
        } catch (const Failure&) {
            continue; // a name IMP.dat cannot hold
        }
        save->setCharacter(id, image);
        FUZZ_CHECK(!save->changed());
        image.setByte(ImpStrength, image.byte(ImpStrength) + 1);
        image.setByte(ImpExpLevel, size > 0 ? data[size / 2] : 0);
        save->setCharacter(id, image);
        const SaveGame back(save->written()); // throws, and so aborts, if it does not verify
        FUZZ_CHECK(back.character(id).byte(ImpStrength) == image.byte(ImpStrength));
        for (const ImpSlot& slot : before)
            if (slot.id != id)
                FUZZ_CHECK(back.impSlot(slot.id).name == slot.name);
        break;
    }
    return 0;
}
