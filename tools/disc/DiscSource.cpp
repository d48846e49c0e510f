// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/disc/DiscSource.h"

#include "catalog/Cp932.h"
#include "platform/DiscFiles.h"
#include "tools/disc/RecordWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>

using nlohmann::json;

namespace {

// Keys `dump` derives from the record; a source may carry them unchanged.
const char *const DerivedKeys[] = {
    "SoftNo", "HasCM", "HasDemo", "HasGraph", "ReleaseDateText", "ReleaseDateTextFull", "PriceText", "PriceTextFull"};

// Judges by the lead byte alone: 0xE3 gives 3. A stray continuation byte (0x80 to 0xBF) gives 1,
// so a caller stepping by the result always moves forward.
size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

std::string CodePointName(const std::string &character)
{
    uint32_t code = static_cast<unsigned char>(character[0]);
    if (character.size() > 1) {
        // Strips the length marker from the lead byte. For the bytes E3 81 82 the mask is 0x7F >>
        // 3 = 0x0F, leaving 3; the loop then appends six bits per byte, giving 0xC1 and finally
        // 0x3042, printed as U+3042.
        code &= 0x7Fu >> character.size();
        for (size_t i = 1; i < character.size(); ++i)
            code = code << 6 | (static_cast<unsigned char>(character[i]) & 0x3F);
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", code);
    return name;
}

// Turns one JSON title into a TSoft, throwing at the first problem. It keeps only a reference to
// the title, so the parsed document must outlive the reader.
class TSourceReader {
public:
    TSourceReader(size_t position, const json &title) : position_(position), title_(title) {}

    TSoft Read() const
    {
        if (!title_.is_object())
            Fail("", "is not an object of record fields");
        // Unknown keys are refused before any value is read, so a misspelt field name is reported
        // as such and not as a missing field. Derived keys pass, but their values are never looked
        // at: editing PriceText in a source changes nothing.
        for (const auto &item : title_.items()) {
            const std::string &key = item.key();
            const bool known = key == "ReleaseDate"
                               || std::any_of(RecordTextFields.begin(), RecordTextFields.end(),
                                              [&](const TRecordTextField &f) { return key == f.Name; })
                               || std::any_of(RecordNumberFields.begin(), RecordNumberFields.end(),
                                              [&](const TRecordNumberField &f) { return key == f.Name; })
                               || std::any_of(std::begin(DerivedKeys), std::end(DerivedKeys),
                                              [&](const char *derived) { return key == derived; });
            if (!known)
                Fail(key, "is no field of a title record");
        }
        TSoft soft;
        // The field tables pair each JSON name with a pointer to a TSoft member, so a field added
        // to a table is both accepted above and read here. Every listed field must be present.
        for (const TRecordTextField &field : RecordTextFields)
            soft.*field.Member = Text(field);
        for (const TRecordNumberField &field : RecordNumberFields)
            soft.*field.Member = Integer(field.Name);
        const json &date = Field("ReleaseDate");
        if (!date.is_number())
            Fail("ReleaseDate", date.dump() + " is not a number");
        soft.ReleaseDate = date.get<double>();
        return soft;
    }

private:
    [[noreturn]] void Fail(const std::string &field, const std::string &problem) const
    {
        // The position counts from 0, as in the source array. The title's text is added only after
        // checking that it exists, because this also runs for titles that are no objects or lack a
        // usable Title.
        std::string where = "title " + std::to_string(position_);
        if (title_.is_object() && title_.contains("Title") && title_["Title"].is_string())
            where += " (" + title_["Title"].dump() + ")";
        if (!field.empty())
            where += ", " + field;
        throw std::runtime_error(where + ": " + problem);
    }

    const json &Field(const char *name) const
    {
        const auto found = title_.find(name);
        if (found == title_.end())
            Fail(name, "missing");
        return *found;
    }

    int32_t Integer(const char *name) const
    {
        const json &value = Field(name);
        // The parser stores non-negative numbers as unsigned and negative ones as signed, so each
        // kind is compared in its own type. Reading 18446744073709551615 as int64_t first would
        // turn it into -1 and let it pass. A number written with a fraction, even 3.0, is refused.
        const bool fits = (value.is_number_unsigned() && value.get<uint64_t>() <= std::numeric_limits<int32_t>::max())
                          || (value.is_number_integer() && !value.is_number_unsigned()
                              && value.get<int64_t>() >= std::numeric_limits<int32_t>::min()
                              && value.get<int64_t>() <= std::numeric_limits<int32_t>::max());
        if (!fits)
            Fail(name, value.dump() + " is not a whole number of 32 bits");
        return static_cast<int32_t>(value.get<int64_t>());
    }

    std::string Text(const TRecordTextField &field) const
    {
        const json &value = Field(field.Name);
        if (!value.is_string())
            Fail(field.Name, value.dump() + " is not a text");
        const std::string &text = value.get_ref<const std::string &>();
        std::string bytes;
        try {
            bytes = ToDiscText(text);
        } catch (const std::runtime_error &error) {
            Fail(field.Name, std::string(error.what()) + " in " + value.dump());
        }
        // The limit counts CP932 bytes, not characters: three kanji of two bytes each need a
        // capacity of 6. A text that fills the field exactly is accepted.
        if (bytes.size() > field.Capacity)
            Fail(field.Name, value.dump() + " is " + std::to_string(bytes.size())
                                 + " bytes long in CP932, the field holds " + std::to_string(field.Capacity));
        return bytes;
    }

    size_t position_;
    const json &title_;
};

}  // namespace

// Accepts a text only when converting it to CP932 and back gives the same text, so nothing is
// silently replaced by a lookalike. The loop after that test runs only for rejected texts, to name
// the first character at fault.
std::string ToDiscText(const std::string &text)
{
    const auto bytes = Utf8ToCp932(text);
    if (bytes && Cp932ToUtf8(*bytes) == text)
        return *bytes;
    for (size_t i = 0; i < text.size();) {
        // If the text ends inside a sequence, substr returns just the bytes that are left, so the
        // loop still ends at the text's end.
        const std::string character = text.substr(i, Utf8SequenceLength(static_cast<unsigned char>(text[i])));
        i += character.size();
        const auto converted = Utf8ToCp932(character);
        if (!converted)
            throw std::runtime_error("the character \"" + character + "\" (" + CodePointName(character)
                                     + ") has no CP932 form");
        const std::string readBack = Cp932ToUtf8(*converted);
        // The error is made once, ending the loop.
        // NOLINTBEGIN(performance-inefficient-string-concatenation)
        if (readBack != character)
            throw std::runtime_error("the character \"" + character + "\" (" + CodePointName(character)
                                     + ") would read back from CP932 as \"" + readBack + "\"");
        // NOLINTEND(performance-inefficient-string-concatenation)
    }
    // Reached when each character survives the round trip alone but the whole text did not.
    throw std::runtime_error("the text has no CP932 form");
}

std::vector<TSoft> ReadDiscSource(const std::filesystem::path &sourceFile)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(sourceFile);
    json source;
    try {
        source = json::parse(bytes.begin(), bytes.end());
    } catch (const json::parse_error &error) {
        throw std::runtime_error(sourceFile.string() + " is not valid JSON: " + error.what());
    }
    if (!source.is_array())
        throw std::runtime_error(sourceFile.string() + " does not hold an array of titles");
    std::vector<TSoft> softs;
    softs.reserve(source.size());
    // Titles keep their order in the array. One bad title throws out of the loop, so the caller
    // gets all titles or none.
    for (size_t i = 0; i < source.size(); ++i)
        softs.push_back(TSourceReader(i, source[i]).Read());
    return softs;
}
