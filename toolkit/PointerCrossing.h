// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The pointer crossing into and out of a control, sent to it as Qt sends
// it: for controls shown where no pointer moves (the gallery's exhibits, the
// tests).

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QPointF>
#include <QWidget>

inline void SendPointerEnter(QWidget *widget, QPointF at = QPointF(1, 1))
{
    QEnterEvent enter(at, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &enter);
}

inline void SendPointerLeave(QWidget *widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}
