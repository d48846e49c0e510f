#include "platform/MediaPlayer.h"

#include "platform/DiscFiles.h"
#include "platform/ErrorReport.h"
#include "platform/TextCodec.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <QPainter>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace {

bool nullAudio = false;

// Reply ids of the observed properties.
constexpr uint64_t DisplayWidth = 1;
constexpr uint64_t DisplayHeight = 2;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool EqualsIgnoringCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Looks a disc name such as ".\avi\OP.AVI" up below the disc's root folder:
// leading "." folders are skipped, the first folder must be the media folder,
// and the rest is a name inside it.
TDiscFileLookup LookUpMediaFile(const std::filesystem::path &discRoot, const std::string &discName)
{
    size_t start = 0;
    while (start + 1 < discName.size() && discName[start] == '.' && IsSeparator(discName[start + 1]))
        start += 2;
    const auto folderEnd =
        std::find_if(discName.begin() + static_cast<std::ptrdiff_t>(start), discName.end(), IsSeparator);
    const std::string folder(discName.begin() + static_cast<std::ptrdiff_t>(start), folderEnd);
    if (folderEnd == discName.end() || !EqualsIgnoringCase(folder, DiscFolderName(TDiscFolder::Media)))
        return {TDiscFileState::LeavesFolder, {}};
    return LookUpDiscFile(discRoot, TDiscFolder::Media, std::string(folderEnd + 1, discName.end()));
}

// File names are CP932 like all disc text; messages are UTF-8.
std::string MessageName(const std::string &fileName)
{
    return Cp932ToQString(fileName).toStdString();
}

void CheckMpv(int status, const char *what)
{
    if (status < 0)
        throw std::runtime_error(std::string("The media player cannot start: ") + what + ": "
                                 + mpv_error_string(status));
}

}  // namespace

struct TMediaPlayer::TPlayEnd {
    enum { None, EndOfFile, Failure } Kind = None;
    std::string Reason;  // libmpv's, for a failure
};

void TMediaPlayer::SetNullAudio(bool on)
{
    nullAudio = on;
}

