// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DiscFiles.h"
#include "platform/PictureDecoder.h"
#include "tests/support/CmykJpeg.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <tuple>

namespace {

using TBytes = std::vector<uint8_t>;

// Gives the message of the error, or an empty string when the picture decodes. Callers search the
// result for words, so a picture accepted by mistake fails their check too.
std::string DecodeError(TPictureKind kind, const std::vector<uint8_t> &bytes, const std::string &name)
{
    try {
        DecodePicture(kind, bytes, name);
    } catch (const std::runtime_error &error) {
        return error.what();
    }
    return "";
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, double fraction)
{
    // The fraction has to lie between 0 and 1, as a larger one would pad the data with zeros. The
    // result is rounded down: 1001 bytes at 0.7 leave 700.
    bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * fraction));
    return bytes;
}

// Allows a difference of 8 in each colour channel, since JPEG is lossy, and ignores alpha.
bool NearlyEqual(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8
           && std::abs(qBlue(a) - qBlue(b)) <= 8;
}

}  // namespace

TEST(PictureDecoder, BitmapGivesBackEveryPixel)
{
    // The rows of a bitmap are padded to a multiple of four bytes. With 24-bit pixels a row of 7
    // takes 21 bytes and is stored as 24, so a reader that ignored the padding would shift the
    // rows that follow.
    const QImage original = MakeTestImage(7, 5);
    const QImage decoded = DecodePicture(TPictureKind::Bitmap, EncodeBmp(original), "a.bmp");
    // An ASSERT, because the loop below may only ask for pixels that lie inside the decoded
    // picture.
    ASSERT_EQ(decoded.size(), original.size());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(decoded.pixel(x, y), original.pixel(x, y)) << x << "," << y;
}

TEST(PictureDecoder, JpegGivesBackThePictureAtFullSize)
{
    const QImage original = MakeTestImage(300, 200);
    const QImage decoded = DecodePicture(TPictureKind::Jpeg, EncodeJpeg(original), "front.jpg");
    ASSERT_EQ(decoded.size(), QSize(300, 200));
    for (const QPoint p : {QPoint(10, 10), QPoint(140, 190), QPoint(160, 5), QPoint(290, 190)})
        EXPECT_TRUE(NearlyEqual(decoded.pixel(p), original.pixel(p))) << p.x() << "," << p.y();
}

