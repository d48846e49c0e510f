#include "platform/PictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <turbojpeg.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

[[noreturn]] void FailToDecode(const std::string &name, const std::string &reason)
{
    throw std::runtime_error("Picture " + name + " cannot be decoded: " + reason);
}

void RefuseWhenTooLarge(int64_t width, int64_t height, const std::string &name)
{
    if (width * height > MaxPicturePixels)
        throw std::runtime_error("Picture " + name + " is too large: " + std::to_string(width) + " x "
                                 + std::to_string(height) + " pixels (at most " + std::to_string(MaxPicturePixels)
                                 + " pixels are shown)");
}

uint32_t LittleEndian(const std::vector<uint8_t> &bytes, size_t offset, size_t size)
{
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

// Refuses the width and height the bitmap header claims. Qt's reader does not
// tell the size of headers whose pixel data would not fit its counters, and
// would only call them unreadable.
void RefuseBitmapWhenTooLarge(const std::vector<uint8_t> &bytes, const std::string &name)
{
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return;
    int64_t width, height;
    if (LittleEndian(bytes, 14, 4) == 12) {  // the oldest header: 16-bit width and height
        width = LittleEndian(bytes, 18, 2);
        height = LittleEndian(bytes, 20, 2);
    } else {
        width = static_cast<int32_t>(LittleEndian(bytes, 18, 4));
        height = static_cast<int32_t>(LittleEndian(bytes, 22, 4));  // negative: stored top down
    }
    RefuseWhenTooLarge(std::abs(width), std::abs(height), name);
}

QImage DecodeBitmap(const std::vector<uint8_t> &bytes, const std::string &name)
{
    RefuseBitmapWhenTooLarge(bytes, name);
    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // Qt leaves the rows of pixel data that end early as they were allocated:
    // start from black instead of whatever the memory held.
    QImage image(reader.size(), reader.imageFormat());
    image.fill(0);
    if (!reader.read(&image))
        FailToDecode(name, reader.errorString().toStdString());
    return image;
}

QImage DecodeJpeg(const std::vector<uint8_t> &bytes, const std::string &name)
{
    const std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    if (!decoder)
        FailToDecode(name, tjGetErrorStr2(nullptr));
    // TurboJPEG takes a non-const buffer but only reads it.
    auto *jpeg = const_cast<unsigned char *>(bytes.data());
    const auto jpegSize = static_cast<unsigned long>(bytes.size());

    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder.get(), jpeg, jpegSize, &width, &height, &subsampling, &colorspace) != 0)
        FailToDecode(name, tjGetErrorStr2(decoder.get()));
    RefuseWhenTooLarge(width, height, name);

    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull())
        FailToDecode(name,
                     "not enough memory for " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    // Warnings (such as data ending early) leave a usable picture, as with
    // the library's default settings; only errors refuse it.
    if (tjDecompress2(decoder.get(), jpeg, jpegSize, image.bits(), width, static_cast<int>(image.bytesPerLine()),
                      height, TJPF_RGB, 0)
            != 0
        && tjGetErrorCode(decoder.get()) != TJERR_WARNING)
        FailToDecode(name, tjGetErrorStr2(decoder.get()));
    return image;
}

}  // namespace

QImage DecodePicture(TPictureKind kind, const std::vector<uint8_t> &bytes, const std::string &name)
{
    return kind == TPictureKind::Bitmap ? DecodeBitmap(bytes, name) : DecodeJpeg(bytes, name);
}
