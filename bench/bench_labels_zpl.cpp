// A ZPL label job for a thermal printer over the barcodes of a condition (Code 128 barcodes of
// the demo account, 1,000 and 10,000 of them) on a 50 × 30 mm roll at 203 dpi, written to a
// file, against a plain program that does the same work with the fewest steps: one SELECT of
// the rows' fields through the sqlite3 C API (libpq on PostgreSQL, rows streamed one at a
// time), the same ZPL bytes for each label composed by hand from the template's fixed layout,
// written to a file that is synced (fdatasync, as the job's QSaveFile does) and renamed into
// place. Text the printer's fonts cannot show is drawn as a graphic field with the same glyph
// drawing (DrawFieldText, ZplGraphicField), each distinct text of a field once, its graphic
// field kept for the labels that repeat it, as the job keeps its own; the second template has
// no such text, so that its figures are the job's own overhead alone.
//
// Before anything is timed all files are compared byte for byte. Reported for each template
// and count, medians of rounds in which the sides alternate (A B A B):
//   written   the job's writing (LabelRows + WriteLabelJob, as every label job writes)
//   plain     the plain loop
//   job       the whole job of tessarin-admin labels (RunLabelJob: counting, writing, and each
//             barcode's history recording the label printed, which the plain loop does not do)
//   list read a plain read of the barcode list's own statement over the condition (every
//             field of every row), what the job is weighed against as well
// and the peak memory of each side in a child process at 1,000, 10,000 and 20,000 labels. The
// same on a PostgreSQL server when TESSARIN_PG_SOCKET_DIR names one (scripts/run-bench.sh),
// memory left out there.
//
// Usage: bench_labels_zpl [rounds]; TESSARIN_BENCH_BARCODES sets the account's size (it needs
// 20,000 barcodes of the Code 128 rules), TESSARIN_BENCH_CACHE keeps the account (BenchAccount);
// TESSARIN_BENCH_SERVER_BARCODES the server account's (10,000 of the Code 128 rules).
#include <fcntl.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "BenchAccount.h"
#include "admin/LabelJob.h"
#include "core/ComponentError.h"
#include "gui/labels/LabelDrawing.h"
#include "gui/labels/LabelJobWriter.h"
#include "gui/labels/ZplLabel.h"
#include "labels/LabelTemplateStore.h"
#include "labels/LabelValues.h"
#include "ormalind/ServiceRoot.h"