TMediaPlayer::TMediaPlayer(QObject *owner, std::filesystem::path discRoot)
    : QObject(owner), discRoot_(std::move(discRoot))
{
    std::setlocale(LC_NUMERIC, "C");
    handle_ = mpv_create();
    if (!handle_)
        throw std::runtime_error("The media player cannot start: libmpv could not be created");
    const std::pair<const char *, const char *> options[] = {
        {"vo", "libmpv"},
        {"hwdec", "no"},
        {"idle", "yes"},
        {"keep-open", "no"},
        {"audio-fallback-to-null", "yes"},
        {"config", "no"},
        // A picture stays on show until it is stopped.
        {"image-display-duration", "inf"},
        // A file is played itself, never followed to the files it names
        // (playlists, edit lists): nothing outside the media folder is read.
        {"access-references", "no"},
    };
    try {
        for (const auto &[name, value] : options)
            CheckMpv(mpv_set_option_string(handle_, name, value), name);
        if (nullAudio)
            CheckMpv(mpv_set_option_string(handle_, "ao", "null"), "ao");
        CheckMpv(mpv_initialize(handle_), "initialize");
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        CheckMpv(mpv_render_context_create(&renderContext_, handle_, params), "render context");
    } catch (...) {
        mpv_terminate_destroy(handle_);
        throw;
    }
    mpv_observe_property(handle_, DisplayWidth, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(handle_, DisplayHeight, "dheight", MPV_FORMAT_INT64);

    // libmpv calls these on its own threads: they only queue a pump.
    const auto wakeup = [](void *player) { static_cast<TMediaPlayer *>(player)->QueuePump(); };
    mpv_set_wakeup_callback(handle_, wakeup, this);
    mpv_render_context_set_update_callback(renderContext_, wakeup, this);
}

TMediaPlayer::~TMediaPlayer()
{
    // Neither callback runs once it has been unset or its context freed.
    mpv_render_context_set_update_callback(renderContext_, nullptr, nullptr);
    mpv_render_context_free(renderContext_);
    mpv_set_wakeup_callback(handle_, nullptr, nullptr);
    mpv_terminate_destroy(handle_);
}

void TMediaPlayer::Open()
{
    Close();
    const TDiscFileLookup lookup = LookUpMediaFile(discRoot_, FileName);
    const std::string name = MessageName(FileName);
    if (lookup.State == TDiscFileState::LeavesFolder)
        throw std::runtime_error("Media file " + name + " lies outside the folder " + DiscFolderName(TDiscFolder::Media)
                                 + "/");
    if (lookup.State == TDiscFileState::Missing)
        throw std::runtime_error("Media file " + name + " not found");
    if (::access(lookup.Path.c_str(), R_OK) != 0)
        throw std::runtime_error("Media file " + name + " cannot be read: " + std::strerror(errno));
    // Absolute, so that libmpv never reads the name as a protocol or a URL.
    path_ = fs::absolute(lookup.Path).string();
    mode_ = TMediaMode::Stopped;
}

void TMediaPlayer::Play(bool notify)
{
    if (mode_ == TMediaMode::Closed)
        throw std::logic_error("Play needs an open media file");
    const char *args[] = {"loadfile", path_.c_str(), nullptr};
    loadRequest_ = ++lastRequest_;
    playlistEntry_ = 0;
    Command(args, loadRequest_);
    mode_ = TMediaMode::Playing;
    notify_ = notify;
}

void TMediaPlayer::Stop()
{
    if (mode_ != TMediaMode::Playing)
        return;
    const char *args[] = {"stop", nullptr};
    Command(args, 0);
    EndPlay(TMediaMode::Stopped);
}

void TMediaPlayer::Close()
{
    if (mode_ == TMediaMode::Closed)
        return;
    Stop();
    EndPlay(TMediaMode::Closed);
}

void TMediaPlayer::DrawFrame(QPainter &canvas) const
{
    if (!frame_.isNull())
        canvas.drawImage(DisplayRect.topLeft(), frame_);
}

void TMediaPlayer::Command(const char *const *args, uint64_t replyId)
{
    const int status = mpv_command_async(handle_, replyId, const_cast<const char **>(args));
    if (status < 0)
        throw std::runtime_error(std::string("The media player refused \"") + args[0]
                                 + "\": " + mpv_error_string(status));
}

void TMediaPlayer::QueuePump()
{
    if (!pumpQueued_.exchange(true))
        QMetaObject::invokeMethod(
            this, [this] { Pump(); }, Qt::QueuedConnection);
}

// Drains libmpv's events, then shows a frame that has become ready. The end
// of a play is announced last, from a pump that stops there: OnNotify and the
// error report may run event loops of their own.
void TMediaPlayer::Pump()
{
    pumpQueued_ = false;
    while (true) {
        const mpv_event *event = mpv_wait_event(handle_, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        const TPlayEnd end = HandleEvent(*event);
        if (end.Kind != TPlayEnd::None) {
            FinishPlay(end);
            return;
        }
    }
    RenderDueFrame();
}

TMediaPlayer::TPlayEnd TMediaPlayer::HandleEvent(const mpv_event &event)
{
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto &property = *static_cast<const mpv_event_property *>(event.data);
        const int64_t value = property.format == MPV_FORMAT_INT64 ? *static_cast<const int64_t *>(property.data) : 0;
        if (event.reply_userdata == DisplayWidth)
            SetVideoSize(value, videoSize_.height());
        else if (event.reply_userdata == DisplayHeight)
            SetVideoSize(videoSize_.width(), value);
        break;
    }
    case MPV_EVENT_COMMAND_REPLY: {
        // Plays that were stopped or replaced have a reply id of the past.
        if (mode_ != TMediaMode::Playing || event.reply_userdata != loadRequest_)
            break;
        if (event.error < 0)
            return {TPlayEnd::Failure, mpv_error_string(event.error)};
        const mpv_node &result = static_cast<const mpv_event_command *>(event.data)->result;
        if (result.format == MPV_FORMAT_NODE_MAP)
            for (int i = 0; i < result.u.list->num; ++i)
                if (std::strcmp(result.u.list->keys[i], "playlist_entry_id") == 0
                    && result.u.list->values[i].format == MPV_FORMAT_INT64)
                    playlistEntry_ = result.u.list->values[i].u.int64;
        break;
    }
    case MPV_EVENT_END_FILE: {
        const auto &end = *static_cast<const mpv_event_end_file *>(event.data);
        if (mode_ != TMediaMode::Playing || playlistEntry_ == 0 || end.playlist_entry_id != playlistEntry_)
            break;
        if (end.reason == MPV_END_FILE_REASON_ERROR)
            return {TPlayEnd::Failure, mpv_error_string(end.error)};
        return {TPlayEnd::EndOfFile, {}};
    }
    default: break;
    }
    return {};
}

