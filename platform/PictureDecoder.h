#pragma once
// Decoding of the disc's pictures: BMP by Qt's reader, JPEG by libjpeg-turbo.

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

enum class TPictureKind { Bitmap, Jpeg };

// A picture whose header claims more pixels than this is refused unallocated.
constexpr int64_t MaxPicturePixels = 16 * 1024 * 1024;
// A picture file larger than this is refused unread: twice the pixel data of
// the largest picture at four bytes a pixel.
constexpr int64_t MaxPictureFileBytes = 8 * MaxPicturePixels;

// Decodes unscrambled bytes; throws std::runtime_error naming `name` and the
// decoder's reason when the bytes do not decode or the picture is too large.
QImage DecodePicture(TPictureKind kind, const std::vector<uint8_t> &bytes, const std::string &name);
