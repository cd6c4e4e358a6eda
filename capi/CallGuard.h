#pragma once

#include <QString>
#include <functional>

#include "capi/tessarin.h"

namespace tessarin::capi {

// A call refused at the boundary itself: a bad handle or argument.
struct CallRefusal {
    tsr_status status;
    QString text;
};

// Runs a call's work: answers TSR_OK, or the status of what it raised with its text kept for
// tsr_last_error. Nothing raised leaves.
tsr_status Guarded(const std::function<void()>& work);

// An argument's text: null is refused unless optional (then empty), as is text not UTF-8.
QString TextArgument(const char* text, const char* what, bool optional = false);
// Refuses a null pointer for an answer.
void RequireOut(const void* out, const char* what);

// A text handed out: the caller gives it back with tsr_free.
char* HandedOut(const QString& text);

}  // namespace tessarin::capi
