// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/TestDisc.h"

#include "platform/DiscFiles.h"
#include "tests/support/PictureBytes.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A disc name with '\' as the folder separator, as a path below `folder`.
fs::path DiscPath(const fs::path &folder, const std::string &name)
{
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return folder / relative;
}

}  // namespace

fs::path TTestDisc::Root() const
{
    return folder_.Path();
}

// Records are joined without separators, so record n starts at n times the record size and the
// tail directly follows the last one.
void TTestDisc::WriteCatalog(const std::vector<TRecordBytes> &records, const TBytes &tail) const
{
    TBytes bytes;
    for (const TRecordBytes &record : records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    WriteFile("DBFile", bytes);
}

void TTestDisc::WritePicture(const std::string &name, TBytes bytes) const
{
    // Scrambling works in place on the by-value parameter, which leaves the caller's bytes as they
    // were.
    ScrambleBytes(bytes);
    WriteFile(DiscPath("bmp", name), bytes);
}

void TTestDisc::WriteMedia(const std::string &name, const TBytes &bytes) const
{
    WriteFile(DiscPath("avi", name), bytes);
}

void TTestDisc::WriteSparseFile(const fs::path &relative, uintmax_t size) const
{
    // resize_file needs an existing file, so an empty one is written first, along with its
    // folders. The bytes added by the resize read as zeros.
    WriteFile(relative, {});
    fs::resize_file(Root() / relative, size);
}

void TTestDisc::WriteFile(const fs::path &relative, const TBytes &bytes) const
{
    folder_.Write(relative, bytes);
}

void OverfillTextField(TRecordBytes &record, const char *fieldName, const std::string &content)
{
    const auto field = std::find_if(RecordTextFields.begin(), RecordTextFields.end(),
                                    [&](const TRecordTextField &f) { return std::strcmp(f.Name, fieldName) == 0; });
    // The end test must come first, because the right-hand side dereferences the iterator.
    if (field == RecordTextFields.end() || content.size() != field->Capacity)
        throw std::invalid_argument(std::string("no field of that capacity: ") + fieldName);
    // The length byte claims 255 whatever the capacity: in a field of 64 bytes it reaches 191
    // bytes past the field's end, into whatever follows.
    record[field->Offset] = 255;
    std::copy(content.begin(), content.end(), record.begin() + static_cast<std::ptrdiff_t>(field->Offset) + 1);
}

TBytes BitmapBytes(int width, int height)
{
    return EncodeBmp(MakeTestImage(width, height));
}

TBytes JpegBytes(int width, int height)
{
    return EncodeJpeg(MakeTestImage(width, height));
}

TBytes Truncated(const TBytes &bytes, double fraction)
{
    // The fraction must lie between 0 and 1, as a larger one would run past the end. The product
    // is rounded down: half of 101 bytes keeps 50.
    return TBytes(bytes.begin(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(bytes.size()) * fraction));
}
