// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A background job's end handed to the program's thread. The catalog's jobs
// tell their end on their own thread through a plain callback; this one
// queues it on to an object of the program's thread, which may be gone by
// then.

#include "catalog/BackgroundWork.h"

#include <exception>
#include <functional>

class QObject;

// The end for a TBackgroundJob, made on the program's thread for a receiver
// that lives there: called on the job's thread, it queues ended(failure) to
// the program's thread, where it runs only if the receiver still exists (a
// page or window deleted meanwhile gets nothing). What ended throws is
// reported. The application object must outlive the job.
TBackgroundJob::TEnd QueuedEnd(QObject *receiver, std::function<void(const std::exception_ptr &failure)> ended);
