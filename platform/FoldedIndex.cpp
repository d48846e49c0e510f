// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FoldedIndex.h"

#include "catalog/Cp932.h"

#include <algorithm>

// Finds the entry that a name component stands for when ASCII letter case may differ. The
// constructor groups names under their folded form; Choose folds the component alike and asks
// kindOf about that group's names only until one fits.
std::string FoldCase(const std::string &name)
{
    std::string folded = name;
    for (size_t i = 0; i < folded.size(); ++i) {
        const auto b = static_cast<uint8_t>(folded[i]);
        // A trail byte can equal an ASCII capital: folding 0x83 0x41 to 0x83 0x61 would make
        // another character.
        if (IsCp932LeadByte(b))
            ++i;
        else if (b >= 'A' && b <= 'Z')
            folded[i] = static_cast<char>(b - 'A' + 'a');
    }
    return folded;
}

TFoldedIndex::TFoldedIndex(const std::vector<std::string> &names)
{
    byFolded_.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        byFolded_[FoldCase(names[i])].push_back({names[i], static_cast<uint32_t>(i)});
    // Names differing only in case are tried in byte order, whatever the listing's order.
    for (auto &[folded, named] : byFolded_)
        std::stable_sort(named.begin(), named.end(), [](const TNamed &a, const TNamed &b) { return a.Name < b.Name; });
}

std::optional<TChosenEntry> TFoldedIndex::Choose(const std::string &component, TWantedKind want,
                                                 const std::function<TFileKind(size_t entry)> &kindOf) const
{
    const auto found = byFolded_.find(FoldCase(component));
    if (found == byFolded_.end())
        return std::nullopt;
    const TFileKind wanted = want == TWantedKind::Folder ? TFileKind::Folder : TFileKind::Regular;
    std::optional<TChosenEntry> otherKind;
    // The exact spelling goes first, then the other spellings.
    for (const bool exact : {true, false})
        for (const TNamed &named : found->second) {
            if ((named.Name == component) != exact)
                continue;
            const TFileKind kind = kindOf(named.Entry);
            if (kind == wanted)
                return TChosenEntry{named.Entry, kind};
            // Only a file request falls back to another kind, the first one present.
            if (want == TWantedKind::File && kind != TFileKind::Missing && !otherKind)
                otherKind = TChosenEntry{named.Entry, kind};
        }
    return otherKind;
}