void TMediaPlayer::FinishPlay(const TPlayEnd &end)
{
    const bool failed = end.Kind == TPlayEnd::Failure;
    const bool notify = notify_;
    // libmpv has ended the play itself; a file it cannot play is closed.
    EndPlay(failed ? TMediaMode::Closed : TMediaMode::Stopped);
    // Later events are drained after the announcements.
    QueuePump();
    if (notify && OnNotify)
        OnNotify(this);
    if (failed)
        ReportError(QString::fromStdString("Media file " + MessageName(FileName) + " cannot be played: " + end.Reason));
}

void TMediaPlayer::SetVideoSize(int64_t width, int64_t height)
{
    const auto clamp = [](int64_t v) { return v > 0 && v <= 16384 ? static_cast<int>(v) : 0; };
    videoSize_ = QSize(clamp(width), clamp(height));
}

void TMediaPlayer::RenderDueFrame()
{
    const bool newFrame = mpv_render_context_update(renderContext_) & MPV_RENDER_UPDATE_FRAME;
    frameDue_ = (frameDue_ || newFrame) && mode_ == TMediaMode::Playing;
    if (!frameDue_ || videoSize_.isEmpty()) {
        // libmpv's video output waits for each frame to be rendered, so one
        // that is not to be shown, or not yet, is rendered where nobody sees
        // it; a due frame is rendered again once its size is known.
        if (newFrame) {
            QImage unseen(1, 1, QImage::Format_RGBX8888);
            RenderInto(unseen);
        }
        return;
    }
    frameDue_ = false;
    const QRect before(DisplayRect.topLeft(), frame_.size());
    if (frame_.size() != videoSize_)
        frame_ = QImage(videoSize_, QImage::Format_RGBX8888);
    if (!RenderInto(frame_)) {
        frame_ = QImage();
        return;
    }
    if (Display) {
        Display->update(before);
        Display->update(QRect(DisplayRect.topLeft(), frame_.size()));
    }
}

bool TMediaPlayer::RenderInto(QImage &image)
{
    int size[2] = {image.width(), image.height()};
    size_t stride = static_cast<size_t>(image.bytesPerLine());
    char format[] = "rgb0";
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},      {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride}, {MPV_RENDER_PARAM_SW_POINTER, image.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(renderContext_, params) < 0)
        return false;
    // libmpv leaves the fourth byte undefined; Qt's RGBX wants it opaque.
    for (int y = 0; y < image.height(); ++y) {
        uchar *pixel = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, pixel += 4)
            pixel[3] = 0xff;
    }
    return true;
}

void TMediaPlayer::EndPlay(TMediaMode mode)
{
    mode_ = mode;
    if (mode == TMediaMode::Closed)
        path_.clear();
    notify_ = false;
    loadRequest_ = 0;
    playlistEntry_ = 0;
    DropFrame();
}

void TMediaPlayer::DropFrame()
{
    frameDue_ = false;
    if (frame_.isNull())
        return;
    const QRect shown(DisplayRect.topLeft(), frame_.size());
    frame_ = QImage();
    if (Display)
        Display->update(shown);
}
