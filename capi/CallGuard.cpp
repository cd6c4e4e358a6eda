/*
 * Forms the boundary between C callers and the C++ code behind them. Work runs inside Guarded,
 * which turns exceptions into a status and stores their text per thread for tsr_last_error. The
 * argument helpers raise CallRefusal, so they belong inside that work.
 */
#include "capi/CallGuard.h"

#include <QStringDecoder>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/ComponentError.h"

namespace tessarin::capi {

namespace {

// One text per thread: a failure has to be asked for on the thread that made the call.
thread_local std::string lastError;

tsr_status StatusOf(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::Unique:
            return TSR_DUPLICATE;
        case ErrorKind::Locked:
            return TSR_BUSY;
        default:
            return TSR_REFUSED;
    }
}

tsr_status Failed(tsr_status status, const QString& text) {
    lastError = text.toStdString();
    return status;
}

}  // namespace

tsr_status Guarded(const std::function<void()>& work) {
    try {
        work();
        // Success clears the text, so an earlier failure does not linger.
        lastError.clear();
        return TSR_OK;
    } catch (const CallRefusal& e) {
        return Failed(e.status, e.text);
    } catch (const ComponentError& e) {
        return Failed(StatusOf(e.Kind()), e.Description());
    } catch (const std::bad_alloc&) {
        return Failed(TSR_FAILED, QStringLiteral("内存不足"));
    } catch (const std::exception& e) {
        return Failed(TSR_FAILED, QStringLiteral("内部错误：%1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        return Failed(TSR_FAILED, QStringLiteral("未知错误"));
    }
}

QString TextArgument(const char* text, const char* what, bool optional) {
    if (text == nullptr) {
        if (optional) return {};
        throw CallRefusal{TSR_BAD_ARGUMENT, QStringLiteral("缺少参数%1").arg(QLatin1String(what))};
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being held for
    // more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(QByteArrayView(text, qsizetype(std::strlen(text))));
    if (utf8.hasError())
        throw CallRefusal{TSR_BAD_ARGUMENT,
                          QStringLiteral("参数%1不是有效的 UTF-8 文字").arg(QLatin1String(what))};
    return decoded;
}

void RequireOut(const void* out, const char* what) {
    if (out == nullptr)
        throw CallRefusal{TSR_BAD_ARGUMENT, QStringLiteral("缺少参数%1").arg(QLatin1String(what))};
}

char* HandedOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Allocated with malloc because tsr_free uses free; the extra byte takes the terminating zero.
    char* copy = static_cast<char*>(std::malloc(size_t(bytes.size()) + 1));
    if (copy == nullptr) throw std::bad_alloc();
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()) + 1);
    return copy;
}

}  // namespace tessarin::capi

extern "C" {

const char* tsr_last_error(void) {
    // The pointer is good only until this thread's next guarded call changes the text.
    return tessarin::capi::lastError.c_str();
}

void tsr_free(char* text) {
    std::free(text);
}
}