namespace tessarin::bench {
namespace {

using labels::FieldKind;
using labels::LabelColumn;
using labels::LabelField;
using labels::LabelTemplate;

constexpr int kDpi = 203;
constexpr int kDefaultRounds = 5;
const int kCounts[] = {1000, 10000};
// Memory is measured at one more count, to see whether what grows levels off.
const int kMemoryCounts[] = {1000, 10000, 20000};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The built-in roll of 50 × 30 mm: its stock name and captioned batch are Chinese.
LabelTemplate ChineseRoll() {
    for (const LabelTemplate& t : labels::BuiltInTemplates())
        if (t.page.kind == labels::PageKind::Roll && t.page.labelWidth == 50) return t;
    return labels::BuiltInTemplates().front();
}

// The same roll with fields the printer's fonts show: barcode text, stock code, batch.
LabelTemplate AsciiRoll() {
    LabelTemplate t = ChineseRoll();
    t.name = QStringLiteral("卷标 50×30毫米 西文");
    t.builtIn = false;
    t.fields.resize(1);  // the symbol
    auto text = [](FieldKind kind, LabelColumn column, double y) {
        LabelField f;
        f.kind = kind;
        f.column = column;
        f.x = 2;
        f.y = y;
        f.width = 46;
        f.height = 3.5;
        f.fontPoints = 7;
        return f;
    };
    t.fields.push_back(text(FieldKind::BarCodeText, LabelColumn::StockCode, 16.5));
    t.fields.push_back(text(FieldKind::Column, LabelColumn::StockCode, 20.5));
    t.fields.push_back(text(FieldKind::Column, LabelColumn::Batch, 24.5));
    return t;
}

LabelTemplate TemplateNumber(int n) {
    return n == 0 ? ChineseRoll() : AsciiRoll();
}

// The condition of a job: the barcodes of the two Code 128 rules up to a key.
QString Condition(const QString& lastKey) {
    return QStringLiteral(
               "InventoryBarCodeSet.cRuleId IN ('DM01', 'DM02') AND InventoryBarCodeSet.cBarCode "
               "<= '%1'")
        .arg(lastKey);
}

// ---- the plain program ---------------------------------------------------------------------

// The fields the plain loop reads, the condition's key bound.
const char* kPlainSql =
    "SELECT InventoryBarCodeSet.cBarCode, BarCodeRule.barCodeType, InventoryBarCodeSet.cInvCode,"
    " InventoryBarCodeSet.cInvName, InventoryBarCodeSet.cBatch FROM InventoryBarCodeSet"
    " LEFT JOIN BarCodeRule ON BarCodeRule.ruleId = InventoryBarCodeSet.cRuleId"
    " WHERE InventoryBarCodeSet.cRuleId IN ('DM01', 'DM02') AND InventoryBarCodeSet.cBarCode <= ?"
    " ORDER BY InventoryBarCodeSet.cBarCode";
enum PlainColumn { kBarCode, kType, kStockCode, kStockName, kBatch, kPlainColumns };

// One row of the plain loop's SELECT as the database handed it: UTF-8 texts, null for none.
struct PlainRow {
    const unsigned char* text[kPlainColumns];
    int size[kPlainColumns];
};

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

std::string Num(double value) {
    return std::to_string(std::lround(value));
}

bool PrintableAscii(const unsigned char* text, int size) {
    for (int i = 0; i < size; ++i)
        if (text[i] < 0x20 || text[i] > 0x7e) return false;
    return true;
}

// ^FH field data: ^, ~ and _ as hex.
void AppendFieldData(std::string& out, const unsigned char* text, int size) {
    out += "^FH_^FD";
    for (int i = 0; i < size; ++i) {
        const char c = char(text[i]);
        if (c == '^')
            out += "_5E";
        else if (c == '~')
            out += "_7E";
        else if (c == '_')
            out += "_5F";
        else
            out += c;
    }
    out += "^FS";
}

// A field of the template laid out once: what comes before its data.
struct PlainField {
    const LabelField* field;
    int source = kBarCode;  // the column read
    QString caption;        // before the text, Chinese
    std::string asciiHead;  // ^FO…^A0N…^FB… of a text in the printer's font
    std::string graphicHead;
    QSize graphicSize;
    std::unordered_map<std::string, std::string> graphics;  // drawn, by text
    // The symbol: field width and top in dots, bar height.
    double widthDots = 0;
    double top = 0;
    int height = 0;
};

struct PlainLayout {
    std::string head;
    std::vector<PlainField> fields;
    double dotsPerMm = kDpi / 25.4;

    explicit PlainLayout(const LabelTemplate& t) {
        const double d = dotsPerMm;
        head = "^XA\n^CI28^PW" + Num(t.page.labelWidth * d) + "^LL" + Num(t.page.labelHeight * d) +
               "^LH0,0^BY2,3,10\n";
        for (const LabelField& f : t.fields) {
            PlainField p;
            p.field = &f;
            if (f.kind == FieldKind::Symbol) {
                p.widthDots = f.width * d;
                p.top = f.y * d;
                p.height = int(std::floor(f.height * d));
            } else {
                if (f.kind == FieldKind::Column) {
                    p.source = f.column == LabelColumn::StockCode   ? kStockCode
                               : f.column == LabelColumn::StockName ? kStockName
                               : f.column == LabelColumn::Batch     ? kBatch
                                                                    : -1;
                    if (p.source < 0) Fail("the plain loop reads no such column");
                    if (f.caption) p.caption = labels::InfoOf(f.column).caption + u'：';
                }
                const int h = std::max(9, int(std::lround(f.fontPoints * 25.4 / 72 * d)));
                const char* justify = f.alignment == labels::Alignment::Center  ? "C"
                                      : f.alignment == labels::Alignment::Right ? "R"
                                                                                : "L";
                p.asciiHead = "^FO" + Num(f.x * d) + "," +
                              std::to_string(std::lround(f.y * d + (f.height * d - h) / 2)) +
                              "^A0N," + std::to_string(h) + "," + std::to_string(h * 8 / 10) +
                              "^FB" + Num(f.width * d) + ",1,0," + justify + ",0";
                p.graphicHead = "^FO" + Num(f.x * d) + "," + Num(f.y * d);
                p.graphicSize = QSize(int(std::ceil(f.width * d)), int(std::ceil(f.height * d)));
            }
            fields.push_back(std::move(p));
        }
    }

