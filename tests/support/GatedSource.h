// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A catalog file in memory whose reads of many records at once (a load's,
// not a title's) wait until the test opens the gate: a catalog being read
// in the background for as long as a test wants.

#include "catalog/MemorySource.h"
#include "catalog/SoftUnit.h"

#include <future>
#include <string>

class TGatedSource : public TByteSource {
public:
    explicit TGatedSource(std::string bytes) : bytes_(std::move(bytes), "DBFile") {}

    uint64_t Size() const override { return bytes_.Size(); }
    size_t ReadAt(uint64_t offset, void *buffer, size_t size) const override
    {
        if (size > TSoft::RecordSize)
            opened_.wait();
        return bytes_.ReadAt(offset, buffer, size);
    }
    const std::filesystem::path &Path() const override { return bytes_.Path(); }

    // Called once.
    void Open() { gate_.set_value(); }

private:
    TMemorySource bytes_;
    std::promise<void> gate_;
    std::shared_future<void> opened_ = gate_.get_future().share();
};
