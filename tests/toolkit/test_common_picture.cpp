// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetTestSupport.h"

#include "platform/Disc.h"
#include "platform/OpenDisc.h"
#include "tests/support/PictureBytes.h"
#include "toolkit/CommonUnit.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// Checks how LoadDiscPicture tells its outcomes apart: true with a decoded picture, false with the
// picture untouched when no file is found, and a runtime_error when something is there but cannot
// be used. Each test encodes or fakes file bytes, stores them scrambled under bmp through
// WritePicture, and loads them through a newly opened disc. ErrorOf turns the error outcome into a
// message that can be matched.
std::vector<uint8_t> Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // be used in a function that returns one.
    EXPECT_TRUE(image.save(&buffer, format));
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> ReadBytes(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty vector rather than an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A disc root in a temporary folder whose name holds a blank and Japanese
// characters; the working directory stays elsewhere.
class LoadDiscPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // A loader that looked names up from the working directory would miss the pictures, so the
        // tests would notice it.
        ASSERT_NE(fs::current_path(), Root());
        // Creates the disc root as well, since that is only a name until now.
        fs::create_directories(Root() / "bmp");
    }

    fs::path Root() const { return fs::path(folder.path().toStdString()) / "ディスク 1"; }

    // Writes bytes scrambled as the disc stores them.
    void WritePicture(const fs::path &name, std::vector<uint8_t> bytes) const
    {
        ScrambleBytes(bytes);
        std::ofstream(Root() / "bmp" / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The message of the error LoadDiscPicture raises.
    std::string ErrorOf(TPictureKind kind, const std::string &name) const
    {
        QImage picture;
        try {
            LoadDiscPicture(*OpenDisc(Root()), picture, kind, name);
        } catch (const std::runtime_error &error) {
            // Other exception types are not caught and fail the test by themselves. A load that
            // returns false counts as no error, just like one that succeeds.
            return error.what();
        }
        ADD_FAILURE() << name << " loaded without an error";
        return {};
    }

    static QImage Sample()
    {
        // The upper 12 rows are red and the lower 12 blue, so a picture decoded upside down does
        // not compare equal.
        QImage image(40, 24, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        QPainter painter(&image);
        painter.fillRect(0, 12, 40, 12, QColor(20, 60, 220));
        return image;
    }

    QTemporaryDir folder;
};

TEST_F(LoadDiscPictureTest, NoFileNoFolderNoEscape)
{
    fs::create_directory(Root() / "bmp/SUB");
    // Relative to bmp this lands in the disc root, as a valid picture. The names below that climb
    // out of bmp therefore point at a real file, and false cannot be put down to its absence.
    WritePicture("../OUTSIDE.BMP", Encoded(Sample(), "BMP"));
    const QImage sentinel(3, 3, QImage::Format_RGB32);
    for (const std::string name : {"MISSING.BMP", "", "../OUTSIDE.BMP", "..\\OUTSIDE.BMP"}) {
        // Starting from a 3 by 3 image shows whether a failed load cleared or replaced the
        // caller's picture.
        QImage picture = sentinel;
        EXPECT_FALSE(LoadDiscPicture(*OpenDisc(Root()), picture, TPictureKind::Bitmap, name)) << '"' << name << '"';
        EXPECT_EQ(picture, sentinel) << "left untouched: " << name;
    }
    // A folder is there, but is no picture: said so, not taken for missing.
    EXPECT_THAT(ErrorOf(TPictureKind::Bitmap, "SUB"), ::testing::HasSubstr("フォルダなので"));
}

TEST_F(LoadDiscPictureTest, BitmapComesBackAsScrambledAndTheFileStays)
{
    WritePicture("T001.BMP", Encoded(Sample(), "BMP"));
    const std::vector<uint8_t> before = ReadBytes(Root() / "bmp/T001.BMP");
    // The second load would give a wrong picture if the first had unscrambled the file in place;
    // the byte comparison afterwards checks the same on disk.
    for (int load = 0; load < 2; ++load) {
        QImage picture;
        ASSERT_TRUE(LoadDiscPicture(*OpenDisc(Root()), picture, TPictureKind::Bitmap, "T001.BMP"));
        EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), Sample()) << "load " << load;
    }
    EXPECT_EQ(ReadBytes(Root() / "bmp/T001.BMP"), before);
}

