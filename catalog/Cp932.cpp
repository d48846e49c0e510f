// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Cp932.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

// One conversion descriptor per direction and thread: opening one costs far
// more than converting a title.
class TConverter {
public:
    TConverter(const char *to, const char *from) : cd_(iconv_open(to, from))
    {
        // iconv_open's failure is this one address.
        if (cd_ == reinterpret_cast<iconv_t>(-1))  // NOLINT(performance-no-int-to-ptr)
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~TConverter() { iconv_close(cd_); }
    TConverter(const TConverter &) = delete;
    TConverter &operator=(const TConverter &) = delete;

    // Converts as much as possible; on return `in` points at the first byte
    // that did not convert (or at the end). True when everything converted.
    bool Convert(const char *&in, size_t &inLeft, std::string &out)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[1024];
        while (inLeft > 0) {
            char *outPtr = buffer;
            size_t outLeft = sizeof buffer;
            char *inPtr = const_cast<char *>(in);
            size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            int error = errno;
            in = inPtr;
            out.append(buffer, outPtr);
            if (result == static_cast<size_t>(-1) && error != E2BIG)
                return false;
        }
        return true;
    }

private:
    iconv_t cd_;
};

TConverter &FromCp932()
{
    thread_local TConverter converter("UTF-8", "CP932");
    return converter;
}

TConverter &FromCp1252()
{
    thread_local TConverter converter("UTF-8", "CP1252");
    return converter;
}

TConverter &ToCp932()
{
    thread_local TConverter converter("CP932", "UTF-8");
    return converter;
}

// Bytes that do not convert become U+FFFD. A two-byte code without a
// character is one replacement; a lead byte followed by an ASCII byte is a
// replacement for the lead byte alone, so the ASCII character survives.
std::string DecodeReplacing(TConverter &converter, std::string_view bytes, bool twoByteCodes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    const char *in = bytes.data();
    size_t inLeft = bytes.size();
    while (!converter.Convert(in, inLeft, out)) {
        size_t skip = 1;
        if (twoByteCodes && inLeft >= 2 && IsCp932LeadByte(in[0]) && static_cast<unsigned char>(in[1]) >= 0x80)
            skip = 2;
        out += "\xEF\xBF\xBD";
        in += skip;
        inLeft -= skip;
    }
    return out;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes)
{
    return DecodeReplacing(FromCp932(), bytes, true);
}

std::string Cp1252ToUtf8(const std::string &bytes)
{
    return DecodeReplacing(FromCp1252(), bytes, false);
}

std::optional<std::string> Utf8ToCp932(const std::string &text)
{
    std::string out;
    const char *in = text.data();
    size_t inLeft = text.size();
    if (!ToCp932().Convert(in, inLeft, out))
        return std::nullopt;
    return out;
}

bool IsValidCp932(const std::string &bytes)
{
    std::string ignored;
    const char *in = bytes.data();
    size_t inLeft = bytes.size();
    return FromCp932().Convert(in, inLeft, ignored);
}