TEST(PictureDecoder, PicturesCutShortKeepTheirSizeAndThePartThatArrived)
{
    // Data ending early is a warning of the JPEG library and no error for
    // Qt's bitmap reader: the picture keeps its size and what arrived; the
    // rest of a bitmap is black, never leftover memory.
    QImage noisy = MakeTestImage(128, 128);
    // Noise hardly compresses, so the cut falls well inside the picture data. The top 32 rows keep
    // the test image, whose colour at (2, 2) is checked after decoding.
    for (int y = 32; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
    std::vector<uint8_t> jpeg = EncodeJpeg(noisy);
    // Drops the last third of the file. The JPEG's data runs from the top, so the upper rows are
    // still there.
    jpeg.resize(jpeg.size() * 2 / 3);
    std::vector<uint8_t> bmp = EncodeBmp(noisy);
    bmp.resize(bmp.size() / 2);  // rows are stored bottom up: the top half is gone

    // No check is named here, so the default one applies, which accepts partial data; the strict
    // one would refuse it.
    const QImage fromJpeg = DecodePicture(TPictureKind::Jpeg, jpeg, "cut.jpg");
    EXPECT_EQ(fromJpeg.size(), QSize(128, 128));
    EXPECT_TRUE(NearlyEqual(fromJpeg.pixel(2, 2), qRgb(200, 30, 40)));

    const QImage fromBmp = DecodePicture(TPictureKind::Bitmap, bmp, "cut.bmp");
    ASSERT_EQ(fromBmp.size(), QSize(128, 128));
    // Row 127 is stored first, which makes row 100 the 28th of 128. Half the file holds nearly 64
    // rows, so this one arrived whole.
    EXPECT_EQ(fromBmp.pixel(100, 100), noisy.pixel(100, 100));
    // Row 0 is stored last and is surely missing, so each of its pixels has to be black.
    for (int x = 0; x < 128; ++x)
        EXPECT_EQ(fromBmp.pixel(x, 0), qRgb(0, 0, 0)) << x;
}

struct TBadPicture {
    const char *label;
    TPictureKind kind;
    std::vector<uint8_t> bytes;
    const char *reason;  // a part of the message after the file name
};

TEST(PictureDecoder, BadPicturesRaiseAnErrorNamingTheFileAndTheReason)
{
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    std::vector<uint8_t> bmpCutInHeader = EncodeBmp(MakeTestImage(64, 64));
    // A bitmap has 14 bytes of file header and 40 of picture header. 30 bytes end inside the
    // second, after width and height, so the size can be read but the picture cannot.
    bmpCutInHeader.resize(30);
    std::vector<uint8_t> jpegWithoutFrame = EncodeJpeg(MakeTestImage(8, 8));
    // Ends before the frame header, the part of a JPEG that gives its size.
    jpegWithoutFrame.resize(30);

    // The sizes go past the limit of 16,777,216 pixels in several ways. A negative height marks a
    // bitmap stored top down and has to be reported as 4000. 65000 × 65000 is 4,225,000,000,
    // beyond a signed 32-bit number, and 100000 × 100000 is beyond an unsigned one, so the product
    // needs a wider type.
    const TBadPicture cases[] = {
        {"empty bitmap", TPictureKind::Bitmap, {}, "cannot be decoded: "},
        {"text as bitmap", TPictureKind::Bitmap, text, "cannot be decoded: "},
        {"bitmap cut in its header", TPictureKind::Bitmap, bmpCutInHeader, "cannot be decoded: "},
        {"jpeg as bitmap", TPictureKind::Bitmap, EncodeJpeg(MakeTestImage(8, 8)), "cannot be decoded: "},
        {"empty jpeg", TPictureKind::Jpeg, {}, "cannot be decoded: "},
        {"text as jpeg", TPictureKind::Jpeg, text, "cannot be decoded: "},
        {"jpeg cut in its header", TPictureKind::Jpeg, jpegWithoutFrame, "cannot be decoded: "},
        {"bitmap as jpeg", TPictureKind::Jpeg, EncodeBmp(MakeTestImage(8, 8)), "cannot be decoded: "},
        {"bitmap of 20 megapixels", TPictureKind::Bitmap, BitmapClaiming(5000, 4000), "too large: 5000 x 4000"},
        {"top-down bitmap of 20 megapixels", TPictureKind::Bitmap, BitmapClaiming(5000, -4000),
         "too large: 5000 x 4000"},
        {"bitmap of 10^10 pixels", TPictureKind::Bitmap, BitmapClaiming(100000, 100000), "too large: 100000 x 100000"},
        {"jpeg of 20 megapixels", TPictureKind::Jpeg, JpegClaiming(5000, 4000), "too large: 5000 x 4000"},
        {"jpeg of 4 * 10^9 pixels", TPictureKind::Jpeg, JpegClaiming(65000, 65000), "too large: 65000 x 65000"},
    };
    for (const TBadPicture &c : cases) {
        SCOPED_TRACE(c.label);
        // JPEG data is passed under a .BMP name as well: the kind decides how the bytes are read,
        // not the ending.
        const std::string message = DecodeError(c.kind, c.bytes, "PIC001.BMP");
        // rfind with position 0 tries only the very start, so this checks for a prefix.
        EXPECT_EQ(message.rfind("Picture PIC001.BMP ", 0), 0u) << message;
        const size_t reason = message.find(c.reason);
        ASSERT_NE(reason, std::string::npos) << message;
        // Text has to follow the part found, so a message that stops after "cannot be decoded: "
        // fails.
        EXPECT_GT(message.size(), reason + std::string(c.reason).size()) << "no reason given: " << message;
    }
}

TEST(PictureDecoder, TheStrictCheckRefusesPicturesThatArriveOnlyInPart)
{
    QImage noisy(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
    const std::vector<uint8_t> jpeg = EncodeJpeg(noisy);
    const std::vector<uint8_t> bmp = EncodeBmp(noisy);
    // An 8-bit run-length bitmap of two rows: a run, end of line, a run, end of bitmap.
    std::vector<uint8_t> rle = EncodeBmp(noisy.convertToFormat(QImage::Format_Indexed8));
    // Bytes 10 to 13 hold the offset of the pixel data, lowest byte first. Two of them suffice: 14
    // + 40 bytes of headers and at most 256 colours of 4 bytes end at 1078.
    const uint32_t dataAt = rle[10] | rle[11] << 8;
    // Keeps the headers and the colour table and drops the uncompressed pixels, which the
    // run-length codes replace.
    rle.resize(dataAt);
    rle.insert(rle.end(), {64, 1, 0, 0, 64, 2, 0, 1});
    // The header has to agree with the new data. With the old height of 64, the two runs would
    // leave 62 rows missing and even the whole bitmap would count as cut short.
    rle[22] = 2;  // height
    rle[23] = 0;
    rle[30] = 1;  // RLE8

    // The last case loses only the two bytes that mark the end of the bitmap. Both rows are still
    // complete, yet the strict check has to refuse it.
    const std::tuple<const char *, TPictureKind, std::vector<uint8_t>, bool> cases[] = {
        {"whole jpeg", TPictureKind::Jpeg, jpeg, true},
        {"jpeg cut short", TPictureKind::Jpeg, Truncated(jpeg, 0.7), false},
        {"whole bitmap", TPictureKind::Bitmap, bmp, true},
        {"bitmap cut short", TPictureKind::Bitmap, Truncated(bmp, 0.7), false},
        {"whole run-length bitmap", TPictureKind::Bitmap, rle, true},
        {"run-length bitmap without its end", TPictureKind::Bitmap, TBytes(rle.begin(), rle.end() - 2), false},
    };
    for (const auto &[label, kind, bytes, whole] : cases) {
        SCOPED_TRACE(label);
        // Whole pictures must pass both checks, so the strict one may not turn away good data.
        // Pictures cut short are tried only with the strict one.
        if (whole) {
            EXPECT_NO_THROW(DecodePicture(kind, bytes, "cut.pic"));
            EXPECT_NO_THROW(DecodePicture(kind, bytes, "cut.pic", TDecodeCheck::Strict));
        } else {
            EXPECT_THROW(DecodePicture(kind, bytes, "cut.pic", TDecodeCheck::Strict), TPictureError);
        }
    }
}

TEST(PictureDecoder, EmptyFilesSaySo)
{
    for (const TPictureKind kind : {TPictureKind::Bitmap, TPictureKind::Jpeg})
        EXPECT_NE(DecodeError(kind, {}, "EMPTY.JPG").find("the file is empty"), std::string::npos);
}

TEST(PictureDecoder, AProgressiveJpegOfThousandsOfScansIsRefused)
{
    // 4096 × 4096 is exactly the pixel limit, so the size alone does not get this picture refused;
    // the number of scans has to.
    const std::vector<uint8_t> bomb = ScanBomb(4096, 40000);
    const auto start = std::chrono::steady_clock::now();
    try {
        DecodePicture(TPictureKind::Jpeg, bomb, "BOMB.JPG");
        ADD_FAILURE() << "decoded";
    } catch (const TPictureError &error) {
        // The problem has to be Undecodable and not a matter of size, and the reason has to
        // mention the scans.
        EXPECT_EQ(error.Problem, TPictureError::Undecodable);
        EXPECT_NE(error.Reason.find("scans"), std::string::npos) << error.what();
    }
    // Unlimited, the decoder would pass over its 16 megapixels 40,000 times;
    // within libjpeg-turbo's own limit of 500 scans, still for 15 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // A small picture may have many scans.
    EXPECT_NO_THROW(DecodePicture(TPictureKind::Jpeg, ScanBomb(64, 1), "FEW.JPG"));
    // 400 passes over 64 × 64 pixels come to about 1.6 million pixels, less than a single pass
    // over the picture above.
    EXPECT_NO_THROW(DecodePicture(TPictureKind::Jpeg, ScanBomb(64, 400), "MANY.JPG"));
}

TEST(PictureDecoder, CmykJpegsShowTheirInkColours)
{
    // Each channel is (255 - ink) × (255 - black) / 255. For the last case red is 255 × 191 / 255
    // = 191, green 127 × 191 / 255 = 95, and blue 0 because yellow is full.
    struct TCase {
        TInk Ink;
        QRgb Expected;
    } const cases[] = {
        {{0, 0, 0, 0}, qRgb(255, 255, 255)},    // paper
        {{255, 0, 0, 0}, qRgb(0, 255, 255)},    // cyan
        {{0, 255, 255, 0}, qRgb(255, 0, 0)},    // magenta and yellow: red
        {{0, 0, 0, 255}, qRgb(0, 0, 0)},        // black
        {{0, 128, 255, 64}, qRgb(191, 95, 0)},  // an orange, darkened
    };
    // CMYK JPEGs with Adobe's marker store the ink values inverted. Both forms have to give the
    // same colours, so the decoder must tell them apart.
    for (const bool adobe : {false, true})
        for (const TCase &c : cases) {
            SCOPED_TRACE(::testing::Message() << (adobe ? "inverted " : "plain ") << int(c.Ink.C) << ' ' << int(c.Ink.M)
                                              << ' ' << int(c.Ink.Y) << ' ' << int(c.Ink.K));
            const QImage picture = DecodePicture(TPictureKind::Jpeg, EncodeCmykJpeg(16, 8, c.Ink, adobe), "COVER.JPG");
            ASSERT_EQ(picture.size(), QSize(16, 8));
            EXPECT_TRUE(NearlyEqual(picture.pixel(8, 4), c.Expected))
                << std::hex << picture.pixel(8, 4) << " instead of " << c.Expected;
        }
}

TEST(PictureDecoder, FrameSizesAreReadFromTheHeadersAtAFilesStart)
{
    // 72 bytes are just enough: the AVI header's fields start at byte 32, with the width at 64 and
    // the height at 68, four bytes each.
    std::vector<uint8_t> avi(72);
    const char *riff = "RIFF\0\0\0\0AVI LIST\0\0\0\0hdrlavih";
    // The length is given because the text holds zero bytes, at which a string function would
    // stop. Seven groups of four make 28.
    std::copy(riff, riff + 28, avi.begin());
    avi[64] = 0x40;  // 64 wide
    // Byte 69 is the second lowest of the height, so 0x40 there means 0x4000, which is 16,384.
    avi[69] = 0x40;  // 16,384 high
    // Sizes beyond the pixel limit are returned and not refused, and a negative height comes back
    // positive. Data of an unknown kind, or none at all, gives no size instead of an error.
    const std::tuple<const char *, std::vector<uint8_t>, std::optional<std::pair<int64_t, int64_t>>> cases[] = {
        {"bitmap", BitmapClaiming(16000, -16000), std::pair<int64_t, int64_t>{16000, 16000}},
        {"jpeg", JpegClaiming(300, 200), std::pair<int64_t, int64_t>{300, 200}},
        {"avi", avi, std::pair<int64_t, int64_t>{64, 16384}},
        {"text", {'t', 'e', 'x', 't'}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const auto &[label, bytes, size] : cases)
        EXPECT_EQ(ClaimedFrameSize(bytes), size) << label;
}

TEST(PictureDecoder, PicturesJustUnderTheLimitAreDecoded)
{
    // 4096 x 4096 is exactly the limit.
    const QImage decoded = DecodePicture(TPictureKind::Jpeg, EncodeJpeg(MakeTestImage(4096, 4096), 50), "max.jpg");
    // A picture of exactly 16,777,216 pixels still passes, so the limit itself is allowed.
    EXPECT_EQ(decoded.size(), QSize(4096, 4096));
}

// The way the program loads a picture of the disc: look the name up, read,
// unscramble, decode; nothing when the file is missing.
std::optional<QImage> LoadScrambled(const std::filesystem::path &disc, const std::string &name, TPictureKind kind)
{
    // A missing file gives no picture, whereas a file that is there but cannot be decoded throws;
    // callers can tell the two apart.
    const auto file = ResolveDiscFile(disc, TDiscFolder::Bitmaps, name);
    if (!file)
        return std::nullopt;
    std::vector<uint8_t> bytes = ReadWholeFile(*file);
    // Works on the copy in memory, so the file keeps its scrambled bytes.
    ScrambleBytes(bytes);
    return DecodePicture(kind, bytes, name);
}

TEST(PictureDecoder, ScrambledPicturesOfADiscLoadAndMissingOnesAreNone)
{
    TTempFolder disc;
    const QImage original = MakeTestImage(12, 9);
    std::vector<uint8_t> bitmap = EncodeBmp(original);
    // The same function scrambles here and unscrambles in LoadScrambled, so applying it twice has
    // to give back the original bytes.
    ScrambleBytes(bitmap);
    disc.Write("bmp/T001.BMP", bitmap);
    std::vector<uint8_t> cover = EncodeJpeg(MakeTestImage(30, 20));
    ScrambleBytes(cover);
    disc.Write("bmp/C001.JPG", cover);
    disc.Write("bmp/PLAIN.BMP", EncodeBmp(original));  // left unscrambled by mistake

    // The file was written as T001.BMP: the lookup has to ignore case, even on a file system that
    // does not.
    const auto title = LoadScrambled(disc.Path(), "t001.bmp", TPictureKind::Bitmap);
    ASSERT_TRUE(title.has_value());
    // The decoded picture may have another pixel format, and QImage's comparison can take that
    // into account, so it is converted first.
    EXPECT_EQ(title->convertToFormat(QImage::Format_RGB32), original);
    EXPECT_EQ(LoadScrambled(disc.Path(), "t001.bmp", TPictureKind::Bitmap), title);  // the file is not changed

    const auto front = LoadScrambled(disc.Path(), "C001.JPG", TPictureKind::Jpeg);
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->size(), QSize(30, 20));

    EXPECT_FALSE(LoadScrambled(disc.Path(), "T002.BMP", TPictureKind::Bitmap).has_value());
    // An empty name counts as no picture and must not resolve to the bmp folder itself.
    EXPECT_FALSE(LoadScrambled(disc.Path(), "", TPictureKind::Bitmap).has_value());
    // Loading scrambles the plain bytes, so the decoder meets nonsense and throws.
    EXPECT_THROW(LoadScrambled(disc.Path(), "PLAIN.BMP", TPictureKind::Bitmap), std::runtime_error);
}
