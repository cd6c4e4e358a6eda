// tessarin-admin: creates the demo account and brings account databases to the current schema.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <optional>

#include "LabelsCommand.h"
#include "barcodeserver/DemoBarcodes.h"
#include "core/ComponentError.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "db/Schema.h"

namespace {

using tessarin::ComponentError;
using tessarin::ErrorKind;
namespace db = tessarin::db;

constexpr int kDefaultBarcodes = 5000;

const char* const kUsage =
    "用法：\n"
    "  tessarin-admin create-demo --db 位置 [--barcodes 数量]\n"
    "      创建演示账套：建立数据库（不存在时），更新数据库结构，写入系统数据（账套、用户、权限）\n"
    "      和基础档案（存货分类、存货、计量单位、仓库、货位、供应商、自定义项），再生成条码规则、\n"
    "      规则分配和指定数量的条码（默认 5000 个）。\n"
    "  tessarin-admin migrate --db 位置\n"
    "      建立数据库（不存在时）并把数据库结构更新到当前版本；已是当前版本时不做任何改动。\n"
    "  tessarin-admin labels --db 位置 [--where 条件] --out 文件.pdf\n"
    "      把条码打印成A4标签页（PDF）：每个条码一张标签，有条码符号、条码文字、存货编码和名称；\n"
    "      条件是条码列表各列上的 SQL 条件（例如 \"InventoryBarCodeSet.bAbandon=0\"），\n"
    "      作为一条只读语句执行；标签尺寸和行列数来自设置 Labels（默认 3×8 张 70×37 毫米）。\n"
    "  tessarin-admin --help\n"
    "      显示本说明。\n"
    "\n"
    "位置：\n"
    "  SQLite 账套文件路径，例如 /data/001.sqlite（系统数据库是同目录下的 001.system.sqlite）；\n"
    "  或 PostgreSQL 地址，例如 postgresql://用户@/数据库名?host=/套接字目录\n"
    "  或 postgresql://用户:密码@主机:端口/数据库名（数据库不存在时连接 postgres "
    "数据库创建它）。\n";

QTextStream& Out() {
    static QTextStream out(stdout);
    return out;
}
QTextStream& Err() {
    static QTextStream err(stderr);
    return err;
}

struct Options {
    QString command;
    QString location;
    int barcodes = kDefaultBarcodes;
    QString condition;  // labels: which barcodes
    QString output;     // labels: the PDF file
};

// Reads the command line; raises ComponentError with the reason for anything it cannot use.
Options Parse(const QStringList& args) {
    Options o;
    if (args.isEmpty()) throw ComponentError(ErrorKind::Usage, "Admin", QStringLiteral("缺少命令"));
    o.command = args[0];
    if (o.command != u"create-demo" && o.command != u"migrate" && o.command != u"labels")
        throw ComponentError(ErrorKind::Usage, "Admin",
                             QStringLiteral("不认识的命令'%1'").arg(o.command));
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                throw ComponentError(ErrorKind::Usage, "Admin",
                                     QStringLiteral("参数'%1'缺少取值").arg(a));
            return args[++i];
        };
        if (a == u"--db") {
            o.location = value();
        } else if (a == u"--barcodes" && o.command == u"create-demo") {
            const QString text = value();
            bool ok = false;
            o.barcodes = text.toInt(&ok);
            if (!ok || o.barcodes < 0)
                throw ComponentError(ErrorKind::Usage, "Admin",
                                     QStringLiteral("条码数量'%1'不是有效的非负整数").arg(text));
        } else if (a == u"--where" && o.command == u"labels") {
            o.condition = value();
        } else if (a == u"--out" && o.command == u"labels") {
            o.output = value();
        } else {
            throw ComponentError(ErrorKind::Usage, "Admin",
                                 QStringLiteral("不认识的参数'%1'").arg(a));
        }
    }
    if (o.location.trimmed().isEmpty())
        throw ComponentError(ErrorKind::Usage, "Admin", QStringLiteral("缺少参数 --db"));
    if (o.command == u"labels" && o.output.trimmed().isEmpty())
        throw ComponentError(ErrorKind::Usage, "Admin", QStringLiteral("缺少参数 --out"));
    return o;
}

void MigrateAndReport(db::Connection& c) {
    const int before = db::SchemaVersionOf(c);
    db::Migrate(c);
    const int after = db::SchemaVersionOf(c);
    if (after == before)
        Out() << QStringLiteral("数据库结构已是最新版本（第%1版）：%2\n")
                     .arg(after)
                     .arg(c.Location());
    else
        Out() << QStringLiteral("数据库结构已从第%1版更新到第%2版：%3\n")
                     .arg(before)
                     .arg(after)
                     .arg(c.Location());
    Out().flush();
}

void CreateDemo(db::Connection& c, int barcodes) {
    MigrateAndReport(c);
    db::CreateDemoReferenceData(c);
    Out() << QStringLiteral("已写入演示账套'%1'（%2）的系统数据和基础档案\n")
                 .arg(db::demo::kAccountId, db::demo::kCompanyName);
    Out().flush();
    tessarin::ormalind::CreateDemoBarcodes(c, barcodes, [](qint64 done, qint64 total) {
        Out() << QStringLiteral("\r已生成条码 %1/%2").arg(done).arg(total);
        Out().flush();
    });
    Out() << QStringLiteral(
        "\n演示账套创建完成，用户：demo（全部权限）、viewer（只有查看权限）、"
        "limited（限定存货和仓库）、guest（没有权限）\n");
    Out().flush();
}

void WriteLabels(db::Connection& c, const Options& o) {
    const int written =
        tessarin::admin::WriteBarcodeLabels(c, o.condition, o.output, [](int done, int total) {
            Out() << QStringLiteral("\r已写入标签页 %1/%2").arg(done).arg(total);
            Out().flush();
        });
    Out() << QStringLiteral("\n已把 %1 个条码的标签写入 %2\n").arg(written).arg(o.output);
    Out().flush();
}

}  // namespace

int main(int argc, char** argv) {
    // Labels are drawn with the fonts of Qt GUI, which needs a platform: off screen when the
    // machine has no display.
    const bool drawing = argc > 1 && qstrcmp(argv[1], "labels") == 0;
    if (drawing && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = drawing
                                                ? std::make_unique<QGuiApplication>(argc, argv)
                                                : std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = app->arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        Out() << QString::fromUtf8(kUsage);
        return 0;
    }
    try {
        const Options o = Parse(args);
        auto connection = db::Connection::Open(o.location, db::OpenMode::CreateIfMissing);
        if (o.command == u"migrate")
            MigrateAndReport(*connection);
        else if (o.command == u"labels")
            WriteLabels(*connection, o);
        else
            CreateDemo(*connection, o.barcodes);
        return 0;
    } catch (const ComponentError& e) {
        Out().flush();
        Err() << QStringLiteral("错误：") << e.Description() << u'\n';
        if (e.Kind() == ErrorKind::Usage) Err() << QString::fromUtf8(kUsage);
        Err().flush();
        return 1;
    } catch (const std::exception& e) {
        Err() << QStringLiteral("错误：") << QString::fromUtf8(e.what()) << u'\n';
        Err().flush();
        return 1;
    }
}
