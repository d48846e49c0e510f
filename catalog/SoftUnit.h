// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The catalog: title records read from DBFile, and lists of catalog indices.

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TByteSource;

// One catalog title. Texts are CP932 byte strings exactly as on the disc.
struct TSoft {
    std::string Title;
    int32_t Platform = -1;
    double ReleaseDate = 0;
    int32_t Price = -1;
    int32_t PriceTax = -1;
    int32_t Genre = -1;
    std::string GenreName;
    int32_t PrevPrice = -1;
    int32_t PrevPriceTax = -1;
    std::string RomInfo;
    std::string Description;
    std::string MediaFiles;
    std::string TitlePictureFile;
    std::string CoverFile;
    std::string BackCoverFile;
    bool HasCM = false;
    bool HasDemo = false;
    bool HasGraph = false;

    // NormalizeKeyword(Title), kept so a search does not fold every title again.
    std::string NormalizedTitle;

    static constexpr int RecordSize = 1508;

    // Reads the next record of the stream into this title; throws when fewer
    // than RecordSize bytes can be read, or as DecodeRecord does.
    void ReadRecord(std::istream &stream);
    // Fills this title from the RecordSize bytes of one record; throws when
    // an empty GenreName meets a Genre outside the genre table.
    void DecodeRecord(const unsigned char *record);
    // Fills only what a search and the orderings read: the numbers, the
    // date, the media flags, Title and NormalizedTitle. The other texts keep
    // what they held. Throws as DecodeRecord does.
    void DecodeSearchFields(const unsigned char *record);
};

// True when the first byte of a non-empty name is above the digit 9.
bool StartsWithLetter(std::string_view name);

// The lines of a media list, blank ones included: a line ends at CR, LF or
// CR LF, and a line end at the very end starts no line.
std::vector<std::string> MediaLines(const std::string &mediaFiles);
// The file names of a media list: its lines but the blank ones, which name
// no file.
std::vector<std::string> MediaFileNames(const std::string &mediaFiles);

// True when the name's last characters, ASCII letters upper-cased, are the
// given upper-case extension (".AVI", ".BMP").
bool HasExtension(std::string_view name, std::string_view upperExtension);

using TSoftPredicate = std::function<bool(const TSoft &title)>;

// The numbers the four orderings compare, kept for every title apart from
// its record: a sort reads these few bytes of each title, not its scattered
// record.
struct TOrderingNumbers {
    int32_t Platform = -1;
    int32_t Price = -1;
    int32_t Genre = -1;
    double ReleaseDate = 0;
};

// The catalog: every title of DBFile, in file order.
class TSofts {
public:
    // Replaces the catalog with the records of the file; throws
    // std::runtime_error naming the path and the system's reason (a
    // TFileError when it is missing or not a regular file).
    void LoadFromFile(const std::string &fileName);
    // Replaces the catalog with the records of the source, as LoadFromFile
    // does with a file's.
    void LoadFromSource(std::shared_ptr<const TByteSource> source);
    // Replaces the catalog with the records from the stream's position on; a
    // partial record at the end is ignored. Throws std::runtime_error naming
    // the record (counted from 0, as catalog indices are) when one cannot be
    // read; the catalog is then left as it was.
    void LoadFromStream(std::istream &stream);

    // Searches a catalog file without keeping it, in two parts at once: the
    // titles before the middle of the file on the calling thread, the others
    // on a second thread. visit(part, softNo, title) sees each title of part
    // 0 or 1 that keep accepts, with its catalog index, in file order within
    // its part; a title holds only its search fields (DecodeSearchFields) and
    // lives until visit returns. keep and visit are called from both threads
    // at once. Fails as LoadFromFile does; a failure in part 0 is told first.
    using TTitleVisit = std::function<void(int part, int32_t softNo, const TSoft &title)>;
    static void ScanFile(const std::string &fileName, const TSoftPredicate &keep, const TTitleVisit &visit);
    static void ScanSource(const TByteSource &source, const TSoftPredicate &keep, const TTitleVisit &visit);

    int Count() const { return static_cast<int>(items_.size()); }
    // Throws std::out_of_range for an index outside 0..Count()-1.
    const TSoft &Items(int index) const;
    // Different after every load, in every catalog: what is kept by catalog
    // index belongs to one load.
    uint64_t LoadNumber() const { return loadNumber_; }
    // Each title's ordering numbers, by catalog index.
    const std::vector<TOrderingNumbers> &OrderingNumbers() const { return orderingNumbers_; }

private:
    // Takes the titles of a load that has succeeded.
    void Adopt(std::vector<TSoft> items);

    std::vector<TSoft> items_;
    std::vector<TOrderingNumbers> orderingNumbers_;
    uint64_t loadNumber_ = 0;
};

// The program's one catalog, loaded at start.
extern TSofts Softs;

// Negative: right must come before left.
using TSoftCompare = std::function<int32_t(const TSoft &left, const TSoft &right)>;

// An ordered list of catalog indices over one catalog.
class TSoftList {
public:
    explicit TSoftList(const TSofts &catalog);

    void Reset();
    int Count() const { return static_cast<int>(entries_.size()); }
    // Shortens the list to its first n entries (n below 0 reads as 0); a
    // list never grows this way, only Reset fills it.
    void SetCount(int n);
    int IndexAt(int position) const;
    void SetIndexAt(int position, int index);
    const TSoft *SoftAt(int position) const;
    // Stable: the order the exchange sort gives, with O(n log n) calls of
    // the comparison. Any answer of the comparison leaves a permutation.
    void Sort(const TSoftCompare &compare);
    void Filter(const TSoftPredicate &keep);
    int NextOf(int index) const;
    int PrevOf(int index) const;

private:
    std::vector<int32_t> entries_;
    const TSofts *catalog_;
    std::vector<uint64_t> sortBuffer_;  // the sorts' working memory, kept with the list
};

// What the orderings compare of two keys: right's minus left's, never
// overflowing; dates by their difference in whole days.
int32_t CompareKeys(int32_t left, int32_t right);
int32_t CompareKeys(double left, double right);

// The four orderings: right's key minus left's key, never overflowing.
int32_t ComparePlatform(const TSoft &left, const TSoft &right);
int32_t CompareReleaseDate(const TSoft &left, const TSoft &right);
int32_t ComparePrice(const TSoft &left, const TSoft &right);
int32_t CompareGenre(const TSoft &left, const TSoft &right);
