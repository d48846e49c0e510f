// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/MediaPlayer.h"

#include "platform/Disc.h"
#include "platform/ErrorReport.h"
#include "platform/Messages.h"
#include "platform/MpvDiscStream.h"
#include "platform/MpvSetup.h"
#include "platform/PictureDecoder.h"
#include "platform/QueuedEnd.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

bool nullAudio = false;
bool soundOffTold = false;

// Reply ids of the observed properties.
constexpr uint64_t DisplayWidth = 1;
constexpr uint64_t DisplayHeight = 2;
constexpr uint64_t CodedWidth = 3;
constexpr uint64_t CodedHeight = 4;
constexpr uint64_t SoundOutput = 5;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Where a disc name such as ".\avi\OP.AVI" begins after its leading "."
// folders.
size_t PastDotFolders(const std::string &discName)
{
    size_t start = 0;
    while (start + 1 < discName.size() && discName[start] == '.' && IsSeparator(discName[start + 1]))
        start += 2;
    return start;
}

// The name inside the media folder of a disc name such as ".\avi\OP.AVI":
// the first folder after the leading "." ones must be the media folder, in
// any letter case. Empty when it is not.
std::optional<std::string> NameInMediaFolder(const std::string &discName)
{
    const size_t start = PastDotFolders(discName);
    const auto folderEnd =
        std::find_if(discName.begin() + static_cast<std::ptrdiff_t>(start), discName.end(), IsSeparator);
    const std::string folder(discName.begin() + static_cast<std::ptrdiff_t>(start), folderEnd);
    if (folderEnd == discName.end() || FoldCase(folder) != DiscFolderName(TDiscFolder::Media))
        return std::nullopt;
    return std::string(folderEnd + 1, discName.end());
}

TDiscFile OpenMediaFile(const TDisc &disc, const std::string &discName)
{
    const auto name = NameInMediaFolder(discName);
    if (!name)
        return {TDiscFileState::LeavesFolder, TFileKind::Missing, nullptr};
    return disc.Open(TDiscFolder::Media, *name);
}

// The file as messages name a file of the disc ("avi/OP.AVI", "bmp/X.AVI").
QString ShownName(const std::string &fileName)
{
    const auto name = NameInMediaFolder(fileName);
    return QString::fromStdString(name ? DiscFileName(TDiscFolder::Media, *name)
                                       : DiscPathText(fileName.substr(PastDotFolders(fileName))));
}

TUserError TooLargeError(const QString &name, const std::pair<int64_t, int64_t> &size)
{
    return {TMessage::MediaTooLarge,
            {name, QString::number(size.first), QString::number(size.second), QString::number(MaxPicturePixels)},
            "media file " + name.toStdString() + ": frames of " + std::to_string(size.first) + " x "
                + std::to_string(size.second) + " pixels"};
}

bool IsTooLarge(const std::pair<int64_t, int64_t> &size)
{
    return ExceedsPictureLimit(size.first, size.second);
}

void SkipFrame(mpv_render_context *context)
{
    int skip = 1;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SKIP_RENDERING, &skip}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(context, params);
}

}  // namespace

struct TMediaPlayer::TPlayEnd {
    enum { None, EndOfFile, Failure, TooLarge } Kind = None;
    std::string Reason;  // libmpv's, for a failure
};

void TMediaPlayer::SetNullAudio(bool on)
{
    nullAudio = on;
}

TMediaPlayer::TMediaPlayer(QObject *owner, std::shared_ptr<const TDisc> disc) : QObject(owner), disc_(std::move(disc))
{
}

// A player of libmpv, started, its frames rendered by the program.
struct TMediaPlayer::TStarted {
    mpv_handle *Handle = nullptr;
    std::unique_ptr<TMpvDiscStreams> Streams;  // outlives Handle, which reads through it
    mpv_render_context *RenderContext = nullptr;

