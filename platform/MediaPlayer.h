// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The media player of the media panel: plays a file of the disc's media
// folder through libmpv, shows its frames in a rectangle of a display widget,
// and tells when a play has ended.

#include <QImage>
#include <QObject>
#include <QRect>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class TByteSource;
class TDisc;
class TMpvDiscStreams;
struct mpv_event;
struct mpv_event_log_message;
struct mpv_handle;
struct mpv_render_context;
class QPainter;
class QWidget;

enum class TMediaMode {
    Closed,   // nothing open
    Stopped,  // open, not playing (also after a play has ended)
    Playing,  // from Play until the end of the file, a failure or Stop
};

class TMediaPlayer : public QObject {
public:
    // Create it once the application object exists: it puts back the C
    // numeric locale that libmpv needs and the application replaced.
    // Files are looked up on the disc and played where they lie. libmpv is
    // loaded, and its player started, when the first file is opened.
    TMediaPlayer(QObject *owner, std::shared_ptr<const TDisc> disc);
    ~TMediaPlayer() override;

    // Begins loading libmpv and starting its player in the background, for a
    // player that is likely to open a file soon (its panel is on show). A
    // failure is told when a file is opened.
    void Prepare();

    // Players created afterwards send their sound nowhere instead of to the
    // machine's audio output.
    static void SetNullAudio(bool on);

    // The file as the disc names it: the media folder, then a name inside it
    // (".\avi\OP.AVI"; '\' and '/' both separate folders).
    std::string FileName;
    // The widget the frames are shown on: its paint code calls DrawFrame.
    QWidget *Display = nullptr;
    // Frames are shown at the video's own size with their top-left corner
    // at the rectangle's; its width and height are not used.
    QRect DisplayRect;
    // Raised on the user-interface thread when a play that asked for it
    // ends: at the end of its file, or when the file cannot be played (the
    // player is then closed, and the reason goes to the error report right
    // after): libmpv cannot play it, its frames would have more pixels than
    // a picture may (refused before one is rendered), or it could not be
    // read to its end (the disc went away). Never for Stop or Close.
    std::function<void(QObject *sender)> OnNotify;

    TMediaMode Mode() const { return mode_; }

    // Closes what is open, then opens FileName. Throws TUserError naming the
    // file when it is missing, no regular file, unreadable, outside the
    // media folder, or when its header claims frames of more pixels than a
    // picture may have, or when the disc fails, or when libmpv cannot be
    // loaded or started; the player is then closed.
    void Open();
    // Plays the open file from its start; notify asks for OnNotify at the end
    // of this play. Throws std::logic_error when nothing is open.
    void Play(bool notify);
    // Ends the play; the file stays open. Nothing unless playing.
    void Stop();
    // Ends the play and closes the file. Nothing when nothing is open.
    void Close();

    // Draws the frame on show at DisplayRect's top-left; nothing when no
    // frame is on show (closed, stopped, or before the first frame).
    void DrawFrame(QPainter &canvas) const;

private:
    struct TPlayEnd;

    void Start();
    void QueuePump();
    void Pump();
    TPlayEnd HandleEvent(const mpv_event &event);
    void FinishPlay(const TPlayEnd &end);
    void RenderDueFrame();
    bool RenderInto(QImage &image);
    void SetVideoSize(int64_t width, int64_t height);
    static void TellWhenSoundIsOff(const char *output);
    static void PrintLogMessage(const mpv_event_log_message &message);
    void EndPlay(TMediaMode mode);
    void DropFrame();
    void Command(const char *const *args, uint64_t replyId);

    std::shared_ptr<const TDisc> disc_;
    mpv_handle *handle_ = nullptr;
    struct TStarted;
    struct TStarting;
    std::unique_ptr<TStarting> starting_;       // by Prepare, until Start takes what it started
    std::unique_ptr<TMpvDiscStreams> streams_;  // outlives handle_, which reads through it
    mpv_render_context *renderContext_ = nullptr;
    std::atomic<bool> pumpQueued_{false};

    TMediaMode mode_ = TMediaMode::Closed;
    std::shared_ptr<const TByteSource> file_;  // the opened file
    bool notify_ = false;                      // of the current play
    uint64_t loadRequest_ = 0;                 // reply id of the current play's loadfile
    uint64_t lastRequest_ = 0;
    int64_t playlistEntry_ = 0;  // libmpv's id of the current play, once known

    // As libmpv reports them: on screen (aspect applied) and as coded.
    std::pair<int64_t, int64_t> displaySize_{0, 0}, codedSize_{0, 0};
    QSize videoSize_;  // empty when no frame is to be rendered
    bool frameDue_ = false;
    QImage frame_;  // null when no frame is on show
};