TEST_F(LoadDiscPictureTest, JpegDecodedByTurboJpeg)
{
    WritePicture("F001.JPG", Encoded(Sample(), "JPG"));
    QImage picture;
    ASSERT_TRUE(LoadDiscPicture(*OpenDisc(Root()), picture, TPictureKind::Jpeg, "F001.JPG"));
    // Fatal, because the pixel positions below are valid only if the size matches.
    ASSERT_EQ(picture.size(), Sample().size());
    // One point in each colour band, 8 rows from the border at row 12, where lossy compression
    // mixes the colours. The tolerance of 12 per channel absorbs the remaining loss.
    for (const QPoint at : {QPoint(20, 4), QPoint(20, 20)}) {
        const QColor got = picture.pixelColor(at);
        const QColor want = Sample().pixelColor(at);
        EXPECT_NEAR(got.red(), want.red(), 12);
        EXPECT_NEAR(got.green(), want.green(), 12);
        EXPECT_NEAR(got.blue(), want.blue(), 12);
    }
}

TEST_F(LoadDiscPictureTest, UndecodableFilesRaiseAnErrorNamingTheFile)
{
    WritePicture("EMPTY.BMP", {});
    WritePicture("JUNK.BMP", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    // Begins with the JPEG start bytes, so a check of the signature alone would let it through.
    WritePicture("JUNK.JPG", {0xFF, 0xD8, 0xFF, 0x00, 0x12});
    EXPECT_THAT(ErrorOf(TPictureKind::Bitmap, "EMPTY.BMP"), ::testing::HasSubstr("EMPTY.BMP"));
    EXPECT_THAT(ErrorOf(TPictureKind::Bitmap, "JUNK.BMP"), ::testing::HasSubstr("JUNK.BMP"));
    EXPECT_THAT(ErrorOf(TPictureKind::Jpeg, "JUNK.JPG"), ::testing::HasSubstr("JUNK.JPG"));
    // A bitmap where a JPEG is expected does not decode either.
    WritePicture("WRONG.JPG", Encoded(Sample(), "BMP"));
    EXPECT_THAT(ErrorOf(TPictureKind::Jpeg, "WRONG.JPG"), ::testing::HasSubstr("WRONG.JPG"));
}

TEST_F(LoadDiscPictureTest, FilesLargerThanAnyPictureAreRefusedUnread)
{
    // 40 GiB that take no disc space; read whole, they would exhaust memory.
    WritePicture("SPARSE.JPG", {});
    // The cast comes before the shift because 40 << 30 does not fit a 32-bit int. The file has to
    // exist already, hence the empty picture written first.
    fs::resize_file(Root() / "bmp/SPARSE.JPG", uintmax_t(40) << 30);
    EXPECT_THAT(ErrorOf(TPictureKind::Jpeg, "SPARSE.JPG"), ::testing::HasSubstr("SPARSE.JPG"));
}

TEST_F(LoadDiscPictureTest, PicturesClaimingMoreThan16MegapixelsAreRefused)
{
    WritePicture("HUGE.BMP", BitmapClaiming(5000, 5000));
    // 4097 x 4096 is 16,781,312 pixels, just 4,096 more than 4096 x 4096, so this case sits close
    // to the limit; 5000 x 5000 is 25,000,000, well above it.
    WritePicture("HUGE.JPG", JpegClaiming(4097, 4096));
    for (const auto &[kind, name] :
         {std::pair{TPictureKind::Bitmap, "HUGE.BMP"}, std::pair{TPictureKind::Jpeg, "HUGE.JPG"}}) {
        const std::string message = ErrorOf(kind, name);
        EXPECT_THAT(message, ::testing::HasSubstr(name));
        // Matching the reason as well as the name keeps an ordinary decoding failure from passing
        // as a refusal by size.
        EXPECT_THAT(message, ::testing::HasSubstr("too large"));
    }
}

}  // namespace
