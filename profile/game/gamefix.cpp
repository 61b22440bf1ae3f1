// A finding's fix applied to the image, byte for byte as the window applies it
// through its controls; the check runs it to prove a fix before offering it.
#include "gamecheck.h"

namespace imp {

ImpBuf withGameFix(ImpBuf image, const GameFinding& finding)
{
    const GameFix& fix = finding.fix;
    if (!fix.text.isEmpty()) {
        // A palette name and its terminating zero.
        image.PutChars(fix.text, int(fix.text.size()), finding.offset, 1);
        return image;
    }
    switch (finding.field) {
    case GameField::ShortName:
    case GameField::FullName: {
        // The name cut to `value` characters: the units behind it cleared.
        const int units = finding.field == GameField::ShortName ? ShortNameLimit : FullNameLimit;
        for (int i = int(fix.value); i < units; ++i) {
            image.setByte(finding.offset + 2 * i, 0);
            image.setByte(finding.offset + 2 * i + 1, 0);
        }
        return image;
    }
    case GameField::Sex:
        image.setByte(ImpSex, int(fix.value));
        return image;
    case GameField::ItemNumber:
        // The slot emptied as the window's number rules empty it: no count.
        image.PutWord(finding.offset, int(fix.value));
        if (fix.value == 0)
            image.setByte(countOffset(finding.slot), 0);
        return image;
    default:
        image.setByte(finding.offset, int(fix.value));
        return image;
    }
}

} // namespace imp
