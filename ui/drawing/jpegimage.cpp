#include "jpegimage.h"

#include "regularfile.h"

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
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

// A portrait is shown in a 106 x 122 box. A picture far beyond that is no
// portrait but a broken or hostile file, whose header alone could make the
// decoder and the image ask for gigabytes: refused before anything is
// allocated for it. 4096 pixels a side still takes any photograph of a face.
constexpr unsigned MaxSide = 4096;
// A file far larger than the biggest picture of that size (48 MiB of pixels)
// is not read into memory at all.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
// The decoder's own working memory. A sequential picture needs a few rows; a
// progressive one keeps all of its coefficients, which for this much allows
// about 2300 to 3300 pixels a side, by its colour sampling. Beyond it the
// decoder fails with its own text.
constexpr long MaxDecoderMemory = 32L * 1024 * 1024;

QString tooLarge(unsigned width, unsigned height)
{
    return QString::fromUtf8(
               "Рисунок слишком велик для портрета (%1 x %2 точек, не более %3 по стороне)")
        .arg(width)
        .arg(height)
        .arg(MaxSide);
}

} // namespace

QImage decodeJpeg(const QString& path, QString* error)
{
    QFile file(path);
    if (!imp::openRegularFile(file, error))
        return {};
    if (file.size() > MaxFileSize) {
        *error =
            QString::fromUtf8("Файл рисунка слишком велик для портрета (%1 байт)").arg(file.size());
        return {};
    }
    const QByteArray data = file.readAll();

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
    // Our own refusals end the decoding as its errors do, with their own text.
    const auto refuse = [&](const QString& text) {
        jpeg_destroy_decompress(&info);
        delete image;
        *error = text;
        return QImage();
    };
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = MaxDecoderMemory;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > MaxSide || info.image_height > MaxSide)
        return refuse(tooLarge(info.image_width, info.image_height));
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width > MaxSide || info.output_height > MaxSide)
        return refuse(tooLarge(info.output_width, info.output_height));
    *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                    QImage::Format_RGB888);
    // A failed allocation leaves a null image, which has no rows to write into.
    if (image->isNull())
        return refuse(QString::fromUtf8("Недостаточно памяти для рисунка %1 x %2 точек")
                          .arg(info.output_width)
                          .arg(info.output_height));
    while (info.output_scanline < info.output_height) {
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
