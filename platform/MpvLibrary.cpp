// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MpvLibrary.h"

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/stream_cb.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>  // std::call_once
#include <stdexcept>
#include <string>

namespace {

// The library whose interface the headers describe.
static_assert(MPV_CLIENT_API_VERSION >> 16 == 2, "the headers are not those of libmpv.so.2");
// The versioned file name asks the dynamic linker for the ABI that the assertion above checks the
// headers against. It also stands in as the error text when dlerror has none.
constexpr const char *MpvLibraryName = "libmpv.so.2";

// The process's one load of libmpv and its outcome. Handle and Error are written only inside
// call_once, so code that has returned from Load() reads them without a lock. A failed load is
// remembered too: the lambda returns normally, the flag is spent, and later callers see the same
// null Handle and Error.
struct TMpvLibrary {
    std::once_flag Once;
    // Null before Load() and after a failed one. It is not closed again, because the wrappers
    // below keep function pointers into the library.
    void *Handle = nullptr;
    std::string Error;  // why it could not be loaded

    void Load()
    {
        std::call_once(Once, [this] {
            // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, and not in
            // the middle of a later call. RTLD_LOCAL keeps the library's symbols from resolving
            // those of libraries loaded afterwards.
            Handle = ::dlopen(MpvLibraryName, RTLD_NOW | RTLD_LOCAL);
            if (!Handle) {
                // glibc keeps dlerror's text per thread.
                const char *why = ::dlerror();  // NOLINT(concurrency-mt-unsafe)
                // dlerror may return null, from which a std::string must not be assigned.
                Error = why ? why : MpvLibraryName;
            }
        });
    }
};

TMpvLibrary &Library()
{
    // Built at the first call, under the language's own guard, so it does not depend on the order
    // in which static objects are initialised.
    static TMpvLibrary library;
    return library;
}

// The library's own function of that name; F is the headers' type of it.
template <typename F>
F Real(F, const char *name)
{
    TMpvLibrary &library = Library();
    library.Load();
    // Looking the name up through the handle finds libmpv's function and not the wrapper of the
    // same name defined below.
    void *function = library.Handle ? ::dlsym(library.Handle, name) : nullptr;
    if (!function) {
        // Only mpv_create is called before the library is known to be
        // loaded, and it says so by its result.
        std::fprintf(stderr, "sorvanto: libmpv's %s is not available\n", name);
        // F may return anything or nothing, so there is no common result by which a wrapper could
        // report the failure.
        std::abort();
    }
    return reinterpret_cast<F>(function);
}

}  // namespace

void LoadMpvLibrary()
{
    TMpvLibrary &library = Library();
    library.Load();
    if (!library.Handle)
        throw std::runtime_error("libmpv cannot be loaded: " + library.Error);
}

extern "C" {

// Checks the handle itself before calling Real, which would abort. CreateMpvPlayer turns the null
// result into an exception.
mpv_handle *mpv_create()
{
    TMpvLibrary &library = Library();
    library.Load();
    if (!library.Handle)
        return nullptr;
    // The address of this very wrapper is passed only for its type; calling it would recurse. The
    // static looks the symbol up once, at the first call, even when threads race to it. The
    // wrappers below work the same way.
    static const auto real = Real(&mpv_create, "mpv_create");
    return real();
}

int mpv_initialize(mpv_handle *ctx)
{
    static const auto real = Real(&mpv_initialize, "mpv_initialize");
    return real(ctx);
}

void mpv_terminate_destroy(mpv_handle *ctx)
{
    static const auto real = Real(&mpv_terminate_destroy, "mpv_terminate_destroy");
    real(ctx);
}

// Takes no player, so nothing about its argument shows that the library is loaded: called before a
// successful load, it aborts in Real.
const char *mpv_error_string(int error)
{
    static const auto real = Real(&mpv_error_string, "mpv_error_string");
    return real(error);
}

int mpv_set_option_string(mpv_handle *ctx, const char *name, const char *data)
{
    static const auto real = Real(&mpv_set_option_string, "mpv_set_option_string");
    return real(ctx, name, data);
}

int mpv_request_log_messages(mpv_handle *ctx, const char *min_level)
{
    static const auto real = Real(&mpv_request_log_messages, "mpv_request_log_messages");
    return real(ctx, min_level);
}

int mpv_observe_property(mpv_handle *mpv, uint64_t reply_userdata, const char *name, mpv_format format)
{
    static const auto real = Real(&mpv_observe_property, "mpv_observe_property");
    return real(mpv, reply_userdata, name, format);
}

int mpv_command(mpv_handle *ctx, const char **args)
{
    static const auto real = Real(&mpv_command, "mpv_command");
    return real(ctx, args);
}

int mpv_command_async(mpv_handle *ctx, uint64_t reply_userdata, const char **args)
{
    static const auto real = Real(&mpv_command_async, "mpv_command_async");
    return real(ctx, reply_userdata, args);
}

mpv_event *mpv_wait_event(mpv_handle *ctx, double timeout)
{
    static const auto real = Real(&mpv_wait_event, "mpv_wait_event");
    return real(ctx, timeout);
}

void mpv_set_wakeup_callback(mpv_handle *ctx, void (*cb)(void *d), void *d)
{
    static const auto real = Real(&mpv_set_wakeup_callback, "mpv_set_wakeup_callback");
    real(ctx, cb, d);
}

// libmpv receives open_fn and user_data unchanged and calls back directly, not through this
// wrapper.
int mpv_stream_cb_add_ro(mpv_handle *ctx, const char *protocol, void *user_data, mpv_stream_cb_open_ro_fn open_fn)
{
    static const auto real = Real(&mpv_stream_cb_add_ro, "mpv_stream_cb_add_ro");
    return real(ctx, protocol, user_data, open_fn);
}

int mpv_render_context_create(mpv_render_context **res, mpv_handle *mpv, mpv_render_param *params)
{
    static const auto real = Real(&mpv_render_context_create, "mpv_render_context_create");
    return real(res, mpv, params);
}

void mpv_render_context_set_update_callback(mpv_render_context *ctx, mpv_render_update_fn callback, void *callback_ctx)
{
    static const auto real = Real(&mpv_render_context_set_update_callback, "mpv_render_context_set_update_callback");
    real(ctx, callback, callback_ctx);
}

uint64_t mpv_render_context_update(mpv_render_context *ctx)
{
    static const auto real = Real(&mpv_render_context_update, "mpv_render_context_update");
    return real(ctx);
}

int mpv_render_context_render(mpv_render_context *ctx, mpv_render_param *params)
{
    static const auto real = Real(&mpv_render_context_render, "mpv_render_context_render");
    return real(ctx, params);
}

void mpv_render_context_free(mpv_render_context *ctx)
{
    static const auto real = Real(&mpv_render_context_free, "mpv_render_context_free");
    real(ctx);
}

}  // extern "C"
