#pragma once
// The 20 small pictures shared by the actions, the tool bar, the status pane and
// the voice button, and the window icon.
#include <QIcon>
#include <QPixmap>

namespace ui::ImageList {

// The pictures in image-list order; each "Grey" one is the greyed copy of the
// one before it (About's is 11, after Help's pair).
enum Picture : int {
    NewPicture = 0,
    NewGrey = 1,
    OpenPicture = 2,
    OpenGrey = 3,
    SavePicture = 4,
    SaveGrey = 5,
    SaveAsPicture = 6,
    SaveAsGrey = 7,
    AboutPicture = 8,
    HelpPicture = 9,
    HelpGrey = 10,
    AboutGrey = 11,
    ConfigPicture = 12,
    ConfigGrey = 13,
    PlayTriangle = 14,
    PlayTriangleGrey = 15,
    ModifiedPicture = 16,
    UnmodifiedPicture = 17,
    VoicePicture = 18,
    VoiceGrey = 19,
};

QPixmap pixmap(Picture index);
// An icon showing `normal`, and `disabled` while its control is disabled.
QIcon icon(Picture normal, Picture disabled);
QIcon windowIcon();

} // namespace ui::ImageList
