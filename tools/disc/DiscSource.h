// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The authoring source of a disc: a UTF-8 JSON array of titles, each an
// object with the record fields by name (the keys `dump` prints; the derived
// keys it adds are ignored).

#include "catalog/SoftUnit.h"

#include <filesystem>
#include <string>
#include <vector>

// The titles of the source with their texts in CP932. Throws
// std::runtime_error naming the title's position, the field and the text
// when a value is missing, of the wrong type, has no CP932 form or does not
// fit its field.
std::vector<TSoft> ReadDiscSource(const std::filesystem::path &sourceFile);

// The CP932 form of a UTF-8 text. Throws std::runtime_error naming the first
// character that has none, or that would read back as another one.
std::string ToDiscText(const std::string &text);
