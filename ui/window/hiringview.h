#pragma once
// "Как игра разложит снаряжение": the inventory the game gives the character
// at hiring, beside the profile's own slots. One line per slot (the profile's
// item, then what the game puts in that place, attached items after a "+"),
// then one line per item the game loses and one for the first hire's letter.
#include "impbuf.h"
#include <QStringList>
#include <QTreeWidget>

namespace ui {

class HiringView : public QTreeWidget {
    Q_OBJECT
public:
    explicit HiringView(QWidget* parent);

    // Hires the character of `image` and shows the result; `names` are the
    // item catalog's names by number (Windows-1251).
    void setProfile(const imp::ImpBuf& image, const QStringList& names);
};

} // namespace ui
