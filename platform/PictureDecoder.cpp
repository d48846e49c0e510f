#include "platform/PictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <turbojpeg.h>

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
        throw std::runtime_error("Picture " + name + " is too large: " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels (at most " +
                                 std::to_string(MaxPicturePixels) + " pixels are shown)");
}

QImage DecodeBitmap(const std::vector<uint8_t> &bytes, const std::string &name)
{
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // The header alone tells the size; refuse before anything is allocated.
    const QSize size = reader.size();
    if (size.isValid())
        RefuseWhenTooLarge(size.width(), size.height(), name);
    QImage image = reader.read();
    if (image.isNull())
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
        FailToDecode(name, "not enough memory for " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels");
    // Warnings (such as data ending early) leave a usable picture, as with
    // the library's default settings; only errors refuse it.
    if (tjDecompress2(decoder.get(), jpeg, jpegSize, image.bits(), width, static_cast<int>(image.bytesPerLine()),
                      height, TJPF_RGB, 0) != 0 &&
        tjGetErrorCode(decoder.get()) != TJERR_WARNING)
        FailToDecode(name, tjGetErrorStr2(decoder.get()));
    return image;
}

}  // namespace

QImage DecodePicture(TPictureKind kind, const std::vector<uint8_t> &bytes, const std::string &name)
{
    return kind == TPictureKind::Bitmap ? DecodeBitmap(bytes, name) : DecodeJpeg(bytes, name);
}
