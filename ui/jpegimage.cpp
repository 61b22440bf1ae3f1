/*
 * Turns a JPEG file into a QImage, or into a null image with a message in *error. The whole file
 * is read into memory, then decoded row by row. A fatal libjpeg error goes through onError, whose
 * longjmp lands at the setjmp in decodeJpeg, where everything is released.
 */
#include "jpegimage.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace ui {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr info)
{
    // The cast holds only while base is the first member of ErrorManager.
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

} // namespace

QImage decodeJpeg(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    const QByteArray data = file.readAll();

    // Zeroed, so that destroying it after an early failure finds no memory manager to release.
    jpeg_decompress_struct info{};
    ErrorManager manager{};
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = onError;
    manager.base.output_message = ignoreMessage;
    // Everything the decoder touches after setjmp lives outside this frame or is
    // not changed between setjmp and a longjmp.
    QImage* image = new QImage;
    if (setjmp(manager.jump)) {
        jpeg_destroy_decompress(&info);
        delete image;
        *error = QString::fromLocal8Bit(manager.message);
        return {};
    }
    jpeg_create_decompress(&info);
    // libjpeg reads from data without copying it, so data must outlive the decoding.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Set after the header, which puts in its own default, and before decoding starts.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                    QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        // scanLine() allows for row padding: 106 pixels take 318 bytes in a row of 320.
        JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    QImage result = std::move(*image);
    delete image;
    return result;
}

} // namespace ui
