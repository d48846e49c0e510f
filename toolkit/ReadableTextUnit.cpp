// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/ReadableTextUnit.h"

#include "toolkit/FocusCues.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>

// Moves a caret through a text that this widget holds but does not paint, and reports the caret to
// assistive technology. A key press goes to CaretForKey, which works out the new offset from
// caret_ and text_ and changes nothing; SetCaret then clamps, stores and announces it. A result of
// -1 hands the key to the base class instead.
TReadableText::TReadableText(QWidget *parent) : TFocusMarked<QWidget>(parent)
{
    // The keyboard's stop only: a click neither focuses it nor stops at it.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TReadableText::SetText(const QString &text, const QFont &font)
{
    text_ = text;
    font_ = font;
    // An offset kept from the old text could lie past the end of the new one.
    caret_ = 0;
}

void TReadableText::SetCaret(int offset)
{
    caret_ = std::clamp(offset, 0, static_cast<int>(text_.size()));
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, caret_);
        QAccessible::updateAccessibility(&moved);
    }
}

int TReadableText::CaretForKey(const QKeyEvent &key) const
{
    const int size = static_cast<int>(text_.size());
    const bool control = key.modifiers() & Qt::ControlModifier;
    // Given -1, lastIndexOf would search from the text's end, so caret 0 is handled apart. In
    // "ab\ncd" with the caret at 4, the newline at 2 gives line start 3.
    const int lineStart = caret_ > 0 ? static_cast<int>(text_.lastIndexOf(u'\n', caret_ - 1)) + 1 : 0;
    const auto lineEnd = [&](int from) {
        const int end = static_cast<int>(text_.indexOf(u'\n', from));
        return end < 0 ? size : end;
    };
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool right = key.key() == Qt::Key_Right;
        if (!control)
            return std::clamp(caret_ + (right ? 1 : -1), 0, size);
        QTextBoundaryFinder words(QTextBoundaryFinder::Word, text_);
        words.setPosition(caret_);
        qsizetype at = right ? words.toNextBoundary() : words.toPreviousBoundary();
        // Past the gaps between words, to the start of the next word.
        while (at >= 0 && at < size && !(words.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
            at = right ? words.toNextBoundary() : words.toPreviousBoundary();
        // -1 means that no boundary was left in that direction.
        return at < 0 ? (right ? size : 0) : static_cast<int>(at);
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int column = caret_ - lineStart;
        if (key.key() == Qt::Key_Up) {
            if (lineStart == 0)
                return -1;
            // The newline at lineStart - 1 ends the line above, so the search starts before it.
            // From offset 7 in "ab\nlong", column 4 is cut to 2, the end of "ab".
            const int above = lineStart > 1 ? static_cast<int>(text_.lastIndexOf(u'\n', lineStart - 2)) + 1 : 0;
            return std::min(above + column, lineStart - 1);
        }
        const int end = lineEnd(caret_);
        // After a trailing newline, end is size - 1 here, so Down still reaches the empty last
        // line.
        if (end >= size)
            return -1;
        return std::min(end + 1 + column, lineEnd(end + 1));
    }
    case Qt::Key_Home: return control ? 0 : lineStart;
    case Qt::Key_End: return control ? size : lineEnd(caret_);
    default: return -1;
    }
}

void TReadableText::keyPressEvent(QKeyEvent *event)
{
    const int to = CaretForKey(*event);
    if (to < 0) {
        // Up on the first line, Down on the last and other keys go on to
        // the page (its scrolling).
        QWidget::keyPressEvent(event);
        return;
    }
    SetCaret(to);
}

void TReadableText::paintEvent(QPaintEvent *)
{
    if (hasFocus() && FocusCuesShown()) {
        QPainter canvas(this);
        PaintFocusMark(canvas, rect());
    }
}
