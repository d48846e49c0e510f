// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop entry's file types: a file manager offers 「Sorvanto大百科で開く」
// for a disc folder and every kind of disc image the system's file type
// database (shared-mime-info) has a type for: an ISO 9660 image, a cue
// sheet, a raw disk image (.img), a CHD and a cdrdao .toc.

#include "tests/support/TempFolder.h"

#include <QFile>
#include <QMimeDatabase>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

// The entry's keys of its [Desktop Entry] group.
std::map<QString, QString> DesktopEntry()
{
    QFile file(QStringLiteral(SORVANTO_DESKTOP_ENTRY));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<QString, QString> keys;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            keys[line.left(equals)] = line.mid(equals + 1);
    }
    return keys;
}

QStringList ListedTypes()
{
    QStringList types = DesktopEntry()[QStringLiteral("MimeType")].split(QLatin1Char(';'));
    EXPECT_EQ(types.takeLast(), QString());  // the list ends with ';'
    return types;
}

// The first sectors of an ISO 9660 image: the primary volume descriptor at
// sector 16 ("CD001"), as any .iso holds it.
std::vector<uint8_t> Iso9660Start()
{
    std::vector<uint8_t> bytes(18 * 2048);
    const uint8_t descriptor[] = {1, 'C', 'D', '0', '0', '1', 1};
    std::copy(std::begin(descriptor), std::end(descriptor), bytes.begin() + 16 * 2048);
    return bytes;
}

// A raw 2352-byte sector as a .bin of a cue sheet begins: the sync pattern,
// the header, MODE1.
std::vector<uint8_t> RawSector()
{
    std::vector<uint8_t> bytes(2352);
    std::fill(bytes.begin() + 1, bytes.begin() + 11, 0xFF);
    bytes[15] = 1;
    return bytes;
}

}  // namespace

TEST(DesktopEntry, ListsTheTypesOfDiscFoldersAndImagesAsTheSystemNamesThem)
{
    const QStringList listed = ListedTypes();
    EXPECT_EQ(listed,
              QStringList({QStringLiteral("inode/directory"), QStringLiteral("application/x-cd-image"),
                           QStringLiteral("application/x-cue"), QStringLiteral("application/x-raw-disk-image"),
                           QStringLiteral("application/x-mame-chd"), QStringLiteral("application/x-cdrdao-toc")}));
    const QMimeDatabase types;
    for (const QString &type : listed) {
        const QMimeType known = types.mimeTypeForName(type);
        EXPECT_TRUE(known.isValid()) << type.toStdString();
        EXPECT_EQ(known.name(), type) << "an alias of " << known.name().toStdString();
    }

    const TTempFolder folder;
    const struct {
        std::filesystem::path Path;
        bool Offered;
    } files[] = {
        {folder.Write("disc/DBFile", std::string(1508, '\0')).parent_path(), true},
        {folder.Write("game.iso", Iso9660Start()), true},
        {folder.Write("GAME.ISO", Iso9660Start()), true},
        {folder.Write("empty.iso", std::string()), true},
        {folder.Write("game.cue", "FILE \"game.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"), true},
        {folder.Write("GAME.CUE", "FILE \"game.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"), true},
        {folder.Write("game.img", Iso9660Start()), true},
        {folder.Write("game.chd", std::string("MComprHD") + std::string(120, '\0')), true},
        {folder.Write("game.toc", "CD_ROM\n\nTRACK MODE1_RAW\nDATAFILE \"game.bin\"\n"), true},
        {folder.Write("readme.txt", "not a disc\n"), false},
    };
    for (const auto &file : files) {
        const QString type = types.mimeTypeForFile(QString::fromStdString(file.Path.string())).name();
        EXPECT_EQ(listed.contains(type), file.Offered) << file.Path << " is " << type.toStdString();
    }

    // The database has no type of its own for a raw .bin, only the generic
    // one of every file it does not know: the entry leaves that out, or it
    // would be offered for any such file. A .bin opens through its cue sheet.
    const QString bin =
        types.mimeTypeForFile(QString::fromStdString(folder.Write("game.bin", RawSector()).string())).name();
    EXPECT_EQ(bin, QStringLiteral("application/octet-stream"));
    EXPECT_FALSE(listed.contains(bin));
}

TEST(DesktopEntry, OpensWhatTheFileManagerHandsItUnderTheProgramsName)
{
    std::map<QString, QString> entry = DesktopEntry();
    // One folder or image, as the program takes it.
    EXPECT_EQ(entry[QStringLiteral("Exec")], QStringLiteral("sorvanto %f"));
    // A Japanese desktop makes 「Sorvanto大百科で開く」 of the name.
    EXPECT_EQ(entry[QStringLiteral("Name[ja]")], QStringLiteral("Sorvanto大百科"));
}
