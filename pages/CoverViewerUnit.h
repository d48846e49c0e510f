// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A cover of the package page in a window of its own, large enough to read:
// fitted to the window, or 1:1 on request, zoomed with Ctrl+wheel and
// Ctrl+plus/minus; Escape closes it. Its actions are also in its context
// menu, with their shortcuts. The picture holds the keyboard's focus (the
// arrow and page keys scroll it); readers find it named after the title and
// cover, its zoom as its value.

#include <QImage>
#include <QWidget>

#include <functional>

class QAction;
class QScrollArea;

class TCoverViewer : public QWidget {
public:
    // A hidden window of its own, freed with owner.
    explicit TCoverViewer(QWidget *owner);

    // Shows picture under the window title, fitted to the window, and brings
    // the window to the front. The first showing sizes the window to twice
    // the picture's size, or less where the screen has no room for it.
    void ShowCover(const QImage &picture, const QString &title);

    const QImage &Picture() const { return picture_; }
    // The scale the picture is drawn at; while fitted, the one that fits it.
    double Scale() const { return scale_; }
    bool Fitted() const { return fitted_; }
    // The picture as shown, in the viewer's coordinates.
    QRect PictureRect() const;

    void FitToWindow();
    void ShowActualSize();
    void ZoomIn();
    void ZoomOut();
    // The range of the zoom; a scale beyond it is taken as its end.
    static constexpr double MinScale = 1.0 / 16;
    static constexpr double MaxScale = 16;
    void ZoomTo(double scale);
    // The widget that shows the picture.
    QWidget *View() const { return view_; }

    QAction *FitAction = nullptr;
    QAction *ActualSizeAction = nullptr;
    QAction *ZoomInAction = nullptr;
    QAction *ZoomOutAction = nullptr;
    QAction *CloseAction = nullptr;

protected:
    // Ctrl+wheel zooms and a double-click switches between fitted and 1:1,
    // over the picture and the area around it; a fitted picture follows the
    // window's size.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Closing gives the keyboard back to the window it was opened from.
    void closeEvent(QCloseEvent *event) override;

private:
    QAction *AddAction(const QString &text, const QList<QKeySequence> &keys, std::function<void()> run);
    void SetScale(double scale);
    void Refit();
    // Tells readers the new zoom.
    void ScaleChanged();

    QImage picture_;
    QScrollArea *scrollArea_;
    QWidget *view_;
    double scale_ = 1;
    bool fitted_ = true;
    bool sized_ = false;
    int wheelTurn_ = 0;  // of Ctrl+wheel, not yet a whole notch
};
