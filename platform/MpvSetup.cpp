// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MpvSetup.h"

#include "platform/MpvLibrary.h"
#include "platform/PictureDecoder.h"

#include <mpv/client.h>

#include <dlfcn.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

void CheckMpv(int status, const char *what)
{
    if (status < 0)
        throw std::runtime_error(std::string("The media player cannot start: ") + what + ": "
                                 + mpv_error_string(status));
}

extern "C" void IgnoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

// The sound libraries that libmpv loads print every failed probe on
// standard error (a machine without a sound card gets a screenful per
// clip): ALSA's error handler is replaced where the library is loaded, and
// PipeWire's log is off unless the user asked for it. libmpv reports
// through its own log what comes of the probe.
void QuietSoundLibraries()
{
    // The program's other threads read no environment (the catalog's reading
    // and sorting, a stream's reads); libmpv's start after this.
    ::setenv("PIPEWIRE_DEBUG", "0", /*overwrite=*/0);  // NOLINT(concurrency-mt-unsafe)
    void *alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa)
        return;
    using THandler = void (*)(const char *, int, const char *, int, const char *, ...);
    if (void *set = ::dlsym(alsa, "snd_lib_error_set_handler"))
        reinterpret_cast<int (*)(THandler)>(set)(IgnoreAlsaError);
    ::dlclose(alsa);
}

}  // namespace

mpv_handle *CreateMpvPlayer(bool nullAudio, const TMpvOptions &extra)
{
    try {
        LoadMpvLibrary();
    } catch (const std::exception &error) {
        throw std::runtime_error(std::string("The media player cannot start: ") + error.what());
    }
    // libmpv parses numbers with the C locale's decimal point. The program's
    // other threads format no numbers through the C library's locale.
    std::setlocale(LC_NUMERIC, "C");  // NOLINT(concurrency-mt-unsafe)
    mpv_handle *handle = mpv_create();
    if (!handle)
        throw std::runtime_error("The media player cannot start: libmpv could not be created");
    const std::string maxPixels = "max_pixels=" + std::to_string(MaxPicturePixels);
    TMpvOptions options = {
        {"vo", "libmpv"},
        {"hwdec", "no"},
        {"idle", "yes"},
        {"keep-open", "no"},
        {"audio-fallback-to-null", "yes"},
        {"config", "no"},
        {"terminal", "no"},
        // Nothing but the file is played: no scripts (each would start a
        // thread of its own), no on-screen controls or console, no
        // downloader, no key or mouse bindings (the program has its own).
        {"load-scripts", "no"},
        {"osc", "no"},
        {"ytdl", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"input-default-bindings", "no"},
        {"input-builtin-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"input-terminal", "no"},
        {"input-media-keys", "no"},
        // A picture stays on show until it is stopped.
        {"image-display-duration", "inf"},
        // A file is played itself, never followed to the files it names
        // (playlists, edit lists): nothing outside the media folder is read.
        {"access-references", "no"},
        // A frame that claims more pixels than a picture may have is not
        // decoded (a tiny file can claim gigabytes).
        {"vd-lavc-o", maxPixels.c_str()},
    };
    if (nullAudio)
        options.emplace_back("ao", "null");
    options.insert(options.end(), extra.begin(), extra.end());
    try {
        for (const auto &[name, value] : options)
            CheckMpv(mpv_set_option_string(handle, name, value), name);
        CheckMpv(mpv_request_log_messages(handle, "warn"), "log");
        QuietSoundLibraries();
        CheckMpv(mpv_initialize(handle), "initialize");
    } catch (...) {
        mpv_terminate_destroy(handle);
        throw;
    }
    return handle;
}

bool IsSoundOutputMessage(const char *prefix)
{
    return std::strcmp(prefix, "ao") == 0 || std::strncmp(prefix, "ao/", 3) == 0;
}
