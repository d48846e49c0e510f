// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Decoding of the disc's pictures: BMP by Qt's reader, JPEG by libjpeg-turbo.

#include <QImage>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

enum class TPictureKind { Bitmap, Jpeg };

// A picture whose header claims more pixels than this is refused unallocated.
constexpr int64_t MaxPicturePixels = 16 * 1024 * 1024;
// A picture file larger than this is refused unread: twice the pixel data of
// the largest picture at four bytes a pixel.
constexpr int64_t MaxPictureFileBytes = 8 * MaxPicturePixels;

// The scans of a progressive JPEG times its pixels: each scan is a pass over
// every pixel, and this many take about a second. A picture of the largest
// size may have 32 scans (encoders write about 10).
constexpr int64_t MaxScanPixels = 32 * MaxPicturePixels;

// How much of a damaged picture is accepted.
enum class TDecodeCheck {
    Lenient,  // data ending early leaves the part that was there, as the
              // libraries' default settings do
    Strict,   // any damage refuses the picture (the disc check)
};

// A picture that is not shown. What() names the picture and the decoder's
// reason in English.
class TPictureError : public std::runtime_error {
public:
    enum TProblem { Undecodable, TooLarge };

    TPictureError(TProblem problem, const std::string &name, const std::string &reason, int64_t width = 0,
                  int64_t height = 0);

    TProblem Problem;
    std::string Name;
    std::string Reason;
    int64_t Width, Height;  // the size claimed, for TooLarge
};

// Decodes unscrambled bytes; throws TPictureError naming `name` when the
// bytes do not decode or the picture is too large. CMYK JPEGs (plain, or
// inverted as Adobe's writers store them) become RGB. Progressive JPEGs
// with an unreasonable number of scans are refused, not decoded for minutes.
QImage DecodePicture(TPictureKind kind, const std::vector<uint8_t> &bytes, const std::string &name,
                     TDecodeCheck check = TDecodeCheck::Lenient);

// The bytes of a file's start that ClaimedFrameSize reads.
constexpr size_t FrameHeaderBytes = 65536;

// The width and height of a frame as the header at the start of a file
// claims them: a BMP's, a JPEG's frame header, an AVI's main header. Empty
// when the bytes begin with none of these. Lets a player refuse a frame
// before anything decodes it.
std::optional<std::pair<int64_t, int64_t>> ClaimedFrameSize(const std::vector<uint8_t> &start);

// True when a frame of that size has more pixels than a picture may.
bool ExceedsPictureLimit(int64_t width, int64_t height);