    // One label of a row: Code 128 barcodes only (the condition's rules).
    void Append(std::string& out, const PlainRow& row) {
        const auto* code = row.text[kBarCode];
        const int codeSize = row.size[kBarCode];
        const auto* type = reinterpret_cast<const char*>(row.text[kType]);
        if (!type || std::strcmp(type, "Code 128") != 0 || !PrintableAscii(code, codeSize))
            Fail("the plain loop prints Code 128 barcodes of printable ASCII only");
        out += head;
        for (PlainField& p : fields) {
            if (p.field->kind == FieldKind::Symbol) {
                // Whole dots for the widest symbol the printer may draw (every character in
                // subset B), aligned in the field, the quiet zone of ten modules inside the field.
                const int modules = 11 * (codeSize + 2) + 13 + 20;
                const int m = int(std::floor(p.widthDots / modules));
                if (m < 1) Fail("the plain loop's symbols take at least one dot a module");
                const double free = p.widthDots - modules * m;
                const double left = p.field->x * dotsPerMm +
                                    (p.field->alignment == labels::Alignment::Center  ? free / 2
                                     : p.field->alignment == labels::Alignment::Right ? free
                                                                                      : 0);
                out += "^FO" + Num(left + 10 * m) + "," + Num(p.top) + "^BY" + std::to_string(m) +
                       ",3," + std::to_string(p.height) + "^BCN," + std::to_string(p.height) +
                       ",N,N,N,A";
                AppendFieldData(out, code, codeSize);
                out += '\n';
                continue;
            }
            const auto* text = row.text[p.source];
            const int size = row.size[p.source];
            if (p.caption.isEmpty() && size == 0) continue;
            if (p.caption.isEmpty() && PrintableAscii(text, size)) {
                out += p.asciiHead;
                AppendFieldData(out, text, size);
                out += '\n';
                continue;
            }
            // Chinese: drawn at the printer's dots by the same glyph drawing the job uses, each
            // text of a field once.
            std::string& kept =
                p.graphics[std::string(reinterpret_cast<const char*>(text), size_t(size))];
            if (!kept.empty()) {
                out += kept;
                continue;
            }
            QImage image(p.graphicSize, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                gui::DrawFieldText(
                    painter, *p.field,
                    p.caption + QString::fromUtf8(reinterpret_cast<const char*>(text), size),
                    QRectF(QPointF(0, 0), QSizeF(image.size())), dotsPerMm);
            }
            const QByteArray graphic = gui::ZplGraphicField(image);
            const size_t start = out.size();
            out += p.graphicHead;
            out.append(graphic.constData(), size_t(graphic.size()));
            out += '\n';
            kept.assign(out, start);
        }
        out += "^XZ\n";
    }
};

// Where the plain loop reads: the account file through the sqlite3 C API, or the server
// through libpq, its rows streamed one at a time (single-row mode).
struct PlainDatabase {
    sqlite3* sqlite = nullptr;
    PGconn* server = nullptr;

