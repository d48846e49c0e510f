// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// find --fold-kana, --in-description and --csv, run as the program.

#include "tests/support/CsvParse.h"
#include "tests/support/RecordBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <vector>

namespace {

TToolRun RunIn(const TTempFolder &dir, const std::vector<std::string> &args)
{
    return RunDiscTool(args, dir.Path(), dir.Path());
}

TEST(FindFoldKana, HiraganaFindsWhatKatakanaFindsOnTheDemoDisc)
{
    const TTempFolder dir;
    const TToolRun katakana = RunIn(dir, {"find", SORVANTO_DEMO_DISC, "--keyword", "テニス"});
    const TToolRun hiragana = RunIn(dir, {"find", SORVANTO_DEMO_DISC, "--fold-kana", "--keyword", "てにす"});
    const TToolRun bothFolded = RunIn(dir, {"find", SORVANTO_DEMO_DISC, "--keyword", "テニス", "--fold-kana"});
    ASSERT_EQ(katakana.Status, 0) << katakana.Err;
    ASSERT_EQ(hiragana.Status, 0) << hiragana.Err;
    EXPECT_EQ(katakana.OutLines().size(), 4u);
    // The demo disc also spells one title in hiragana, which the folding adds.
    EXPECT_EQ(hiragana.Out, bothFolded.Out);
    const TToolRun hiraganaAlone = RunIn(dir, {"find", SORVANTO_DEMO_DISC, "--keyword", "てにす"});
    for (const std::string &line : katakana.OutLines())
        EXPECT_NE(hiragana.Out.find(line + "\n"), std::string::npos) << line;
    for (const std::string &line : hiraganaAlone.OutLines())
        EXPECT_NE(hiragana.Out.find(line + "\n"), std::string::npos) << line;
    EXPECT_EQ(hiragana.OutLines().size(), katakana.OutLines().size() + hiraganaAlone.OutLines().size());
}

// Words none of which holds another, each as hiragana, katakana and (where
// there is one) half-width katakana.
struct TWord {
    const char *Spellings[3];
};
const TWord Words[] = {
    {{"てにす", "テニス", "ﾃﾆｽ"}},   {{"さっかー", "サッカー", "ｻｯｶｰ"}}, {{"やきゅう", "ヤキュウ", "ﾔｷｭｳ"}},
    {{"ぱずる", "パズル", "ﾊﾟｽﾞﾙ"}}, {{"ごるふ", "ゴルフ", "ｺﾞﾙﾌ"}},     {{"こゝろ", "コヽロ", "コヽロ"}},
};
constexpr int Hiragana = 0;

// Where a word stands in a title as a search sees it.
struct TPlacedWord {
    int Word;
    int Spelling;
};

struct TModelTitle {
    std::vector<TPlacedWord> InTitle;
    std::vector<TPlacedWord> InDescription;  // as the detail sheet shows it
    int Genre;
};

// The keyword (spelling s of word w) found in a word placed: the same word,
// and unless kana are folded, both hiragana or neither.
bool Finds(int word, int spelling, const TPlacedWord &placed, bool foldKana)
{
    return placed.Word == word && (foldKana || (spelling == Hiragana) == (placed.Spelling == Hiragana));
}

class TFindModel : public testing::Test {
protected:
    // 3,001 titles of words in random spellings. The descriptions also hide
    // words the sheet does not show as such (in the serif face, whose bytes
    // are CP1252) and split shown ones with formatting codes.
    void SetUp() override
    {
        std::mt19937 random(3001);
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        std::vector<TRecordFields> records;
        for (int i = 0; i < 3001; ++i) {
            TModelTitle model;
            model.Genre = 1 + pick(3);
            TRecordFields record;
            record.Genre = model.Genre;
            std::string title = "T" + std::to_string(i);
            for (int k = pick(3); k > 0; --k) {
                const TPlacedWord placed{pick(std::size(Words)), pick(3)};
                model.InTitle.push_back(placed);
                title += "・" + std::string(Words[placed.Word].Spellings[placed.Spelling]);
            }
            std::string description;
            for (int k = pick(4); k > 0; --k) {
                const TPlacedWord placed{pick(std::size(Words)), pick(3)};
                const std::string word = Sjis(Words[placed.Word].Spellings[placed.Spelling]);
                switch (pick(4)) {
                case 0:  // shown as it is, on a line of its own
                    description += word + "\r";
                    model.InDescription.push_back(placed);
                    break;
                case 1:  // split after its first character by an italic code
                    description += word.substr(0, 2) + "\\i" + word.substr(2) + "\\n" + Sjis("・");
                    model.InDescription.push_back(placed);
                    break;
                case 2:  // its bytes drawn as CP1252: not this word on the sheet
                    description += "\\a" + word + "\\n\r";
                    break;
                default:  // after an escaped backslash and an inserted byte
                    description += "\\\\\\x065" + word;
                    model.InDescription.push_back(placed);
                    break;
                }
            }
            record.Title = Sjis(title);
            record.Description = description;
            records.push_back(record);
            models_.push_back(model);
        }
        dir_.Write("DBFile", BuildCatalog(records));
    }

