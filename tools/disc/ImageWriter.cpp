// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disc/ImageWriter.h"

#include <cstdint>
#define LIBISOFS_WITHOUT_LIBBURN 1  // libisofs declares the burn source itself
#include <libisofs/libisofs.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// 1 January 2000, 00:00 UTC.
constexpr std::time_t DefaultImageTime = 946684800;

// libisofs keeps its messages for us to ask for instead of printing them.
void StartLibisofs()
{
    // The status is static because the lambda runs once per process: after a failed start, later
    // calls skip it and still find the negative code to throw on.
    static std::once_flag once;
    static int status = 0;
    std::call_once(once, [] {
        status = iso_init();
        if (status >= 0) {
            char queue[] = "SORRY", print[] = "NEVER", id[] = "sorvanto-disc";
            iso_set_msgs_severities(queue, print, id);
            // The disc's names are CP932 bytes: Joliet names are written
            // from that.
            char charset[] = "CP932";
            iso_set_local_charset(charset, 0);
        }
    });
    // Thrown outside call_once on purpose: an exception leaving the lambda would leave the flag
    // unset and make the next call start the library again.
    if (status < 0)
        throw std::runtime_error(std::string("libisofs cannot start: ") + iso_error_to_msg(status));
}

// The reason libisofs gives for a failure: its last message, else the
// text of the code.
std::string Reason(int status)
{
    int code = 0, image = 0;
    char text[ISO_MSGS_MESSAGE_LEN] = {}, severity[80] = {};
    char minimum[] = "SORRY";
    std::string reason = iso_error_to_msg(status);
    // Each call takes one message off the queue, so the loop ends with the newest in reason and
    // leaves none of these behind to be blamed for a later failure.
    while (iso_obtain_msgs(minimum, &code, &image, text, severity) > 0)
        reason = text;
    return reason;
}

// libisofs reports errors as negative codes; zero and positive results count as success. The text
// in what completes "cannot ...".
void Check(int status, const std::string &what)
{
    if (status < 0)
        throw std::runtime_error("cannot " + what + ": " + Reason(status));
}

// "YYYYMMDDhhmmss00", the volume's times as libisofs writes them exactly.
std::string VolumeTimeText(std::time_t time)
{
    // Broken down as UTC, so the machine's time zone does not reach the image.
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    // The closing 00 is literal and stands for the hundredths of a second: 946684800 becomes
    // "2000010100000000".
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S00", &parts);
    return text;
}

}  // namespace

std::time_t ReproducibleImageTime()
{
    // Read once, by the tool's only thread.
    const char *epoch = std::getenv("SOURCE_DATE_EPOCH");  // NOLINT(concurrency-mt-unsafe)
    if (!epoch)
        return DefaultImageTime;
    long long value = 0;
    const char *end = epoch + std::strlen(epoch);
    const auto [stop, error] = std::from_chars(epoch, end, value);
    return error == std::errc() && stop == end && *epoch != '\0' && value >= 0 ? static_cast<std::time_t>(value)
                                                                               : DefaultImageTime;
}

void WriteIsoImage(const fs::path &folder, const fs::path &outFile, const TIsoImageOptions &options)
{
    StartLibisofs();
    std::time_t now = options.Time;
    iso_nowtime(&now, 1);

    IsoImage *image = nullptr;
    Check(iso_image_new("SORVANTO", &image), "start an image");
    const std::unique_ptr<IsoImage, void (*)(IsoImage *)> imageOwner(image, iso_image_unref);
    iso_tree_set_follow_symlinks(image, 0);
    iso_tree_set_ignore_special(image, 0);
    Check(iso_tree_add_dir_rec(image, iso_image_get_root(image), fs::absolute(folder).c_str()),
          "add " + folder.string());

    IsoWriteOpts *opts = nullptr;
    Check(iso_write_opts_new(&opts, 0), "set the image up");
    const std::unique_ptr<IsoWriteOpts, void (*)(IsoWriteOpts *)> optsOwner(opts, iso_write_opts_free);
    Check(iso_write_opts_set_iso_level(opts, options.Level), "set ISO level " + std::to_string(options.Level));
    iso_write_opts_set_joliet(opts, options.Joliet ? 1 : 0);
    iso_write_opts_set_rockridge(opts, options.RockRidge ? 1 : 0);
    // Nothing of the machine or the moment: fixed times, owners and modes.
    std::string uuid = VolumeTimeText(options.Time);
    iso_write_opts_set_pvd_times(opts, options.Time, options.Time, 0, 0, uuid.data());
    iso_write_opts_set_always_gmt(opts, 1);
    iso_write_opts_set_replace_timestamps(opts, 2);
    iso_write_opts_set_default_timestamp(opts, options.Time);
    iso_write_opts_set_replace_mode(opts, 1, 1, 1, 1);

    struct burn_source *source = nullptr;
    Check(iso_image_create_burn_source(image, opts, &source), "write the image");
    // Stops libisofs's writing thread when the image is not read to its end.
    const auto release = [](burn_source *s) {
        s->cancel(s);
        s->free_data(s);
        std::free(s);
    };
    const std::unique_ptr<burn_source, void (*)(burn_source *)> sourceOwner(source, release);
    std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + outFile.string() + ": " + std::generic_category().message(errno));
    unsigned char block[2048];
    while (true) {
        const int read = source->read_xt(source, block, sizeof block);
        if (read < 0)
            throw std::runtime_error("cannot write the image of " + folder.string() + ": " + Reason(read));
        if (read == 0)
            break;
        out.write(reinterpret_cast<const char *>(block), read);
    }
    out.flush();
    if (!out)
        throw std::runtime_error("cannot write " + outFile.string() + ": " + std::generic_category().message(errno));
}