    // Each row of a statement, with at most one text bound; `row` is told every field.
    void ForEachRow(const QByteArray& sql, const QByteArray* bound,
                    const std::function<void(const unsigned char* const* texts, const int* sizes,
                                             int fields)>& row) const {
        std::vector<const unsigned char*> texts;
        std::vector<int> sizes;
        if (sqlite) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(sqlite, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
                Fail(sqlite3_errmsg(sqlite));
            if (bound)
                sqlite3_bind_text(statement, 1, bound->constData(), int(bound->size()),
                                  SQLITE_STATIC);
            const int fields = sqlite3_column_count(statement);
            texts.resize(size_t(fields));
            sizes.resize(size_t(fields));
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int c = 0; c < fields; ++c) {
                    texts[size_t(c)] = sqlite3_column_text(statement, c);
                    sizes[size_t(c)] = sqlite3_column_bytes(statement, c);
                }
                row(texts.data(), sizes.data(), fields);
            }
            sqlite3_finalize(statement);
            return;
        }
        QByteArray numbered = sql;
        numbered.replace('?', "$1");
        const char* value = bound ? bound->constData() : nullptr;
        if (!PQsendQueryParams(server, numbered.constData(), bound ? 1 : 0, nullptr, &value,
                               nullptr, nullptr, 0) ||
            !PQsetSingleRowMode(server))
            Fail(PQerrorMessage(server));
        while (PGresult* result = PQgetResult(server)) {
            const ExecStatusType status = PQresultStatus(result);
            if (status == PGRES_SINGLE_TUPLE) {
                const int fields = PQnfields(result);
                texts.resize(size_t(fields));
                sizes.resize(size_t(fields));
                for (int c = 0; c < fields; ++c) {
                    texts[size_t(c)] =
                        PQgetisnull(result, 0, c)
                            ? nullptr
                            : reinterpret_cast<const unsigned char*>(PQgetvalue(result, 0, c));
                    sizes[size_t(c)] = PQgetlength(result, 0, c);
                }
                row(texts.data(), sizes.data(), fields);
            } else if (status != PGRES_TUPLES_OK) {
                Fail(PQresultErrorMessage(result));
            }
            PQclear(result);
        }
    }
};

// The plain program: answers the labels written into `path`, synced and renamed into place.
int PlainJob(const PlainDatabase& database, const LabelTemplate& t, const QByteArray& lastKey,
             const QByteArray& path) {
    PlainLayout layout(t);
    const QByteArray temporary = path + ".part";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) Fail("cannot write " + temporary.toStdString());
    std::string out;
    out.reserve(1 << 17);
    const auto flush = [&] {
        if (::write(fd, out.data(), out.size()) != ssize_t(out.size())) Fail("write failed");
        out.clear();
    };
    int labels = 0;
    PlainRow row;
    database.ForEachRow(kPlainSql, &lastKey,
                        [&](const unsigned char* const* texts, const int* sizes, int) {
                            std::copy(texts, texts + kPlainColumns, row.text);
                            std::copy(sizes, sizes + kPlainColumns, row.size);
                            layout.Append(out, row);
                            ++labels;
                            if (out.size() >= (1 << 16)) flush();
                        });
    flush();
    if (::fdatasync(fd) != 0 || ::close(fd) != 0 ||
        ::rename(temporary.constData(), path.constData()))
        Fail("cannot finish " + path.toStdString());
    return labels;
}

volatile size_t listBytesRead = 0;  // so that the reads are not left out

// A plain read of the barcode list's statement: every field of every row as text.
int PlainList(const PlainDatabase& database, const QByteArray& sql) {
    int rows = 0;
    size_t bytes = 0;
    database.ForEachRow(sql, nullptr, [&](const unsigned char* const*, const int* sizes, int n) {
        for (int c = 0; c < n; ++c) bytes += size_t(sizes[c]);
        ++rows;
    });
    listBytesRead = bytes;
    return rows;
}

// ---- the job -------------------------------------------------------------------------------

QString CompanyName(db::Connection& connection) {
    auto rs = connection.Query(
        QStringLiteral("SELECT cUnitName FROM HalvicSystem.Qm_Account ORDER BY cAcc_Id LIMIT 1"));
    return rs->Eof() ? QString() : rs->Value(0).toString();
}

// The labels of the condition written as every label job writes them.
int WrittenJob(db::Connection& connection, const LabelTemplate& t, const QString& condition,
               const QString& path) {
    labels::LabelJobSettings settings;
    settings.format = labels::LabelFormat::Zpl;
    settings.dpi = kDpi;
    settings.output = path;
    ormalind::ServiceRoot root;
    root.Init(kWorkDate, connection);
    labels::LabelRows rows(root, condition, CompanyName(connection));
    return gui::WriteLabelJob(t, settings, [&](labels::LabelValues& v) { return rows.Next(v); });
}

// The whole job of tessarin-admin labels, the template saved in the account.
int WholeJob(db::Connection& connection, const LabelTemplate& t, const QString& condition,
             const QString& path) {
    admin::LabelJob job;
    job.condition = condition;
    job.templateName = t.name;
    job.format = QStringLiteral("zpl");
    job.dpi = kDpi;
    job.output = path;
    return admin::RunLabelJob(connection, job);
}

// ---- measuring -----------------------------------------------------------------------------

