// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Events are public function fields, raised only when set, sender first.

#include <QObject>

#include <functional>

using TNotifyEvent = std::function<void(QObject *sender)>;

inline void Raise(const TNotifyEvent &event, QObject *sender)
{
    if (event)
        event(sender);
}
