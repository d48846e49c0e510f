// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "demo/DemoTitles.h"

#include "demo/KanaForms.h"

#include <QDate>

#include <algorithm>
#include <array>

namespace {

// Composes a catalog of invented titles from small tables of words, eight for each of 40 series.
// Everything follows by remainders from the series index s and the title index k, with no chance
// or clock involved, so each run gives the same catalog. The series are built once and kept; the
// titles are composed from them, taking over genre and picture files and adding name, dates,
// prices and texts. The divisors are mostly written out as the lengths of the tables, so a table
// that grows or shrinks needs its divisor changed too.
struct TName {
    const char16_t *Katakana;
    const char *Romaji;
};

// Coined names: no title, maker or person of any real catalog.
const std::array<TName, 40> SeriesNames = {{
    {u"ポルニカ", "POLNICA"},   {u"ミルテア", "MILTEA"},     {u"ザンテル", "ZANTEL"},     {u"ヘキサリオ", "HEXARIO"},
    {u"ピッカラ", "PICCARA"},   {u"ルミナード", "LUMINARD"}, {u"ガルベス", "GALVES"},     {u"トリノア", "TRINOA"},
    {u"クロウェル", "CROWELL"}, {u"フェルミナ", "FERMINA"},  {u"ドルガン", "DORGAN"},     {u"セリュード", "SERUDE"},
    {u"バルティ", "BALTY"},     {u"コルメノ", "KORMENO"},    {u"ネビュラス", "NEBULAS"},  {u"ラクシア", "LAXIA"},
    {u"オルデン", "ORDEN"},     {u"ピピロ", "PIPIRO"},       {u"モモタン", "MOMOTAN"},    {u"ジグラム", "ZIGRAM"},
    {u"エルメダ", "ELMEDA"},    {u"バルゴン", "BALGON"},     {u"チャプロ", "CHAPRO"},     {u"ウィズロ", "WIZLO"},
    {u"テトラム", "TETRAM"},    {u"ロンベル", "RONBEL"},     {u"スピネット", "SPINETTE"}, {u"アルカノ", "ARCANO"},
    {u"ブリンカ", "BLINKA"},    {u"ゼノア", "ZENOA"},        {u"カリブス", "CALIBUS"},    {u"ミュラン", "MURAN"},
    {u"ノクタル", "NOCTAL"},    {u"ハルモ", "HARUMO"},       {u"イグニア", "IGNIA"},      {u"パロット", "PAROT"},
    {u"ギムレー", "GIMRAY"},    {u"ソラリオ", "SOLARIO"},    {u"タルモ", "TALMO"},        {u"フィオネ", "FIONE"},
}};

// What a title of each genre (codes 1..13) is about, two subjects each.
const std::array<std::array<TName, 2>, 13> Subjects = {{
    {{{u"ブレイド", "BLADE"}, {u"サーガ", "SAGA"}}},
    {{{u"ラビリンス", "LABYRINTH"}, {u"エクスプローラー", "EXPLORER"}}},
    {{{u"ジャンパー", "JUMPER"}, {u"ファイター", "FIGHTER"}}},
    {{{u"ミステリー", "MYSTERY"}, {u"ファイル", "FILE"}}},
    {{{u"タクティクス", "TACTICS"}, {u"クロニクル", "CHRONICLE"}}},
    {{{u"シティ", "CITY"}, {u"フリート", "FLEET"}}},
    {{{u"ウイング", "WING"}, {u"ストライク", "STRIKE"}}},
    {{{u"テニス", "TENNIS"}, {u"サッカー", "SOCCER"}}},
    {{{u"マージャン", "MAHJONG"}, {u"ポーカー", "POKER"}}},
    {{{u"パズル", "PUZZLE"}, {u"キューブ", "CUBE"}}},
    {{{u"ラリー", "RALLY"}, {u"レーシング", "RACING"}}},
    {{{u"クエスト", "QUEST"}, {u"ファンタジア", "FANTASIA"}}},
    {{{u"タイピング", "TYPING"}, {u"ミュージック", "MUSIC"}}},
}};

// Indexed by genre code minus one, in the same order as Subjects and GenreLines; the three must be
// kept in step.
const TSceneMotif GenreMotifs[13] = {
    TSceneMotif::Map,  TSceneMotif::Landscape, TSceneMotif::Road,  TSceneMotif::Landscape, TSceneMotif::Map,
    TSceneMotif::Map,  TSceneMotif::Space,     TSceneMotif::Field, TSceneMotif::Blocks,    TSceneMotif::Blocks,
    TSceneMotif::Road, TSceneMotif::Map,       TSceneMotif::Space,
};

const char16_t *const KanjiPrefixes[] = {u"蒼穹", u"烈風", u"白銀", u"紅蓮", u"星霜",
                                         u"迷宮", u"鋼鉄", u"翠玉", u"幻影", u"雷鳴"};
const char16_t *const KanjiSuffixes[] = {u"伝説", u"外伝", u"戦記", u"物語", u"列伝"};
const char16_t *const Editions[] = {u"完全版", u"スペシャル", u"決定版", u"ＤＸ"};

// The first description line of each genre.
const char16_t *const GenreLines[13] = {
    u"剣と魔法で道を切り開くアクションＲＰＧ。",
    u"謎の遺跡を探りながら進む冒険活劇。",
    u"ジャンプとダッシュで駆け抜けろ！",
    u"事件の真相を推理するアドベンチャー。",
    u"部隊を率いて大陸の覇権を争え。",
    u"街を育て、艦隊を動かす本格派。",
    u"迫り来る敵編隊を撃ち落とせ！",
    u"個性豊かな選手たちが大集合。",
    u"じっくり遊べる卓上ゲームの決定版。",
    u"ひらめきが勝負の落ち物パズル。",
    u"コーナーを攻めてタイムを縮めろ。",
    u"仲間と共に世界を救う長編ＲＰＧ。",
    u"楽しみながら上達できる実用ソフト。",
};

const char16_t *const FeatureLines[] = {
    u"最大４人まで同時プレイ可能。",     u"前作のセーブデータを引き継げる。", u"全５０ステージの大ボリューム。",
    u"美しいグラフィックと壮大な音楽。", u"ﾊﾟｽﾜｰﾄﾞで続きから遊べる。",        u"初心者にもやさしい練習モード付き。",
};

// Third lines with the inline escapes of the detail sheet; %1 is the series
// in Latin letters, %2 the year.
const char16_t *const EscapeLines[] = {
    u"\\a\\x169 %2 %1 WORKS\\n",     u"\\aPress START button!\\n",
    u"\\i今度の敵は手ごわいぞ！\\n", u"\\a\\iSuper \\x$E9dition\\n 登場",
    u"保存先 A:\\\\%1\\\\SAVE",      u"難易度 \\x065 ランク",
    u"\\a\\x$A9 %2 %1\\n",
};

// An empty entry means no fourth line at all: Description then leaves out the separator as well.
const char16_t *const ClosingLines[] = {u"", u"対応周辺機器：マウス", u"\\iNEW!\\n 新要素満載", u""};

// Media lists over the six clips and three pictures of avi/, with every
// kind of line end.
const char16_t *const MediaLists[] = {
    u"",
    u"",
    u"",
    u"1CM.AVI",
    u"95CM.AVI\r\nOPENING.AVI",
    u"DEMO.AVI\r\nSHOT1.BMP",
    u"2CM.AVI\rPLAY.AVI\rSHOT2.BMP",
    u"OPENING.AVI\nMAP.BMP",
    u"1CM.AVI\r\n2CM.AVI\r\nDEMO.AVI",
    u"1CM.AVI\r\n2CM.AVI\r\n95CM.AVI\r\nOPENING.AVI\r\nDEMO.AVI\r\nPLAY.AVI\r\nSHOT1.BMP",
    u"1CM.AVI\r\n2CM.AVI\r\n95CM.AVI\r\nOPENING.AVI\r\nDEMO.AVI\r\nPLAY.AVI\r\nSHOT1.BMP\r\nSHOT2.BMP",
    u"1CM.AVI\r\n2CM.AVI\r\n95CM.AVI\r\nOPENING.AVI\r\nDEMO.AVI\r\nPLAY.AVI\r\nSHOT1.BMP\r\nSHOT2.BMP\r\nMAP.BMP",
};

// Platforms A and B take cartridges, C and D compact discs, E and F floppy
// disks, G cards; %1 is one of the numbers that follow.
struct TRomInfo {
    // May do without the %1; the replacement then finds nothing and the text stays as it is.
    const char16_t *Text;
    // A repeated number comes up more often: with 1, 1, 2, 3 half of the picks are a single disc.
    std::array<int, 4> Numbers;
};
// In the order of the platform numbers, which start at 1, so platform 3 is entry 2. The fourth
// text has no %1, and its zeros are never shown.
const TRomInfo RomInfos[7] = {
    {u"%1Mビット ROM＋バッテリーバックアップ", {4, 8, 12, 16}},
    {u"%1Mbit ROMカートリッジ", {2, 4, 8, 16}},
    {u"CD-ROM %1枚組", {1, 1, 2, 3}},
    {u"ＣＤ－ＲＯＭ　（ＣＤ－ＤＡ対応）", {}},
    {u"5インチ2D ×%1枚", {2, 3, 4, 6}},
    {u"3.5インチ2HD ×%1枚", {1, 2, 3, 5}},
    {u"ＲＯＭカード %1Ｍビット", {1, 2, 2, 4}},
};

const int Prices[] = {4800, 5800, 6800, 7800, 8800, 9800, 12800, 3980, 14800, 2980};

const QSize TitlePictureSizes[] = {{160, 120}, {128, 96}, {120, 90}, {96, 72}, {144, 108}, {112, 84}};

// The last title of a series, k = 7, also gets a word from Editions.
constexpr int TitlesPerSeries = 8;

// Returns the number at the end of a name in the script that suits the style; the first title of a
// series gets none. k = 1 is number 2.
QString SequelMark(int style, int k)
{
    if (k == 0)
        return {};
    const int number = k + 1;
    switch (style) {
    case 0: return ToFullWidth(QString::number(number));
    case 1:
    case 2: return QStringLiteral(" ") + QString::number(number);
    case 3: return ToFullWidth(QStringLiteral(" ") + QString::number(number));
    case 4: return QString::number(number);
    // In the last style the second title is II and later ones look like years: number 3 gives '93,
    // number 8 gives '98.
    default: return number == 2 ? QStringLiteral(" II") : QStringLiteral(" '%1").arg(90 + number);
    }
}

// Builds the name in one of six styles. The style moves on with k, so the titles of one series
// pass through different scripts. For s = 0 and k = 2 it is style 2, giving "Polnica Blade 3".
QString TitleName(int s, int k)
{
    const TName &series = SeriesNames[s];
    const TName &subject = Subjects[s % 13][k % 2];
    const QString katakana = QString::fromUtf16(series.Katakana);
    const QString subjectKatakana = QString::fromUtf16(subject.Katakana);
    const QString romaji = QString::fromLatin1(series.Romaji);
    const QString subjectRomaji = QString::fromLatin1(subject.Romaji);
    const int style = (s + k) % 6;
    const QString sequel = SequelMark(style, k);
    QString name;
    switch (style) {
    case 0: name = katakana + QStringLiteral("・") + subjectKatakana + sequel; break;
    // The sequel mark already comes in its final width and is therefore added after the
    // conversion, here and in style 3.
    case 1: name = ToHalfWidth(katakana + QStringLiteral("　") + subjectKatakana) + sequel; break;
    case 2:
        // Style 2 needs s + k to leave 2 when divided by 6, so k is odd just when s is: odd series
        // appear in capitals, even ones with capital initials.
        if (k % 2)
            name = romaji + QLatin1Char(' ') + subjectRomaji + sequel;
        else
            name = romaji.left(1) + romaji.mid(1).toLower() + QLatin1Char(' ') + subjectRomaji.left(1)
                   + subjectRomaji.mid(1).toLower() + sequel;
        break;
    case 3: name = ToFullWidth(romaji + QLatin1Char(' ') + subjectRomaji) + sequel; break;
    case 4: name = ToHiragana(katakana) + QStringLiteral("の") + ToHiragana(subjectKatakana) + sequel; break;
    default:
        name = QString::fromUtf16(KanjiPrefixes[(s + k) % 10]) + QStringLiteral("の") + katakana
               + QString::fromUtf16(KanjiSuffixes[k % 5]) + sequel;
    }
    // Comes after the sequel mark, so that the edition is the last word whatever the style.
    if (k == TitlesPerSeries - 1)
        name += QLatin1Char(' ') + QString::fromUtf16(Editions[s % 4]);
    return name;
}

// Counts days from 30 December 1899, the zero day of OLE dates: 1 January 1900 is 2. The date must
// exist, since Qt returns 0 for an invalid one, and 0 stands for an undecided date here.
double DayCount(int year, int month, int day)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

// Joins three or four lines with carriage returns. The genre must be 1 to 13, because it is used
// as an index after subtracting one.
QString Description(int s, int k, int genre, int year)
{
    QString escape = QString::fromUtf16(EscapeLines[(s + 3 * k) % 7]);
    // A plain replacement does nothing where a marker is absent, and several of the lines lack one
    // or both.
    escape.replace(QStringLiteral("%1"), QString::fromLatin1(SeriesNames[s].Romaji));
    escape.replace(QStringLiteral("%2"), QString::number(year));
    QString text = QString::fromUtf16(GenreLines[genre - 1]) + QLatin1Char('\r')
                   + QString::fromUtf16(FeatureLines[(s + k) % 6]) + QLatin1Char('\r') + escape;
    const QString closing = QString::fromUtf16(ClosingLines[(s * 2 + k) % 4]);
    if (!closing.isEmpty())
        text += QLatin1Char('\r') + closing;
    return text;
}

// Fills one title. s must be the position of the series in the table, since names and texts are
// looked up by s and not taken from the series.
TDemoTitle ComposeTitle(const TDemoSeries &series, int s, int k)
{
    TDemoTitle title;
    title.Title = TitleName(s, k);
    // Gives 1 to 7, the range that the RomInfos lookup below depends on: s = 2 and k = 3 give 9 %
    // 7 + 1 = 3.
    title.Platform = (s * 3 + k) % 7 + 1;
    title.Genre = series.Genre;
    // A few titles have no genre, some name theirs in their own words.
    if (s == 39 && k >= 6)
        title.Genre = 0;
    // Takes the second subject, the same one that TitleName uses for an odd k, so the genre's
    // wording fits the name. The genre code stays set beside it.
    if (k == 3)
        title.GenreName = QString::fromUtf16(Subjects[s % 13][1].Katakana) + QStringLiteral("ゲーム");

    // Lies between 1983 and 1998. It is needed even when the date is undecided, for the tax and
    // the description.
    const int year = 1983 + (s * 7 + k * 2) % 16;
    // s * 8 + k numbers the titles from 0 to 319 without repeats, so this picks every nineteenth,
    // beginning with the very first.
    const bool dateUndecided = (s * 8 + k) % 19 == 0;
    // Days stop at 28, so the date exists in every month.
    title.ReleaseDate = dateUndecided ? 0 : DayCount(year, 1 + (s * 5 + k * 7) % 12, 1 + (s * 11 + k * 13) % 28);

    const int price = Prices[(s + k * 3) % 10];
    // A title without a date never has a price; some dated ones lack it too. The amount itself is
    // kept for the earlier price below.
    const bool priceUndecided = dateUndecided || (s * 3 + k) % 23 == 0;
    title.Price = priceUndecided ? 0 : price;
    // The flag can be 1 only from 1989 on, and even then a third of the sums s + k leave it at 0.
    title.PriceTax = year >= 1989 && (s + k) % 3 != 0 ? 1 : 0;
    if ((s + k * 5) % 9 == 0) {  // the price changed; on some titles it is open again
        // The earlier price is 1000 or 2000 higher. For s = 0 and k = 0 the present price is 0, as
        // the date is undecided, and the earlier one is 4800 + 1000 = 5800.
        title.PrevPrice = price + 1000 * (1 + k % 2);
        title.PrevPriceTax = (s + k) % 2;
    } else {
        // Without a change the field holds 0 or -1 in turn, so readers of the catalog meet both
        // values.
        title.PrevPrice = (s + k) % 2 ? 0 : -1;
        title.PrevPriceTax = -1;
    }

    const TRomInfo &rom = RomInfos[title.Platform - 1];
    title.RomInfo = QString::fromUtf16(rom.Text);
    title.RomInfo.replace(QStringLiteral("%1"), QString::number(rom.Numbers[(s + k) % 4]));
    // Passes the genre of the series, not of the title: the title's may have been set to 0 above,
    // which would index before the start of GenreLines.
    title.Description = Description(s, k, series.Genre, year);
    title.MediaFiles = QString::fromUtf16(MediaLists[(s * 5 + k * 3) % 12]);
    if ((s + k) % 11 != 5)
        title.TitlePictureFile = series.TitlePictureFile;
    // Both covers are given or withheld together; a back cover can still be empty because its
    // series has none.
    if ((s + k) % 9 != 4) {
        title.CoverFile = series.CoverFile;
        title.BackCoverFile = series.BackCoverFile;
    }
    // Has to follow the block above, which would otherwise set the front cover again.
    if ((s + k) % 13 == 6)  // only the back of the box survived
        title.CoverFile.clear();
    return title;
}

}  // namespace

