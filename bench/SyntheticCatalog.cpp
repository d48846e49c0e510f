// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/SyntheticCatalog.h"

#include "catalog/Cp932.h"
#include "catalog/Tables.h"
#include "tools/disc/RecordWriter.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Words that discs of the time put into titles: katakana, kanji, kana in
// half width, Latin letters in either width, digits.
const char *const Words[] = {
    "テニス",       "ｻｯｶｰ",
    "ファイター",   "伝説",
    "ドラゴン",     "ｸｴｽﾄ",
    "の",           "大作戦",
    "ＲＰＧ",       "スーパー",
    "ﾊﾟｽﾞﾙ",        "麻雀",
    "学園",         "物語",
    "ＩＩ",         "3",
    "ＤＸ",         "Special",
    "エディション", "銀河",
    "英雄",         "ﾚｰｽ",
    "将棋",         "ｽﾀｼﾞｱﾑ",
    "魔法",         "少女",
    "ＶＳ",         "Ver.2",
    "完全版",       "ぷよ",
    "ゴルフ",       "野球",
    "'97",          "ＣＯＬＬＥＣＴＩＯＮ",
    "ﾛﾎﾞｯﾄ",        "戦記",
    "外伝",         "Ｘ",
    "ネオ",         "冒険",
};

// Turns the UTF-8 literals of this source into the CP932 bytes that records hold. A literal with
// no CP932 form throws, so a bad entry in Words stops the run and never reaches a title.
std::string Cp932(const char *utf8)
{
    const std::optional<std::string> bytes = Utf8ToCp932(utf8);
    if (!bytes)
        throw std::logic_error(std::string("no CP932 form: ") + utf8);
    return *bytes;
}

// Draws a target of 10 to 40 bytes and appends random words until it is reached. Lengths count
// CP932 bytes, so a full-width character takes two. words must not be empty.
std::string SyntheticTitle(std::mt19937 &random, const std::vector<std::string> &words)
{
    const size_t length = std::uniform_int_distribution<size_t>(10, 40)(random);
    std::string title;
    while (title.size() < length) {
        const std::string &word = words[random() % words.size()];
        // Refusing the whole word keeps the 40-byte limit without cutting a two-byte character in
        // half: at 36 bytes a 6-byte word ends the title at 36, even if the target was 39.
        if (title.size() + word.size() > 40)
            break;
        title += word;
    }
    while (title.size() < 10)
        title += "0";
    return title;
}

// Throws on an empty list, since the remainder by a size of zero below would be undefined.
const std::string &Pick(std::mt19937 &random, const std::vector<std::string> &names)
{
    if (names.empty())
        throw std::invalid_argument("the disc has no files of a kind the catalog names");
    return names[random() % names.size()];
}

// The media list: one to three names, each line ending where the next begins.
std::string MediaList(std::mt19937 &random, const std::vector<std::string> &media)
{
    const auto lines = static_cast<unsigned>(1 + random() % 3);
    std::string list;
    for (unsigned line = 0; line < lines; ++line) {
        if (line > 0)
            list += "\r\n";
        // Each line is drawn on its own, so the same name can appear twice in one list.
        list += Pick(random, media);
    }
    return list;
}

bool EndsWith(const std::string &name, const std::string &ending)
{
    // The size test comes first because the unsigned subtraction would wrap for a name shorter
    // than the ending. Case counts.
    return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

}  // namespace

TDiscFileNames DemoDiscFileNames()
{
    TDiscFileNames names;
    names.Media = {"1CM.AVI",  "2CM.AVI",   "95CM.AVI",  "DEMO.AVI", "OPENING.AVI",
                   "PLAY.AVI", "SHOT1.BMP", "SHOT2.BMP", "MAP.BMP"};
    for (int s = 1; s <= 40; ++s) {
        // Pads to two digits: 7 gives T07.BMP, C07F.JPG and C07B.JPG.
        const std::string number = (s < 10 ? "0" : "") + std::to_string(s);
        names.TitlePictures.push_back("T" + number + ".BMP");
        names.Covers.push_back("C" + number + "F.JPG");
        names.BackCovers.push_back("C" + number + "B.JPG");
    }
    return names;
}

