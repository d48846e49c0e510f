#pragma once
// Encoded pictures made by the tests: BMP through Qt's writer, JPEG through
// TurboJPEG.

#include <QBuffer>
#include <QImage>

#include <turbojpeg.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

inline std::vector<uint8_t> EncodeBmp(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        throw std::runtime_error("cannot encode a BMP");
    const QByteArray &data = buffer.data();
    return {data.begin(), data.end()};
}

inline std::vector<uint8_t> EncodeJpeg(const QImage &image, int quality = 95)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const std::unique_ptr<void, int (*)(tjhandle)> encoder(tjInitCompress(), tjDestroy);
    unsigned char *jpeg = nullptr;
    unsigned long jpegSize = 0;
    if (tjCompress2(encoder.get(), rgb.constBits(), rgb.width(), static_cast<int>(rgb.bytesPerLine()),
                    rgb.height(), TJPF_RGB, &jpeg, &jpegSize, TJSAMP_444, quality, 0) != 0)
        throw std::runtime_error(tjGetErrorStr2(encoder.get()));
    std::vector<uint8_t> bytes(jpeg, jpeg + jpegSize);
    tjFree(jpeg);
    return bytes;
}

// A picture of the given size in a few flat colours, easy to compare after
// lossy compression.
inline QImage MakeTestImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(200, 30, 40) : qRgb(20, 60, 220));
    return image;
}
