#pragma once
// Portrait pictures are JPEG files, decoded with libjpeg so that a broken file is
// reported with the decoder's own words.
#include <QImage>
#include <QString>

namespace ui {

// The decoded picture; a null image with `error` set when the file cannot be
// read or decoded.
QImage decodeJpeg(const QString& path, QString* error);

} // namespace ui