// Reads avi/ flat but bmp/ with its subfolders; a missing folder throws from the iterator.
TDiscFileNames DiscFileNames(const std::string &discDir)
{
    TDiscFileNames names;
    for (const fs::directory_entry &entry : fs::directory_iterator(fs::path(discDir) / "avi"))
        if (entry.is_regular_file())
            names.Media.push_back(entry.path().filename().string());
    const fs::path pictures = fs::path(discDir) / "bmp";
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(pictures)) {
        if (!entry.is_regular_file())
            continue;
        // Pictures keep their path below bmp/, with backslashes between the folders.
        std::string name = fs::relative(entry.path(), pictures).string();
        std::replace(name.begin(), name.end(), '/', '\\');
        if (EndsWith(name, ".BMP"))
            names.TitlePictures.push_back(name);
        else if (EndsWith(name, "B.JPG"))
            names.BackCovers.push_back(name);
        else if (EndsWith(name, ".JPG"))
            names.Covers.push_back(name);
    }
    // Directory order is unspecified and Pick chooses by index, so sorting is what makes the same
    // disc give the same catalog.
    for (std::vector<std::string> *list : {&names.Media, &names.TitlePictures, &names.Covers, &names.BackCovers})
        std::sort(list->begin(), list->end());
    return names;
}

void WriteSyntheticCatalog(std::ostream &out, int count, const TDiscFileNames &names)
{
    // The words are converted once, before the loop, so a failing one throws before any record is
    // written.
    std::vector<std::string> words;
    for (const char *word : Words)
        words.push_back(Cp932(word));
    const std::string description =
        Cp932("\\a剣と魔法の世界を舞台にした本格ＲＰＧ。\r\n仲間と共に伝説のドラゴンを倒せ！\\n全３０ステージ");
    const std::string romInfo = Cp932("ＲＯＭ 8M＋バックアップ");
    // The fixed seed makes runs repeatable. All fields share this one generator, so adding,
    // removing or reordering a draw changes every later title.
    std::mt19937 random(1998);
    for (int i = 0; i < count; ++i) {
        TSoft soft;
        soft.Title = SyntheticTitle(random, words);
        soft.Platform = static_cast<int32_t>(1 + random() % 7);
        // About one title in twenty gets 0; the others get a day number from 30317 to 36160.
        soft.ReleaseDate = random() % 20 == 0 ? 0 : static_cast<double>(30317 + random() % 5844);  // 1983..1998
        // Again about one in twenty is 0, otherwise 1000 to 12700 in steps of 100.
        soft.Price = random() % 20 == 0 ? 0 : static_cast<int32_t>(1000 + 100 * (random() % 118));
        soft.PriceTax = static_cast<int32_t>(random() % 2);
        soft.Genre = static_cast<int32_t>(1 + random() % 13);
        // Looked up from the number just drawn, so the two agree; GenreNames must cover indexes 1
        // to 13.
        soft.GenreName = GenreNames[static_cast<size_t>(soft.Genre)];
        soft.PrevPrice = soft.Price + 1000;
        soft.PrevPriceTax = soft.PriceTax;
        soft.RomInfo = romInfo;
        soft.Description = description;
        soft.MediaFiles = MediaList(random, names.Media);
        soft.TitlePictureFile = Pick(random, names.TitlePictures);
        soft.CoverFile = Pick(random, names.Covers);
        soft.BackCoverFile = Pick(random, names.BackCovers);
        const TRecordBytes record = WriteRecord(soft);
        out.write(reinterpret_cast<const char *>(record.data()), static_cast<std::streamsize>(record.size()));
    }
}

std::string SyntheticCatalog(int count, const TDiscFileNames &names)
{
    std::ostringstream out;
    WriteSyntheticCatalog(out, count, names);
    // Calling str() on the moved stream lets it hand over its buffer, sparing a second copy of a
    // large catalog.
    return std::move(out).str();
}