// Builds the series on the first call only and returns the same list afterwards, so references
// into it stay valid.
const std::vector<TDemoSeries> &DemoSeries()
{
    static const std::vector<TDemoSeries> series = [] {
        std::vector<TDemoSeries> all;
        for (int s = 0; s < static_cast<int>(SeriesNames.size()); ++s) {
            // Two digits with a leading zero, 01 to 40, shared by all picture file names of the
            // series.
            const QString number = QStringLiteral("%1").arg(s + 1, 2, 10, QLatin1Char('0'));
            TDemoSeries one;
            one.Katakana = QString::fromUtf16(SeriesNames[s].Katakana);
            one.Romaji = QString::fromLatin1(SeriesNames[s].Romaji);
            one.Genre = s % 13 + 1;
            one.Motif = GenreMotifs[s % 13];
            // 37 and 360 have no common factor, so the 40 hues all differ. The remainder keeps
            // them from 0 to 359, as the covers need, which pass the hue to Qt unwrapped.
            one.Hue = s * 37 % 360;
            one.TitlePictureSize = TitlePictureSizes[s % 6];
            // Some series keep their pictures in a folder of their own.
            one.TitlePictureFile =
                (s % 10 == 7 ? QStringLiteral("SERIES\\T") : QStringLiteral("T")) + number + QStringLiteral(".BMP");
            one.CoverFile = QStringLiteral("C") + number + QStringLiteral("F.JPG");
            // Every fifth series, from s = 3 on, has no back cover and keeps an empty name.
            if (s % 5 != 3)
                one.BackCoverFile = QStringLiteral("C") + number + QStringLiteral("B.JPG");
            all.push_back(one);
        }
        return all;
    }();
    return series;
}

// Composes a new list of 320 titles on each call. Position n holds title n / 40 of series n % 40,
// so 41 is the second title of the second series.
std::vector<TDemoTitle> DemoTitles()
{
    std::vector<TDemoTitle> titles;
    const std::vector<TDemoSeries> &series = DemoSeries();
    // Interleaved so that neighbouring titles belong to different series.
    for (int k = 0; k < TitlesPerSeries; ++k)
        for (int s = 0; s < static_cast<int>(series.size()); ++s)
            titles.push_back(ComposeTitle(series[s], s, k));
    return titles;
}