QByteArray KeyOfCount(db::Connection& connection, int count) {
    auto rs = connection.Query(
        QStringLiteral("SELECT cBarCode FROM InventoryBarCodeSet WHERE cRuleId IN ('DM01', 'DM02')"
                       " ORDER BY cBarCode LIMIT 1 OFFSET ?"),
        {count - 1});
    return rs->Eof() ? QByteArray() : rs->Value(0).toString().toUtf8();
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Both sides' files of a template and count, compared byte for byte; false with what differs.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
    if (a == b) return true;
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    std::fprintf(stderr, "files differ at byte %lld of %lld/%lld:\n  job:   %s\n  plain: %s\n",
                 qint64(at), qint64(a.size()), qint64(b.size()),
                 a.mid(std::max<qsizetype>(0, at - 60), 160).constData(),
                 b.mid(std::max<qsizetype>(0, at - 60), 160).constData());
    return false;
}

double Time(const std::function<int()>& work, int expected) {
    QElapsedTimer clock;
    clock.start();
    const int labels = work();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (labels != expected)
        Fail("wrote " + std::to_string(labels) + " labels, not " + std::to_string(expected));
    return seconds;
}

// Run as a child: the peak memory before and after one side's job, in kilobytes.
int TellPeak(const QStringList& args) {
    const QString side = args[0], file = args[1];
    const int count = args[2].toInt();
    const LabelTemplate t = TemplateNumber(args[3].toInt());
    const QString out = args[4];
    auto connection = db::Connection::Open(file, db::OpenMode::Existing);
    const QByteArray key = KeyOfCount(*connection, count);
    sqlite3* handle = nullptr;
    if (side == u"plain") {
        connection.reset();
        sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    }
    // The fonts and the glyph drawing set up before the peak is taken, on both sides.
    {
        QImage warm(64, 32, QImage::Format_RGB32);
        QPainter painter(&warm);
        gui::DrawFieldText(painter, t.fields.back(), QStringLiteral("批号：预热"),
                           QRectF(0, 0, 64, 32), kDpi / 25.4);
    }
    const qint64 before = PeakKilobytes();
    int labels = 0;
    if (side == u"plain") {
        labels = PlainJob({handle, nullptr}, t, key, out.toUtf8());
        sqlite3_close(handle);
    } else {
        labels = WholeJob(*connection, t, Condition(QString::fromUtf8(key)), out);
    }
    std::printf("%lld %lld %d\n", before, PeakKilobytes(), labels);
    return 0;
}

struct Peak {
    qint64 before = 0, peak = 0;
};

Peak ChildPeak(const QString& side, const QString& file, int count, int templateNumber,
               const QString& out) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--tell-peak"), side, file, QString::number(count),
                 QString::number(templateNumber), out});
    child.waitForFinished(-1);
    const QList<QByteArray> told = child.readAllStandardOutput().trimmed().split(' ');
    if (told.size() != 3 || told[2].toInt() != count)
        Fail("the child measuring memory failed: " + child.readAllStandardError().toStdString());
    return {told[0].toLongLong(), told[1].toLongLong()};
}

