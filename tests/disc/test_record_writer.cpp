// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/disc/RecordWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

// Checks WriteRecord by round trip and by layout: a title becomes record bytes, which are then
// read back through ReadRecord or inspected at their offsets. The shared title holds values at the
// edges, such as the smallest and greatest 32-bit prices and texts of 255, 64 and 65 bytes. Each
// test builds its own title, so no test depends on another having run.
TSoft FullTitle()
{
    TSoft soft;
    soft.Title = "\x83\x65\x83\x6a\x83\x58";  // テニス
    soft.Platform = 7;
    soft.ReleaseDate = 35796.5;
    soft.Price = std::numeric_limits<int32_t>::max();
    soft.PriceTax = 1;
    soft.Genre = 8;
    soft.GenreName = "Sports";
    soft.PrevPrice = std::numeric_limits<int32_t>::min();
    soft.PrevPriceTax = -1;
    soft.RomInfo = std::string(255, 'R');
    soft.Description = "line\rnext\\a\\x169 ";
    soft.MediaFiles = "1CM.AVI\r\nDEMO.AVI\r\nSHOT.BMP";
    soft.TitlePictureFile = std::string(64, 'T');
    soft.CoverFile = "C.JPG";
    soft.BackCoverFile = std::string(65, 'B');
    return soft;
}

TSoft ReadBack(const TRecordBytes &record)
{
    // Built from the iterator pair, the string keeps zero bytes inside the record instead of
    // ending at the first one.
    std::istringstream stream(std::string(record.begin(), record.end()));
    TSoft soft;
    soft.ReadRecord(stream);
    return soft;
}

}  // namespace

TEST(RecordWriter, TheReaderGetsBackEveryField)
{
    const TSoft written = FullTitle();
    const TSoft read = ReadBack(WriteRecord(written));
    for (const TRecordTextField &field : RecordTextFields)
        EXPECT_EQ(read.*field.Member, written.*field.Member) << field.Name;
    for (const TRecordNumberField &field : RecordNumberFields)
        EXPECT_EQ(read.*field.Member, written.*field.Member) << field.Name;
    EXPECT_EQ(read.ReleaseDate, written.ReleaseDate);
    // FullTitle does not set these flags, so they are checked for truth and not against the
    // written title.
    EXPECT_TRUE(read.HasCM && read.HasDemo && read.HasGraph);
}

TEST(RecordWriter, DatesKeepEveryBit)
{
    for (const double date :
         {0.0, -0.0, -1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()}) {
        TSoft soft;
        soft.Genre = 0;
        soft.ReleaseDate = date;
        // The sign needs its own check because -0.0 == 0.0 holds, so the comparison below would
        // accept a lost sign.
        EXPECT_EQ(std::signbit(ReadBack(WriteRecord(soft)).ReleaseDate), std::signbit(date));
        EXPECT_EQ(ReadBack(WriteRecord(soft)).ReleaseDate, date);
    }
    TSoft soft;
    soft.Genre = 0;
    soft.ReleaseDate = std::numeric_limits<double>::quiet_NaN();
    // NaN is unequal even to itself, so it cannot join the loop above.
    EXPECT_TRUE(std::isnan(ReadBack(WriteRecord(soft)).ReleaseDate));
}

TEST(RecordWriter, FieldsLieAtTheirOffsetsAndUnusedBytesAreZero)
{
    const TSoft soft = FullTitle();
    const TRecordBytes record = WriteRecord(soft);
    EXPECT_EQ(record.size(), 1508u);
    // Platform 7 at 256, little-endian; the date's low byte first at 260.
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 256, record.begin() + 260), (std::vector<uint8_t>{7, 0, 0, 0}));
    // 35796.5 lies between 2^15 and 2^16, so its biased exponent is 1023 + 15 = 0x40E. The top
    // byte holds the sign and the upper seven exponent bits: 0x40, last of the eight bytes from
    // 260.
    EXPECT_EQ(record[267], 0x40);  // the sign and exponent byte of 35796.5
    std::vector<bool> used(record.size(), false);
    for (const TRecordTextField &field : RecordTextFields) {
        const std::string &text = soft.*field.Member;
        EXPECT_EQ(record[field.Offset], text.size()) << field.Name;
        // The bound is inclusive to count the length byte too: 255 characters use 256 bytes.
        for (size_t i = 0; i <= text.size(); ++i)
            used[field.Offset + i] = true;
    }
    for (size_t at : {256u, 260u, 264u, 268u, 272u, 276u, 536u, 540u})
        for (size_t i = 0; i < 4; ++i)
            used[at + i] = true;
    std::vector<size_t> strayBytes;
    for (size_t i = 0; i < record.size(); ++i)
        if (!used[i] && record[i] != 0)
            strayBytes.push_back(i);
    // front() is evaluated only when the expectation fails, and then the vector has an element.
    EXPECT_TRUE(strayBytes.empty()) << "first stray byte at " << strayBytes.front();
}

TEST(RecordWriter, ATextLongerThanItsFieldIsRefusedNamingTheField)
{
    TSoft soft;
    soft.CoverFile = std::string(65, 'C');
    try {
        WriteRecord(soft);
        // Without this, a WriteRecord that throws nothing would let the test pass.
        FAIL() << "no error";
    } catch (const std::length_error &error) {
        EXPECT_NE(std::string(error.what()).find("CoverFile"), std::string::npos) << error.what();
    }
}
