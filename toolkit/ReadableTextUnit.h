// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A keyboard stop over a painted text, so that the text can be reached and
// read from the keyboard: Tab reaches it, a caret moves through it (arrows by
// character and line, Ctrl+arrows by word, Home/End, Ctrl+Home/End), and
// readers follow the caret. It paints nothing but its focus mark while the
// keyboard is in use, and lets the mouse through to what lies below.

#include "toolkit/FocusCues.h"

#include <QFont>
#include <QString>

class TReadableText : public TFocusMarked<QWidget> {
public:
    explicit TReadableText(QWidget *parent);

    // The text as painted under the stop, lines ending at "\n", its first
    // line at the stop's top-left in font; the caret goes to its start.
    void SetText(const QString &text, const QFont &font);
    const QString &Text() const { return text_; }
    const QFont &TextFont() const { return font_; }
    int Caret() const { return caret_; }
    // Moves the caret to offset (clamped to the text) and tells readers.
    void SetCaret(int offset);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the caret goes for a key; -1 for a key it does not move on.
    int CaretForKey(const QKeyEvent &key) const;
    QString text_;
    QFont font_;
    int caret_ = 0;
};