// Times both sides on one database, the account's connection and the plain loop's.
int Compare(db::Connection& connection, const PlainDatabase& handle, const char* database,
            int rounds) {
    labels::LabelTemplateStore(connection).Save(AsciiRoll());
    QTemporaryDir dir;
    const QString jobFile = dir.filePath(QStringLiteral("job.zpl"));
    const QString wholeFile = dir.filePath(QStringLiteral("whole.zpl"));
    const QByteArray plainFile = dir.filePath(QStringLiteral("plain.zpl")).toUtf8();

    std::printf(
        "%s: ZPL labels at %d dpi on a 50 x 30 mm roll, Code 128 barcodes of the demo account,"
        " %d rounds: medians in seconds; ratios are the medians of each round's own\n",
        database, kDpi, rounds);
    for (int templateNumber = 0; templateNumber < 2; ++templateNumber) {
        const LabelTemplate t = TemplateNumber(templateNumber);
        for (const int count : kCounts) {
            const QByteArray key = KeyOfCount(connection, count);
            if (key.isEmpty()) Fail("the account holds fewer Code 128 barcodes than asked");
            const QString condition = Condition(QString::fromUtf8(key));
            const QByteArray listSql =
                ormalind::BarCodeSetManager::ListStatement(condition).toUtf8();
            const QString plainPath = QString::fromUtf8(plainFile);
            // The same bytes first.
            WrittenJob(connection, t, condition, jobFile);
            const QByteArray written = ReadAll(jobFile);
            WholeJob(connection, t, condition, wholeFile);
            if (!SameBytes(written, ReadAll(wholeFile))) return 1;
            PlainJob(handle, t, key, plainFile);
            if (!SameBytes(written, ReadAll(plainPath))) return 1;
            if (PlainList(handle, listSql) != count) Fail("the list read other rows");

            struct Series {
                const char* name;
                std::function<int()> work;
                std::vector<double> seconds = {};
            };
            std::vector<Series> series = {
                {"written", [&] { return WrittenJob(connection, t, condition, jobFile); }},
                {"plain", [&] { return PlainJob(handle, t, key, plainFile); }},
                {"job", [&] { return WholeJob(connection, t, condition, wholeFile); }},
                {"list read", [&] { return PlainList(handle, listSql); }}};
            for (int round = 0; round < rounds; ++round)
                for (Series& one : series) one.seconds.push_back(Time(one.work, count));
            const auto ratio = [&](int a, int b) {
                std::vector<double> r;
                for (int i = 0; i < rounds; ++i)
                    r.push_back(series[size_t(a)].seconds[size_t(i)] /
                                series[size_t(b)].seconds[size_t(i)]);
                return Median(r);
            };
            std::printf("%s, %d labels, %lld bytes, %lld graphic fields\n ",
                        templateNumber == 0 ? "Chinese text as graphics (built-in template)"
                                            : "printer fonts only",
                        count, qint64(written.size()), qint64(written.count("^GFA")));
            for (const Series& one : series) std::printf(" %s %.3f", one.name, Median(one.seconds));
            std::printf(
                "\n  written/plain %.2f  job/plain %.2f  written/list %.2f  job/list %.2f\n",
                ratio(0, 1), ratio(2, 1), ratio(0, 3), ratio(2, 3));
            std::fflush(stdout);
        }
    }
    return 0;
}

int Run(int rounds) {
    BenchAccount account(EnvCount("TESSARIN_BENCH_BARCODES", 40000));
    sqlite3* handle = account.OpenPlain();
    if (!handle) Fail("cannot open the account file");
    if (Compare(*account.connection, {handle, nullptr}, "SQLite", rounds) != 0) return 1;
    sqlite3_close(handle);

    QTemporaryDir dir;
    std::printf("peak memory of a child writing the labels (kB: before the job, peak, growth)\n");
    for (int templateNumber = 0; templateNumber < 2; ++templateNumber)
        for (const char* side : {"job", "plain"}) {
            std::printf("  %-18s %-5s",
                        templateNumber == 0 ? "Chinese (built-in)" : "printer fonts", side);
            for (const int count : kMemoryCounts) {
                const Peak p = ChildPeak(QString::fromLatin1(side), account.file, count,
                                         templateNumber, dir.filePath(QStringLiteral("peak.zpl")));
                const qint64 growth = p.peak - p.before;
                std::printf("   %6d: %7lld %7lld %+6lld", count, p.before, p.peak, growth);
            }
            std::printf("\n");
        }
    std::fflush(stdout);

    ServerBenchAccount server(EnvCount("TESSARIN_BENCH_SERVER_BARCODES", 20000));
    if (!server.Valid()) {
        std::printf("PostgreSQL: left out, TESSARIN_PG_SOCKET_DIR names no server\n");
        return 0;
    }
    PGconn* conn = PQconnectdb(server.ConnInfo().constData());
    if (PQstatus(conn) != CONNECTION_OK) Fail(PQerrorMessage(conn));
    const int failed = Compare(*server.connection, {nullptr, conn}, "PostgreSQL", rounds);
    PQfinish(conn);
    return failed;
}

}  // namespace
}  // namespace tessarin::bench

int main(int argc, char** argv) {
    using namespace tessarin::bench;
    // Fonts for the graphic fields; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        if (argc == 7 && qstrcmp(argv[1], "--tell-peak") == 0)
            return TellPeak(app.arguments().mid(2));
        return Run(argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultRounds);
    } catch (const tessarin::ComponentError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }
}
