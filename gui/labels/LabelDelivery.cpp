/*
 * Delivers a spooled label job to a CUPS queue or straight to a printer's TCP port. A printer name
 * is first parsed into a destination, whose kind later picks the path. Both paths block and read
 * the file in chunks, so a large job is not held whole in memory. Failures are reported with a
 * message that names the destination or the cause.
 */
#include "gui/labels/LabelDelivery.h"

#include <cups/cups.h>

#include <QFile>
#include <QTcpSocket>
#include <QUrl>

#include "core/Assert.h"

namespace tessarin::gui {

namespace {

constexpr qint64 kChunk = 64 * 1024;
constexpr int kConnectMs = 10000;
// Bounds each wait for progress, not the whole job: a slow printer that keeps taking data is not
// cut off.
constexpr int kWriteMs = 30000;

QString CupsReason() {
    return QString::fromUtf8(cupsLastErrorString());
}

void SendToCups(QFile& job, const LabelDestination& to, LabelFormat format, const QString& title) {
    const QByteArray queue = to.target.toUtf8();
    // The lookup only tells an unreachable service from an unknown queue. The later calls go by
    // queue name, so the copy is freed at once.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    Assert(dest != nullptr, cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
                                ? QStringLiteral("不能连接打印服务（CUPS）：%1").arg(CupsReason())
                                : QStringLiteral("没有名为“%1”的打印机").arg(to.target));
    cupsFreeDests(1, dest);
    const QByteArray name = title.toUtf8();
    const int id =
        cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), name.constData(), 0, nullptr);
    Assert(id > 0, QStringLiteral("不能在%1上建立打印作业：%2").arg(to.Described(), CupsReason()));
    // ZPL goes raw so that CUPS filters leave the printer commands alone. Everything else goes as
    // PDF, which holds because DeliverSpooledJob turns PNG away.
    const char* mime = format == LabelFormat::Zpl ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
    bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, queue.constData(), id, name.constData(), mime,
                                  1) == HTTP_STATUS_CONTINUE;
    while (sent && !job.atEnd()) {
        const QByteArray chunk = job.read(kChunk);
        sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), size_t(chunk.size())) ==
               HTTP_STATUS_CONTINUE;
    }
    // The document is finished even after a failed write, and both results count. The job already
    // exists by now, so an incomplete one has to be cancelled.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.constData()) == IPP_STATUS_OK;
    if (!sent || !finished) {
        // Taken before the cancel, which is a CUPS request itself and may replace the last error.
        const QString reason = CupsReason();
        cupsCancelJob(queue.constData(), id);
        RaiseError(QStringLiteral("标签没有送到%1，作业已取消：%2").arg(to.Described(), reason));
    }
}

// What went wrong with a socket, in the user's words.
QString SocketReason(const QTcpSocket& socket) {
    switch (socket.error()) {
        case QAbstractSocket::ConnectionRefusedError:
            return QStringLiteral("对方没有接受连接");
        case QAbstractSocket::RemoteHostClosedError:
            return QStringLiteral("对方关闭了连接");
        case QAbstractSocket::HostNotFoundError:
            return QStringLiteral("找不到这台主机");
        case QAbstractSocket::SocketTimeoutError:
            return QStringLiteral("等待超时");
        case QAbstractSocket::NetworkError:
            return QStringLiteral("网络不通");
        case QAbstractSocket::UnknownSocketError:
            // A refused connection in blocking use comes without its kind.
            return QStringLiteral("对方没有接受连接");
        default:
            return socket.errorString();
    }
}

// Sends the file's bytes unchanged, whatever the format. There is no job to cancel here: bytes
// sent before a failure stay sent.
void SendToRawPort(QFile& job, const LabelDestination& to) {
    QTcpSocket socket;
    socket.connectToHost(to.target, to.port);
    Assert(socket.waitForConnected(kConnectMs),
           QStringLiteral("不能连接%1：%2").arg(to.Described(), SocketReason(socket)));
    while (!job.atEnd()) {
        const QByteArray chunk = job.read(kChunk);
        Assert(socket.write(chunk) == chunk.size(),
               QStringLiteral("向%1发送标签失败：%2").arg(to.Described(), SocketReason(socket)));
        // write() only fills Qt's buffer. Draining it before the next read keeps at most one chunk
        // queued and brings a broken connection to light here.
        while (socket.bytesToWrite() > 0)
            Assert(
                socket.waitForBytesWritten(kWriteMs),
                QStringLiteral("向%1发送标签失败：%2").arg(to.Described(), SocketReason(socket)));
    }
    socket.disconnectFromHost();
    // With nothing left to write the socket may already be unconnected, a state in which
    // waitForDisconnected must not be called.
    if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(kWriteMs);
}

}  // namespace

LabelDestination LabelDestination::Printer(const QString& name) {
    const QString trimmed = name.trimmed();
    Assert(!trimmed.isEmpty(), QStringLiteral("没有指定打印机"));
    if (!trimmed.startsWith(QStringLiteral("socket://"), Qt::CaseInsensitive))
        return {Kind::CupsQueue, trimmed};
    const QUrl url(trimmed);
    Assert(url.isValid() && !url.host().isEmpty() && url.port(9100) > 0,
           QStringLiteral("网络打印机地址“%1”不正确，应为 socket://主机:端口").arg(trimmed));
    return {Kind::RawPort, url.host(), quint16(url.port(9100))};
}

QString LabelDestination::Described() const {
    switch (kind) {
        case Kind::File:
            return QStringLiteral("文件“%1”").arg(target);
        case Kind::CupsQueue:
            return QStringLiteral("打印机“%1”").arg(target);
        case Kind::RawPort:
            return QStringLiteral("网络打印机%1:%2").arg(target).arg(port);
    }
    return target;
}

// Takes only printer destinations, with PDF or ZPL. The spool file is read but not removed, and
// the title is used only by CUPS, as job and document name.
void DeliverSpooledJob(const QString& spoolPath, const LabelDestination& destination,
                       LabelFormat format, const QString& title) {
    Assert(destination.kind != LabelDestination::Kind::File, QStringLiteral("标签已写入文件"));
    Assert(format != LabelFormat::Png, QStringLiteral("PNG标签只能写入文件，打印请用 pdf 或 zpl"));
    QFile job(spoolPath);
    Assert(job.open(QIODevice::ReadOnly),
           QStringLiteral("不能读取待打印的标签：%1").arg(job.errorString()));
    if (destination.kind == LabelDestination::Kind::CupsQueue)
        SendToCups(job, destination, format, title);
    else
        SendToRawPort(job, destination);
}

}  // namespace tessarin::gui
