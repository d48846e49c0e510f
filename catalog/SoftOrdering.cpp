// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoftOrdering.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t CompareKeys(int32_t left, int32_t right)
{
    return ClampToInt32(int64_t(right) - left);
}

// The difference truncated toward zero, so dates less than a day apart are
// equal; beyond the 32-bit range it keeps its sign, and a NaN difference
// (a NaN date, or two equal infinities) reads as equal.
int32_t CompareKeys(double left, double right)
{
    const double difference = right - left;
    if (std::isnan(difference))
        return 0;
    if (difference >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (difference <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(difference);
}
