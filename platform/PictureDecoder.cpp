// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/PictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <turbojpeg.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

TPictureError::TPictureError(TProblem problem, const std::string &name, const std::string &reason, int64_t width,
                             int64_t height)
    : std::runtime_error(problem == TooLarge ? "Picture " + name + " is too large: " + reason
                                             : "Picture " + name + " cannot be decoded: " + reason),
      Problem(problem), Name(name), Reason(reason), Width(width), Height(height)
{
}

namespace {

[[noreturn]] void FailToDecode(const std::string &name, const std::string &reason)
{
    throw TPictureError(TPictureError::Undecodable, name, reason);
}

void RefuseWhenTooLarge(int64_t width, int64_t height, const std::string &name)
{
    if (ExceedsPictureLimit(width, height))
        throw TPictureError(TPictureError::TooLarge, name,
                            std::to_string(width) + " x " + std::to_string(height) + " pixels (at most "
                                + std::to_string(MaxPicturePixels) + " pixels are shown)",
                            width, height);
}

uint32_t LittleEndian(const std::vector<uint8_t> &bytes, size_t offset, size_t size)
{
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

// What a bitmap's headers say about its pixel data.
struct TBitmapHeader {
    int64_t Width = 0, Height = 0;  // Height negative: stored top down
    uint32_t BitsPerPixel = 0;
    uint32_t Compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    uint32_t DataOffset = 0;
};

std::optional<TBitmapHeader> ReadBitmapHeader(const std::vector<uint8_t> &bytes)
{
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    TBitmapHeader header;
    header.DataOffset = LittleEndian(bytes, 10, 4);
    if (LittleEndian(bytes, 14, 4) == 12) {  // the oldest header: 16-bit width and height
        header.Width = LittleEndian(bytes, 18, 2);
        header.Height = LittleEndian(bytes, 20, 2);
        header.BitsPerPixel = LittleEndian(bytes, 24, 2);
        return header;
    }
    header.Width = static_cast<int32_t>(LittleEndian(bytes, 18, 4));
    header.Height = static_cast<int32_t>(LittleEndian(bytes, 22, 4));
    if (bytes.size() >= 34) {
        header.BitsPerPixel = LittleEndian(bytes, 28, 2);
        header.Compression = LittleEndian(bytes, 30, 4);
    }
    return header;
}

// True when run-length coded pixel data ends before its end-of-bitmap mark.
bool RunLengthDataEndsEarly(const std::vector<uint8_t> &bytes, size_t at, bool fourBits)
{
    while (at + 2 <= bytes.size()) {
        const uint8_t count = bytes[at], value = bytes[at + 1];
        at += 2;
        if (count != 0)
            continue;  // a run
        if (value == 1)
            return false;  // end of the bitmap
        if (value == 2)
            at += 2;  // a move
        else if (value > 2) {
            const size_t literal = fourBits ? (value + 1u) / 2 : value;
            at += literal + (literal & 1);  // padded to a word
        }
    }
    return true;
}

// True when the file ends before the pixel data its headers describe.
bool BitmapDataEndsEarly(const std::vector<uint8_t> &bytes, const TBitmapHeader &header)
{
    if (header.DataOffset > bytes.size())
        return true;
    if (header.Compression == 1 || header.Compression == 2)
        return RunLengthDataEndsEarly(bytes, header.DataOffset, header.Compression == 2);
    const uint64_t stride = ((static_cast<uint64_t>(std::abs(header.Width)) * header.BitsPerPixel + 31) / 32) * 4;
    return bytes.size() - header.DataOffset < stride * static_cast<uint64_t>(std::abs(header.Height));
}

QImage DecodeBitmap(const std::vector<uint8_t> &bytes, const std::string &name, TDecodeCheck check)
{
    // Refused by the size its headers claim: Qt's reader does not tell the
    // size of headers whose pixel data would not fit its counters, and would
    // only call them unreadable.
    const std::optional<TBitmapHeader> header = ReadBitmapHeader(bytes);
    if (header)
        RefuseWhenTooLarge(std::abs(header->Width), std::abs(header->Height), name);
    if (bytes.empty())
        FailToDecode(name, "the file is empty");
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
    if (check == TDecodeCheck::Strict && header && BitmapDataEndsEarly(bytes, *header))
        FailToDecode(name, "the pixel data ends early");
    return image;
}

// True when an Adobe marker (APP14) comes before the first scan: Adobe's
// writers store CMYK inverted.
bool HasAdobeMarker(const std::vector<uint8_t> &bytes)
{
    size_t at = 2;  // after the start of the image
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const uint8_t marker = bytes[at + 1];
        const size_t length = size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (marker == 0xDA)
            return false;  // start of scan
        if (marker == 0xEE && at + 9 <= bytes.size() && std::memcmp(&bytes[at + 4], "Adobe", 5) == 0)
            return true;
        at += 2 + length;
    }
    return false;
}

// The number of scans of a JPEG: a progressive picture is decoded in one
// pass over all its pixels per scan. Markers cannot occur inside the coded
// data (a 0xFF there is followed by a 0 or a restart marker).
int64_t CountScans(const std::vector<uint8_t> &bytes)
{
    int64_t scans = 0;
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) {
            ++at;  // coded data
            continue;
        }
        const uint8_t marker = bytes[at + 1];
        if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7)) {
            ++at;
            continue;
        }
        if (marker == 0xD9)
            break;  // end of the image
        if (marker == 0xDA)
            ++scans;
        at += 2 + (size_t(bytes[at + 2]) << 8 | bytes[at + 3]);
    }
    return scans;
}

