// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Discs made by the tests byte by byte: raw catalog records, scrambled
// pictures of any content and media files.

#include "platform/Disc.h"
#include "platform/OpenDisc.h"
#include "tests/support/TempFolder.h"
#include "tools/disc/RecordWriter.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using TBytes = std::vector<uint8_t>;

// A fresh disc folder, removed with everything in it afterwards (its file
// names are bytes, not necessarily text of any encoding).
class TTestDisc {
public:
    std::filesystem::path Root() const;
    // The disc, opened as the program opens it.
    std::shared_ptr<const TDisc> Opened() const { return OpenDisc(Root()); }
    // DBFile: the records, then `tail` (a partial record the reader ignores).
    void WriteCatalog(const std::vector<TRecordBytes> &records, const TBytes &tail = {}) const;
    // A picture of bmp/, scrambled as the disc stores it. '\' in the name
    // separates folders, as on the disc.
    void WritePicture(const std::string &name, TBytes bytes) const;
    void WriteMedia(const std::string &name, const TBytes &bytes) const;
    // A file of `size` bytes that occupies no disc space.
    void WriteSparseFile(const std::filesystem::path &relative, uintmax_t size) const;
    void WriteFile(const std::filesystem::path &relative, const TBytes &bytes) const;

private:
    TTempFolder folder_;
};

// The record of the title with the text field's length byte set to 255 and
// its whole capacity filled with `content` (exactly Capacity bytes).
void OverfillTextField(TRecordBytes &record, const char *fieldName, const std::string &content);

// Encoded pictures of a few flat colours.
TBytes BitmapBytes(int width, int height);
TBytes JpegBytes(int width, int height);
// The first part of the bytes.
TBytes Truncated(const TBytes &bytes, double fraction);
