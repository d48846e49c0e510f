// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture decoders on arbitrary unscrambled file contents; the first
// byte chooses the bitmap or the JPEG path.
#include "platform/PictureDecoder.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const TPictureKind kind = data[0] & 1 ? TPictureKind::Jpeg : TPictureKind::Bitmap;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    try {
        const QImage picture = DecodePicture(kind, bytes, "fuzz");
        if (int64_t(picture.width()) * picture.height() > MaxPicturePixels)
            __builtin_trap();
    } catch (const std::runtime_error &) {
    }
    return 0;
}
