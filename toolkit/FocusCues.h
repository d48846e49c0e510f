// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Focus marks show only while the keyboard is in use, as desktop toolkits
// hide their focus cues until then: from the first key that moves the focus
// or a cursor (Tab, arrows, page keys, F10, Alt, a shortcut) until the next
// mouse click. A mouse user never sees one. Qt's own styles read the same
// state (every window's Qt::WA_KeyboardFocusChange), so the platform's
// buttons, check boxes and choice boxes follow it.

#include <QWidget>

class QPainter;
class QRect;

// Watches the application's input; the program's start does it. Safe to
// call more than once.
void InstallFocusCues();

// True while the keyboard is in use.
bool FocusCuesShown();
// Sets the state and repaints the focused control when it changes.
void ShowFocusCues(bool shown);

// The focus mark of the painted controls: on the outermost pixels of
// `outline`, every other pixel black as the platform's dotted focus
// rectangle, the pixels between white, so that it shows on any picture.
void PaintFocusMark(QPainter &canvas, const QRect &outline);

// A painted control whose look shows whether it has the focus: repainted
// when the focus comes or goes.
template <class Widget>
class TFocusMarked : public Widget {
public:
    using Widget::Widget;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        Widget::focusInEvent(event);
        this->update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        Widget::focusOutEvent(event);
        this->update();
    }
};
