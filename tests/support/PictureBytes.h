// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Encoded pictures made by the tests: BMP through Qt's writer, JPEG through
// TurboJPEG.

#include <QBuffer>
#include <QImage>

#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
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
    if (tjCompress2(encoder.get(), rgb.constBits(), rgb.width(), static_cast<int>(rgb.bytesPerLine()), rgb.height(),
                    TJPF_RGB, &jpeg, &jpegSize, TJSAMP_444, quality, 0)
        != 0)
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

// Headers that claim a size the data does not have: a 4 × 4 bitmap with the
// info header's width and height changed (negative: top-down), and a
// baseline JPEG with the frame header's.
inline std::vector<uint8_t> BitmapClaiming(int32_t width, int32_t height)
{
    std::vector<uint8_t> bytes = EncodeBmp(MakeTestImage(4, 4));
    const auto put = [&](size_t offset, int32_t value) {
        for (size_t i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    };
    put(18, width);
    put(22, height);
    return bytes;
}

inline std::vector<uint8_t> JpegClaiming(uint16_t width, uint16_t height)
{
    std::vector<uint8_t> bytes = EncodeJpeg(MakeTestImage(16, 16));
    const uint8_t startOfFrame[] = {0xFF, 0xC0};
    const auto frame = std::search(bytes.begin(), bytes.end(), std::begin(startOfFrame), std::end(startOfFrame));
    if (frame == bytes.end())
        throw std::runtime_error("no baseline frame header");
    const size_t at = static_cast<size_t>(frame - bytes.begin()) + 5;  // marker, length, precision
    bytes[at] = static_cast<uint8_t>(height >> 8);
    bytes[at + 1] = static_cast<uint8_t>(height);
    bytes[at + 2] = static_cast<uint8_t>(width >> 8);
    bytes[at + 3] = static_cast<uint8_t>(width);
    return bytes;
}

// A progressive JPEG whose last scan is repeated: each repeat is a new pass
// over every block of the picture.
inline std::vector<uint8_t> ScanBomb(int size, int scans)
{
    const QImage rgb = MakeTestImage(size, size).convertToFormat(QImage::Format_RGB888);
    const std::unique_ptr<void, int (*)(tjhandle)> encoder(tjInitCompress(), tjDestroy);
    unsigned char *jpeg = nullptr;
    unsigned long jpegSize = 0;
    if (tjCompress2(encoder.get(), rgb.constBits(), size, static_cast<int>(rgb.bytesPerLine()), size, TJPF_RGB, &jpeg,
                    &jpegSize, TJSAMP_420, 50, TJFLAG_PROGRESSIVE)
        != 0)
        throw std::runtime_error(tjGetErrorStr2(encoder.get()));
    const std::vector<uint8_t> bytes(jpeg, jpeg + jpegSize);
    tjFree(jpeg);
    const uint8_t startOfScan[] = {0xFF, 0xDA};
    const auto last = std::find_end(bytes.begin(), bytes.end() - 2, std::begin(startOfScan), std::end(startOfScan));
    std::vector<uint8_t> bomb(bytes.begin(), bytes.end() - 2);  // without the end of image
    for (int i = 1; i < scans; ++i)
        bomb.insert(bomb.end(), last, bytes.end() - 2);
    bomb.insert(bomb.end(), {0xFF, 0xD9});
    return bomb;
}
