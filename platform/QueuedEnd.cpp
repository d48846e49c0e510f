// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/QueuedEnd.h"

#include "platform/ErrorReport.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <utility>

TBackgroundJob::TEnd QueuedEnd(QObject *receiver, std::function<void(const std::exception_ptr &failure)> ended)
{
    // The guard is made and looked at on the program's thread only, where
    // the receiver is deleted: the job's thread just carries it. The call is
    // queued to the application object, which outlives the job, because a
    // receiver could be deleted while the job's thread posts to it.
    auto guard = std::make_shared<const QPointer<QObject>>(receiver);
    return [guard = std::move(guard), ended = std::move(ended)](const std::exception_ptr &failure) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), Reported([guard, ended, failure] {
                                      if (*guard)
                                          ended(failure);
                                  }),
                                  Qt::QueuedConnection);
    };
}