    std::string Expected(int word, int spelling, bool foldKana, bool inDescription, int genre) const
    {
        std::string lines;
        for (size_t i = 0; i < models_.size(); ++i) {
            const TModelTitle &model = models_[i];
            if (genre != 0 && model.Genre != genre)
                continue;
            bool found = false;
            for (const TPlacedWord &placed : model.InTitle)
                found = found || Finds(word, spelling, placed, foldKana);
            if (inDescription)
                for (const TPlacedWord &placed : model.InDescription)
                    found = found || Finds(word, spelling, placed, foldKana);
            if (found)
                lines += std::to_string(i) + "\n";
        }
        return lines;
    }

    TTempFolder dir_;
    std::vector<TModelTitle> models_;
};

TEST_F(TFindModel, FindsExactlyTheTitlesWhoseTitleOrShownDescriptionHoldsTheKeyword)
{
    for (int word = 0; word < static_cast<int>(std::size(Words)); ++word) {
        for (int spelling = 0; spelling < 3; ++spelling) {
            for (const bool foldKana : {false, true}) {
                for (const bool inDescription : {false, true}) {
                    const int genre = (word + spelling) % 2 == 0 ? 0 : 2;
                    std::vector<std::string> args{"find", "--keyword", Words[word].Spellings[spelling]};
                    if (foldKana)
                        args.push_back("--fold-kana");
                    if (inDescription)
                        args.push_back("--in-description");
                    if (genre != 0)
                        args.insert(args.end(), {"--genre", std::to_string(genre)});
                    const TToolRun run = RunIn(dir_, args);
                    ASSERT_EQ(run.Status, 0) << run.Err;
                    const std::string expected = Expected(word, spelling, foldKana, inDescription, genre);
                    EXPECT_FALSE(expected.empty());
                    EXPECT_EQ(run.Out, expected) << testing::PrintToString(args);
                }
            }
        }
    }
}

// The description as the sheet shows a plain one: its lines (ended by CR;
// other control bytes are not shown), blank ones left out. With lineFeeds,
// a media list's names: LF ends a line too.
std::string ShownPlainText(const std::string &description, bool lineFeeds = false)
{
    std::string shown;
    std::string line;
    const auto endLine = [&] {
        if (!line.empty())
            shown += (shown.empty() ? "" : "\n") + line;
        line.clear();
    };
    for (size_t i = 0; i < description.size(); ++i) {
        const char c = description[i];
        if (c == '\\' && !lineFeeds && i + 1 < description.size()) {
            // \i and \n change the font alone, \\ is a backslash
            if (description[++i] == '\\')
                line += '\\';
        } else if (c == '\r' || (lineFeeds && c == '\n')) {
            endLine();
        } else if (c != '\n') {
            line += c;
        }
    }
    endLine();
    return shown;
}

TEST(FindCsv, ParsesBackToTheTitlesAndFieldsOfTheDump)
{
    const TTempFolder dir;
    const TToolRun csv = RunIn(dir, {"find", SORVANTO_DEMO_DISC, "--csv", "--sort", "price"});
    const TToolRun order = RunIn(dir, {"find", SORVANTO_DEMO_DISC, "--sort", "price"});
    const TToolRun dump = RunIn(dir, {"dump", SORVANTO_DEMO_DISC});
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    ASSERT_TRUE(csv.Out.starts_with("\xEF\xBB\xBF"));
    const std::optional<std::vector<TCsvRecord>> records = ParseCsv(csv.Out.substr(3));
    ASSERT_TRUE(records);
    const std::vector<std::string> listed = order.OutLines();
    ASSERT_EQ(records->size(), listed.size() + 1);
    EXPECT_EQ((*records)[0], (TCsvRecord{"番号", "タイトル", "機種", "ジャンル", "価格", "発売日", "ROM情報", "説明",
                                         "映像・画像", "タイトル画像", "表紙", "背表紙"}));
    std::vector<nlohmann::json> titles;
    for (const std::string &line : dump.OutLines())
        titles.push_back(nlohmann::json::parse(line));
    const char *const platforms[] = {"", "機種Ａ", "機種Ｂ", "機種Ｃ", "機種Ｄ", "機種Ｅ", "機種Ｆ", "機種Ｇ"};
    int withEscapes = 0;
    for (size_t row = 0; row < listed.size(); ++row) {
        const TCsvRecord &fields = (*records)[row + 1];
        ASSERT_EQ(fields.size(), 12u);
        const nlohmann::json &title = titles.at(std::stoul(listed[row]));
        EXPECT_EQ(fields[0], listed[row]);
        EXPECT_EQ(fields[1], title["Title"]);
        EXPECT_EQ(fields[2], platforms[title["Platform"].get<int>()]);
        EXPECT_EQ(fields[3], title["GenreName"]);
        EXPECT_EQ(fields[4], title["PriceTextFull"]);
        EXPECT_EQ(fields[5], title["ReleaseDateTextFull"]);
        EXPECT_EQ(fields[6], title["RomInfo"]);
        const std::string description = title["Description"];
        // The serif face and inserted bytes are the formatted-text tests'.
        if (description.find("\\a") == std::string::npos && description.find("\\x") == std::string::npos) {
            EXPECT_EQ(fields[7], ShownPlainText(description)) << listed[row];
            withEscapes += description.find('\\') != std::string::npos;
        }
        EXPECT_EQ(fields[8], ShownPlainText(title["MediaFiles"].get<std::string>(), true));
        EXPECT_EQ(fields[9], title["TitlePictureFile"]);
        EXPECT_EQ(fields[10], title["CoverFile"]);
        EXPECT_EQ(fields[11], title["BackCoverFile"]);
    }
    EXPECT_GT(withEscapes, 0);
}

TEST(FindCsv, QuotesWhatNeedsQuotingAndShowsTheDescriptionWithoutCodes)
{
    const TTempFolder dir;
    TRecordFields title;
    title.Title = Sjis("A, \"B\"");
    title.Description = Sjis("一行目\r\\i二\\n行目\r\r\\aNa\\x$EF!\\n");
    title.MediaFiles = "op.avi\r\n\r\nS.BMP";
    dir.Write("DBFile", BuildCatalog({title}));
    const TToolRun run = RunIn(dir, {"find", "--csv"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string row = run.Out.substr(run.Out.find("\r\n") + 2);
    EXPECT_EQ(
        row, "0,\"A, \"\"B\"\"\",機種Ａ,アクションＲＰＧ,未定,未定,,\"一行目\n二行目\nNaï!\",\"op.avi\nS.BMP\",,,\r\n");
}

}  // namespace
