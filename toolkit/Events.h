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
