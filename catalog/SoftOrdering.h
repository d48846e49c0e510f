// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The four orderings of the View menu.

#include <cstdint>

// What the orderings compare of two keys: right's minus left's, never
// overflowing; dates by their difference in whole days.
int32_t CompareKeys(int32_t left, int32_t right);
int32_t CompareKeys(double left, double right);

// One of the four orderings of the View menu: the number of a title it
// orders by, and its comparison, right's number minus left's, never
// overflowing. The comparison has the TSoftCompare shape and takes any other
// title type that holds the numbers under the same names.
class TSoftOrdering {
public:
    enum TNumber : uint8_t { Platform, ReleaseDate, Price, Genre };

    constexpr explicit TSoftOrdering(TNumber number) : number_(number) {}
    constexpr TNumber Number() const { return number_; }

    template <typename TTitle>
    int32_t operator()(const TTitle &left, const TTitle &right) const
    {
        switch (number_) {
        case Platform: return CompareKeys(left.Platform, right.Platform);
        case ReleaseDate: return CompareKeys(left.ReleaseDate, right.ReleaseDate);
        case Price: return CompareKeys(left.Price, right.Price);
        case Genre: break;
        }
        return CompareKeys(left.Genre, right.Genre);
    }

private:
    TNumber number_;
};

inline constexpr TSoftOrdering ComparePlatform{TSoftOrdering::Platform};
inline constexpr TSoftOrdering CompareReleaseDate{TSoftOrdering::ReleaseDate};
inline constexpr TSoftOrdering ComparePrice{TSoftOrdering::Price};
inline constexpr TSoftOrdering CompareGenre{TSoftOrdering::Genre};