    // libmpv is loaded on the way, once for the process. Any thread may start
    // one: libmpv's calls here are safe from any thread.
    static std::unique_ptr<TStarted> Begin(bool quiet)
    {
        auto begun = std::make_unique<TStarted>();
        TStarted &started = *begun;
        try {
            started.Handle = CreateMpvPlayer(quiet);
        } catch (const std::exception &error) {
            throw TUserError(TMessage::PlayerCannotStart, {}, error.what());
        }
        try {
            started.Streams = std::make_unique<TMpvDiscStreams>(started.Handle);
            mpv_render_param params[] = {
                {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
                {MPV_RENDER_PARAM_INVALID, nullptr},
            };
            if (const int status = mpv_render_context_create(&started.RenderContext, started.Handle, params);
                status < 0)
                throw std::runtime_error(std::string("libmpv's render context: ") + mpv_error_string(status));
        } catch (const std::exception &error) {
            mpv_terminate_destroy(started.Handle);
            throw TUserError(TMessage::PlayerCannotStart, {}, error.what());
        }
        return begun;
    }

    void End()
    {
        mpv_render_context_free(RenderContext);
        mpv_terminate_destroy(Handle);
    }
};

// A start begun by Prepare.
struct TMediaPlayer::TStarting {
    std::unique_ptr<TStarted> Started;  // once the job is done, unless it failed
    TBackgroundJob Job;                 // last: waited for before Started goes
};

void TMediaPlayer::Prepare()
{
    if (handle_ || starting_)
        return;
    starting_ = std::make_unique<TStarting>();
    TStarting &starting = *starting_;
    starting.Job = TBackgroundJob(
        [&starting, quiet = nullAudio](const std::stop_token &) { starting.Started = TStarted::Begin(quiet); },
        // Taken on this thread as soon as it is ready, so that opening a file
        // waits for nothing; a failure waits for the file, which tells it.
        QueuedEnd(this, [this](const std::exception_ptr &failure) {
            if (!failure)
                Start();
        }));
}

// libmpv is loaded and its player started for the first file opened, unless
// Prepare has begun that already: then it waits for that, if still going.
void TMediaPlayer::Start()
{
    if (handle_)
        return;
    std::unique_ptr<TStarted> started;
    if (starting_) {
        const std::unique_ptr<TStarting> starting = std::move(starting_);
        if (const std::exception_ptr failure = starting->Job.Wait())
            std::rethrow_exception(failure);
        started = std::move(starting->Started);
    } else {
        started = TStarted::Begin(nullAudio);
    }
    handle_ = started->Handle;
    streams_ = std::move(started->Streams);
    renderContext_ = started->RenderContext;
    mpv_observe_property(handle_, DisplayWidth, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(handle_, DisplayHeight, "dheight", MPV_FORMAT_INT64);
    // The size the file claims, known before a frame has been decoded.
    mpv_observe_property(handle_, CodedWidth, "width", MPV_FORMAT_INT64);
    mpv_observe_property(handle_, CodedHeight, "height", MPV_FORMAT_INT64);
    mpv_observe_property(handle_, SoundOutput, "current-ao", MPV_FORMAT_STRING);

    // libmpv calls these on its own threads: they only queue a pump.
    const auto wakeup = [](void *player) { static_cast<TMediaPlayer *>(player)->QueuePump(); };
    mpv_set_wakeup_callback(handle_, wakeup, this);
    mpv_render_context_set_update_callback(renderContext_, wakeup, this);
}

TMediaPlayer::~TMediaPlayer()
{
    if (starting_) {
        starting_->Job.Wait();
        if (starting_->Started)  // none when it failed
            starting_->Started->End();
    }
    if (!handle_)
        return;
    // Neither callback runs once it has been unset or its context freed.
    mpv_render_context_set_update_callback(renderContext_, nullptr, nullptr);
    mpv_render_context_free(renderContext_);
    mpv_set_wakeup_callback(handle_, nullptr, nullptr);
    mpv_terminate_destroy(handle_);
}

void TMediaPlayer::Open()
{
    Close();
    const QString name = ShownName(FileName);
    const std::string reason = "media file " + name.toStdString();
    TDiscFile lookup;
    try {
        lookup = OpenMediaFile(*disc_, FileName);
    } catch (const TFileError &error) {
        throw FileFailure(TFileSubject::Media, name, error);
    }
    switch (lookup.State) {
    case TDiscFileState::LeavesFolder:
        throw TUserError(TMessage::MediaOutsideFolder, {name},
                         reason + " lies outside the folder " + DiscFolderName(TDiscFolder::Media) + "/");
    case TDiscFileState::Missing: throw TUserError(TMessage::MediaMissing, {name}, reason + " not found");
    case TDiscFileState::NotRegular:
        throw TUserError(TMessage::MediaNotRegular, {name, FileKindText(lookup.Kind)},
                         reason + " is " + FileKindName(lookup.Kind) + ", not a regular file");
    case TDiscFileState::Found: break;
    }
    std::vector<uint8_t> start;
    try {
        start = ReadSourceStart(*lookup.Source, FrameHeaderBytes);
    } catch (const TFileError &error) {
        throw FileFailure(TFileSubject::Media, name, error);
    }
    // Refused before libmpv's demuxer decodes a frame to learn about it.
    if (const auto size = ClaimedFrameSize(start); size && ExceedsPictureLimit(size->first, size->second))
        throw TooLargeError(name, *size);
    Start();
    file_ = std::move(lookup.Source);
    mode_ = TMediaMode::Stopped;
}

void TMediaPlayer::Play(bool notify)
{
    if (mode_ == TMediaMode::Closed)
        throw std::logic_error("Play needs an open media file");
    // Read where it lies, through the disc, never as a path of its own.
    const std::string address = streams_->Address(file_, FileName);
    const char *args[] = {"loadfile", address.c_str(), nullptr};
    loadRequest_ = ++lastRequest_;
    playlistEntry_ = 0;
    displaySize_ = codedSize_ = {0, 0};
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
        QMetaObject::invokeMethod(this, Reported([this] { Pump(); }), Qt::QueuedConnection);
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
        if (event.reply_userdata == SoundOutput) {
            if (property.format == MPV_FORMAT_STRING)
                TellWhenSoundIsOff(*static_cast<const char *const *>(property.data));
            break;
        }
        const int64_t value = property.format == MPV_FORMAT_INT64 ? *static_cast<const int64_t *>(property.data) : 0;
        switch (event.reply_userdata) {
        case DisplayWidth: displaySize_.first = value; break;
        case DisplayHeight: displaySize_.second = value; break;
        case CodedWidth: codedSize_.first = value; break;
        case CodedHeight: codedSize_.second = value; break;
        default: break;
        }
        SetVideoSize(displaySize_.first, displaySize_.second);
        // Refused before a frame of that size is rendered into memory.
        if (mode_ == TMediaMode::Playing && (IsTooLarge(displaySize_) || IsTooLarge(codedSize_)))
            return {TPlayEnd::TooLarge, {}};
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: PrintLogMessage(*static_cast<const mpv_event_log_message *>(event.data)); break;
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
    const bool failed = end.Kind != TPlayEnd::EndOfFile;
    const bool notify = notify_;
    // libmpv has ended a play that failed itself; one refused here is
    // stopped. A file that cannot be played is closed.
    if (end.Kind == TPlayEnd::TooLarge) {
        const char *args[] = {"stop", nullptr};
        Command(args, 0);
    }
    const std::pair<int64_t, int64_t> size = IsTooLarge(displaySize_) ? displaySize_ : codedSize_;
    EndPlay(failed ? TMediaMode::Closed : TMediaMode::Stopped);
    // Later events are drained after the announcements.
    QueuePump();
    if (notify && OnNotify)
        OnNotify(this);
    const QString name = ShownName(FileName);
    if (end.Kind == TPlayEnd::TooLarge)
        throw TooLargeError(name, size);
    // A read that failed ends a play like the end of its file, or as a
    // failure of libmpv's.
    if (const auto failure = streams_->ReadFailure())
        throw FileFailure(TFileSubject::Media, name, *failure);
    if (end.Kind == TPlayEnd::Failure)
        throw TUserError(TMessage::MediaNotPlayable, {name},
                         "media file " + name.toStdString() + " cannot be played: " + end.Reason);
}

void TMediaPlayer::TellWhenSoundIsOff(const char *output)
{
    if (nullAudio || soundOffTold || std::strcmp(output, "null") != 0)
        return;
    soundOffTold = true;
    std::fprintf(stderr, "sorvanto: %s\n", MessageText(TMessage::SoundOff).toUtf8().constData());
}

// libmpv's warnings and errors go to standard error, but not those of
// probing the sound outputs: what came of that is told once, above.
void TMediaPlayer::PrintLogMessage(const mpv_event_log_message &message)
{
    if (IsSoundOutputMessage(message.prefix))
        return;
    std::fprintf(stderr, "sorvanto: libmpv [%s] %s: %s", message.prefix, message.level, message.text);
}

void TMediaPlayer::SetVideoSize(int64_t width, int64_t height)
{
    const auto fits = [](int64_t v) { return v > 0 && v <= 16384 ? static_cast<int>(v) : 0; };
    videoSize_ = IsTooLarge({width, height}) ? QSize() : QSize(fits(width), fits(height));
}

void TMediaPlayer::RenderDueFrame()
{
    const bool newFrame = mpv_render_context_update(renderContext_) & MPV_RENDER_UPDATE_FRAME;
    frameDue_ = (frameDue_ || newFrame) && mode_ == TMediaMode::Playing;
    if (!frameDue_ || videoSize_.isEmpty()) {
        // libmpv's video output waits for each frame to be rendered, so one
        // that is not to be shown, or not yet, is passed over as rendered
        // (without scaling it to anything); a due frame is rendered again
        // once its size is known.
        if (newFrame)
            SkipFrame(renderContext_);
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
        file_.reset();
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