// CMYK pixels as the decoder gives them (four bytes each) into RGB.
void CmykToRgb(const std::vector<uint8_t> &cmyk, QImage &image, bool inverted)
{
    const uint8_t *pixel = cmyk.data();
    for (int y = 0; y < image.height(); ++y) {
        uchar *out = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            const int k = inverted ? pixel[3] : 255 - pixel[3];
            for (int c = 0; c < 3; ++c)
                *out++ = static_cast<uchar>((inverted ? pixel[c] : 255 - pixel[c]) * k / 255);
        }
    }
}

QImage DecodeJpeg(const std::vector<uint8_t> &bytes, const std::string &name, TDecodeCheck check)
{
    if (bytes.empty())
        FailToDecode(name, "the file is empty");
    const std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
    if (!decoder)
        FailToDecode(name, tjGetErrorStr2(nullptr));
    // TurboJPEG takes a non-const buffer but only reads it.
    auto *jpeg = const_cast<unsigned char *>(bytes.data());
    const auto jpegSize = static_cast<unsigned long>(bytes.size());

    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(decoder.get(), jpeg, jpegSize, &width, &height, &subsampling, &colorspace) != 0)
        FailToDecode(name, tjGetErrorStr2(decoder.get()));
    if (width <= 0 || height <= 0)
        FailToDecode(name, "the picture has no size");
    RefuseWhenTooLarge(width, height, name);

    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull())
        FailToDecode(name,
                     "not enough memory for " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    // A progressive picture of hundreds of scans would take many seconds,
    // even below the library's own limit (TJFLAG_LIMITSCANS, 500 scans).
    if (const int64_t scans = CountScans(bytes); scans * width * height > MaxScanPixels)
        FailToDecode(name, "the progressive picture has " + std::to_string(scans) + " scans, too many to decode");
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    std::vector<uint8_t> cmykPixels(cmyk ? size_t(width) * size_t(height) * 4 : 0);
    const int flags = TJFLAG_LIMITSCANS;
    const int status = cmyk ? tjDecompress2(decoder.get(), jpeg, jpegSize, cmykPixels.data(), width, width * 4, height,
                                            TJPF_CMYK, flags)
                            : tjDecompress2(decoder.get(), jpeg, jpegSize, image.bits(), width,
                                            static_cast<int>(image.bytesPerLine()), height, TJPF_RGB, flags);
    // Warnings (such as data ending early) leave a usable picture, as with
    // the library's default settings; only errors refuse it.
    if (status != 0 && (check == TDecodeCheck::Strict || tjGetErrorCode(decoder.get()) != TJERR_WARNING))
        FailToDecode(name, tjGetErrorStr2(decoder.get()));
    if (cmyk)
        CmykToRgb(cmykPixels, image, HasAdobeMarker(bytes));
    return image;
}

}  // namespace

QImage DecodePicture(TPictureKind kind, const std::vector<uint8_t> &bytes, const std::string &name, TDecodeCheck check)
{
    return kind == TPictureKind::Bitmap ? DecodeBitmap(bytes, name, check) : DecodeJpeg(bytes, name, check);
}

bool ExceedsPictureLimit(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width * height > MaxPicturePixels;
}

std::optional<std::pair<int64_t, int64_t>> ClaimedFrameSize(const std::vector<uint8_t> &start)
{
    if (const auto bitmap = ReadBitmapHeader(start))
        return std::pair{std::abs(bitmap->Width), std::abs(bitmap->Height)};
    if (start.size() >= 72 && std::memcmp(start.data(), "RIFF", 4) == 0 && std::memcmp(&start[8], "AVI ", 4) == 0
        && std::memcmp(&start[24], "avih", 4) == 0)
        return std::pair{int64_t(LittleEndian(start, 64, 4)), int64_t(LittleEndian(start, 68, 4))};
    if (start.size() < 4 || start[0] != 0xFF || start[1] != 0xD8)
        return std::nullopt;
    // JPEG: segments up to the first frame header (SOF0..SOF15 but DHT,
    // JPG and DAC, which share the range).
    size_t at = 2;
    while (at + 9 <= start.size() && start[at] == 0xFF) {
        const uint8_t marker = start[at + 1];
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return std::pair{int64_t(start[at + 7]) << 8 | start[at + 8], int64_t(start[at + 5]) << 8 | start[at + 6]};
        if (marker == 0xDA)
            break;
        at += 2 + (size_t(start[at + 2]) << 8 | start[at + 3]);
    }
    return std::nullopt;
}
