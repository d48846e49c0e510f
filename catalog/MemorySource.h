// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bytes held in memory, read as a disc file is: what a catalog loaded from
// a stream keeps to read its titles again.

#include "ByteSource.h"

#include <filesystem>
#include <string>

class TMemorySource : public TByteSource {
public:
    // The bytes, named as messages name them.
    TMemorySource(std::string bytes, std::filesystem::path name);

    uint64_t Size() const override { return bytes_.size(); }
    size_t ReadAt(uint64_t offset, void *buffer, size_t size) const override;
    const std::filesystem::path &Path() const override { return name_; }

private:
    const std::string bytes_;
    const std::filesystem::path name_;
};
