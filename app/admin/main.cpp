// tessarin-admin: creates the demo account and brings account databases to the current schema.
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <optional>

#include "BarCodeCommands.h"
#include "LabelJob.h"
#include "LabelsCommand.h"
#include "core/ComponentError.h"
#include "db/Connection.h"
#include "db/DemoAccount.h"
#include "db/Location.h"
#include "db/Schema.h"
#include "db/ServerAdministrator.h"
#include "ormalind/BarCodeHistory.h"
#include "ormalind/DemoBarcodes.h"

namespace {

using tessarin::ComponentError;
using tessarin::ErrorKind;
namespace db = tessarin::db;

// The usage text below states this number too, so the two have to change together.
constexpr int kDefaultBarcodes = 5000;

// Printed by --help on standard output and after a usage error on standard error. It is a narrow
// literal, so both places decode it with QString::fromUtf8. Options are matched by hand in Parse;
// a change there needs its line here.
const char* const kUsage =
    "用法：\n"
    "  tessarin-admin create-demo --db 位置 [--admin 管理员地址] [--barcodes 数量]\n"
    "      创建演示账套：建立数据库（不存在时），更新数据库结构，写入系统数据（账套、用户、权限）\n"
    "      和基础档案（存货分类、存货、计量单位、仓库、货位、供应商、自定义项），再生成条码规则、\n"
    "      规则分配和指定数量的条码（默认 5000 个）。\n"
    "  tessarin-admin migrate --db 位置 [--admin 管理员地址]\n"
    "      把已有账套的数据库结构更新到当前版本；已是当前版本时不做任何改动。\n"
    "  --admin（只用于 PostgreSQL）：先以数据库服务器的超级用户（例如\n"
    "      postgresql://postgres@/postgres?host=/run/postgresql）建立 --db 地址中的登录角色\n"
    "      "
    "（不是超级用户，可带密码）、它拥有的数据库和查询条件使用的只读角色，再以这个角色执行命令；\n"
    "      账套本身不接受超级用户连接。\n"
    "  tessarin-admin labels --db 位置 [--where 条件] --out 文件.pdf\n"
    "  tessarin-admin labels --db 位置 [--where 条件] [--template 模板] [--format pdf|png|zpl]\n"
    "        [--dpi 203|300] [--copies 份数] (--out 文件 | --printer 队列|socket://主机:端口)\n"
    "      把条码打印成A4标签页（PDF）：每个条码一张标签，有条码符号、条码文字、存货编码和名称；\n"
    "      条件是条码列表各列上的 SQL 条件（例如 \"InventoryBarCodeSet.bAbandon=0\"），\n"
    "      作为一条只读语句执行；标签尺寸和行列数来自设置 Labels（默认 3×8 张 70×37 毫米）。\n"
    "      没有符合条件的条码时不写文件，以状态 1 结束。\n"
    "      给出 --template、--format 或 --printer 时按标签模板输出：内置模板和账套中保存的模板，\n"
    "      PDF、PNG 或热敏打印机的 ZPL（203 或 300 dpi），写入文件或送到 CUPS 队列、网络打印机\n"
    "      的原始端口；送出失败时说明原因，不打印任何标签。\n"
    "  tessarin-admin generate --db 位置 --stock 存货编码 --count 数量 [--batch 批号]\n"
    "                 [--production 生产日期] [--expiry 失效日期] [--price 单价] [--vendor "
    "供应商编码]\n"
    "                 [--warehouse 仓库编码] [--position 货位编码] [--unit 计量单位编码]\n"
    "      按存货的条码规则批量生成条码（最多 100000 个），流水号连续，每 1000 个一个事务。\n"
    "  tessarin-admin import --db 位置 文件 [--check | --all-or-nothing] [--report 报告.xlsx]\n"
    "      从 XLSX 或 CSV 文件（UTF-8、GBK 或 "
    "GB18030，自动识别）导入条码，第一行是条码列表的栏目名称，\n"
    "      必须有“条形码”和“存货编码”列。先逐行检查，把有错误的行（行号、内容、原因）写入报告\n"
    "      （默认是文件旁的“文件名-错误报告.xlsx”），再导入正确的行；--check 只检查不导入，\n"
    "      --all-or-nothing 有任何错误行时什么都不导入，以状态 1 "
    "结束。已经存在且内容相同的条码不会重复导入。\n"
    "  tessarin-admin verify-history --db 位置\n"
    "      检查条码历史：每个条码的事件按顺序用 SHA-256 链接，逐个核对事件的内容和它与上一事件的\n"
    "      链接；完整时以状态 0 结束，否则报告第一个不符的事件并以状态 2 结束。\n"
    "  tessarin-admin --help\n"
    "      显示本说明。\n"
    "\n"
    "只有 create-demo 会建立不存在的账套；其他命令遇到不存在的账套时报错，不建立任何文件。\n"
    "\n"
    "位置：\n"
    "  SQLite 账套文件路径，例如 /data/001.sqlite（系统数据库是同目录下的 001.system.sqlite）；\n"
    "  或 PostgreSQL 地址，例如 postgresql://用户@/数据库名?host=/套接字目录\n"
    "  或 postgresql://用户:密码@主机:端口/数据库名（数据库不存在时连接 postgres "
    "数据库创建它）。\n";

// One stream for the whole program, made on first use. QTextStream keeps its own buffer, so the
// functions below flush after each message to make it appear at once and before any error text.
QTextStream& Out() {
    static QTextStream out(stdout);
    return out;
}
QTextStream& Err() {
    static QTextStream err(stderr);
    return err;
}

// Progress of a long step: rewritten in place on a terminal; elsewhere (a log, a pipe) one
// line a step, so that the lines stay readable.
class ProgressLine {
public:
    // On a terminal the carriage return puts the cursor back at the start of the line, so the next
    // text is written over this one. Without a newline nothing would push the text out, hence the
    // flush.
    void Show(const QString& text) {
        if (terminal_) {
            Out() << u'\r' << text;
            shown_ = true;
        } else {
            Out() << text << u'\n';
        }
        Out().flush();
    }
    // Ends the line that was being rewritten. Callers keep the object in an inner block, so that
    // their result starts on a line of its own; when a step throws, unwinding does the same before
    // main prints the error. If nothing was rewritten, no empty line appears.
    ~ProgressLine() {
        if (shown_) Out() << u'\n';
        Out().flush();
    }

private:
    // Asked once for each object, about standard output only.
    const bool terminal_ = isatty(fileno(stdout)) == 1;
    bool shown_ = false;
};

// The command line after Parse. Each command reads only its own fields, and the others keep their
// defaults.
struct Options {
    QString command;
    QString location;
    QString administrator;  // create-demo, migrate: the server's superuser, to make the roles
    int barcodes = kDefaultBarcodes;
    QString condition;                   // labels: which barcodes
    QString output;                      // labels: the PDF file
    // Parse leaves its condition and output empty; WriteLabels fills them from the two fields
    // above.
    tessarin::admin::LabelJob labelJob;  // labels: with a template, a format or a printer
    // Set by --template, --format, --printer, --dpi or --copies. It selects the template job
    // instead of the plain label sheet.
    bool templated = false;
    tessarin::admin::GenerateRequest generate;
    QString file;  // import: the file to read
    QString report;
    tessarin::admin::ImportMode importMode = tessarin::admin::ImportMode::GoodRows;
};

// Parse accepts only these names, and main hands a name without a branch of its own to CreateDemo.
// A new command therefore needs a branch in main as well as an entry here.
const QStringList kCommands = {QStringLiteral("create-demo"), QStringLiteral("migrate"),
                               QStringLiteral("labels"),      QStringLiteral("generate"),
                               QStringLiteral("import"),      QStringLiteral("verify-history")};

// The options of generate that give a barcode's values.
QString* GenerateValue(Options& o, const QString& option) {
    // Answers a pointer into o, through which the caller stores the value, or null when the option
    // is not one of these. The pointer is good only as long as o itself.
    auto& g = o.generate;
    const std::pair<const char*, QString*> values[] = {
        {"--batch", &g.batch},       {"--production", &g.production},
        {"--expiry", &g.expiry},     {"--price", &g.price},
        {"--vendor", &g.vendor},     {"--warehouse", &g.warehouse},
        {"--position", &g.position}, {"--unit", &g.unit},
    };
    for (const auto& [name, field] : values)
        if (option == QLatin1String(name)) return field;
    return nullptr;
}

// Reads the command line; raises ComponentError with the reason for anything it cannot use.
Options Parse(const QStringList& args) {
    Options o;
    // Errors of kind Usage make main print the usage text after the message.
    if (args.isEmpty()) throw ComponentError(ErrorKind::Usage, "Admin", QStringLiteral("缺少命令"));
    // The command has to come first: with --db in front, --db itself is refused as an unknown
    // command.
    o.command = args[0];
    if (!kCommands.contains(o.command))
        throw ComponentError(ErrorKind::Usage, "Admin",
                             QStringLiteral("不认识的命令'%1'").arg(o.command));
    for (qsizetype i = 1; i < args.size(); ++i) {
        // Refers to the option itself, so it still names the option after value() has moved i on
        // to the next argument.
        const QString& a = args[i];
        auto value = [&]() -> QString {
            // The next argument is taken whatever it looks like, so a value may begin with a dash.
            // Moving i here keeps the loop from reading the value as an option.
            if (i + 1 >= args.size())
                throw ComponentError(ErrorKind::Usage, "Admin",
                                     QStringLiteral("参数'%1'缺少取值").arg(a));
            return args[++i];
        };
        // Every option but --db is tied to its command, so one given to another command falls
        // through to the last branch and is refused as unknown. An option given twice keeps its
        // last value.
        if (a == u"--db") {
            o.location = value();
        } else if (a == u"--admin" && (o.command == u"create-demo" || o.command == u"migrate")) {
            o.administrator = value();
        } else if (a == u"--barcodes" && o.command == u"create-demo") {
            const QString text = value();
            bool ok = false;
            o.barcodes = text.toInt(&ok);
            // toInt also fails when the number does not fit an int. Zero is accepted here, unlike
            // for --count.
            if (!ok || o.barcodes < 0)
                throw ComponentError(ErrorKind::Usage, "Admin",
                                     QStringLiteral("条码数量'%1'不是有效的非负整数").arg(text));
        } else if (a == u"--where" && o.command == u"labels") {
            o.condition = value();
        } else if (a == u"--out" && o.command == u"labels") {
            o.output = value();
        } else if (a == u"--template" && o.command == u"labels") {
            o.labelJob.templateName = value();
            o.templated = true;
        } else if (a == u"--format" && o.command == u"labels") {
            o.labelJob.format = value();
            o.templated = true;
        } else if (a == u"--printer" && o.command == u"labels") {
            o.labelJob.printer = value();
            o.templated = true;
        } else if ((a == u"--dpi" || a == u"--copies") && o.command == u"labels") {
            const QString text = value();
            bool ok = false;
            (a == u"--dpi" ? o.labelJob.dpi : o.labelJob.copies) = text.toInt(&ok);
            // Only a text that is no integer is refused here; the values themselves are left to
            // settings.Check() in RunLabelJob.
            if (!ok)
                throw ComponentError(ErrorKind::Usage, "Admin",
                                     QStringLiteral("参数'%1'的取值'%2'不是整数").arg(a, text));
            o.templated = true;
        } else if (a == u"--stock" && o.command == u"generate") {
            o.generate.stockCode = value();
        } else if (a == u"--count" && o.command == u"generate") {
            const QString text = value();
            bool ok = false;
            o.generate.count = text.toLongLong(&ok);
            // Refusing anything below 1 here leaves the default 0 to mean that --count was not
            // given, which is tested after the loop.
            if (!ok || o.generate.count < 1)
                throw ComponentError(ErrorKind::Usage, "Admin",
                                     QStringLiteral("条码数量'%1'不是有效的正整数").arg(text));
        } else if (o.command == u"generate" && GenerateValue(o, a)) {
            *GenerateValue(o, a) = value();
        } else if (a == u"--report" && o.command == u"import") {
            o.report = value();
        } else if (a == u"--check" && o.command == u"import") {
            // This option and --all-or-nothing set the same field, so the later one on the command
            // line decides.
            o.importMode = tessarin::admin::ImportMode::CheckOnly;
        } else if (a == u"--all-or-nothing" && o.command == u"import") {
            o.importMode = tessarin::admin::ImportMode::AllOrNothing;
        } else if (o.command == u"import" && !a.startsWith(u'-') && o.file.isEmpty()) {
            // The first argument without a leading dash is the file, and a second one is refused.
            // A file whose name begins with a dash can be given as ./-name.csv.
            o.file = a;
        } else {
            throw ComponentError(ErrorKind::Usage, "Admin",
                                 QStringLiteral("不认识的参数'%1'").arg(a));
        }
    }
    // What a command cannot do without is tested only after the loop, since options may come in
    // any order.
    if (o.command == u"generate" && o.generate.stockCode.trimmed().isEmpty())
        throw ComponentError(ErrorKind::Usage, "Admin", QStringLiteral("缺少参数 --stock"));
    if (o.command == u"generate" && o.generate.count < 1)
        throw ComponentError(ErrorKind::Usage, "Admin", QStringLiteral("缺少参数 --count"));
    if (o.command == u"import" && o.file.isEmpty())
        throw ComponentError(ErrorKind::Usage, "Admin", QStringLiteral("缺少要导入的文件"));
    if (o.location.trimmed().isEmpty())
        throw ComponentError(ErrorKind::Usage, "Admin", QStringLiteral("缺少参数 --db"));
    // MakeAccountRoles parses both places as server addresses, so an SQLite path in either is
    // refused before it gets there.
    if (!o.administrator.isEmpty() &&
        (!db::IsServerLocation(o.location) || !db::IsServerLocation(o.administrator)))
        throw ComponentError(ErrorKind::Usage, "Admin",
                             QStringLiteral("--admin 只用于 PostgreSQL 账套，两个位置都必须是 "
                                            "PostgreSQL 地址"));
    // One of the two targets is enough. Since --printer also sets templated, the plain sheet path
    // always has an output file once this test is passed.
    if (o.command == u"labels" && o.output.trimmed().isEmpty() &&
        o.labelJob.printer.trimmed().isEmpty())
        throw ComponentError(ErrorKind::Usage, "Admin", QStringLiteral("缺少参数 --out"));
    return o;
}

// Makes, as the server's superuser, what the account's own login needs: the login role, the
// account's database it owns, and the roles that conditions are read under.
void MakeAccountRoles(const Options& o) {
    // Runs before main opens the account, because --db names a login role and a database that may
    // not exist until this is done.
    const db::ServerLocation account = db::ParseServerLocation(o.location);
    db::ServerAdministrator(db::ParseServerLocation(o.administrator)).CreateAccount(account);
    Out() << QStringLiteral(
                 "已在数据库服务器'%1'上建立账套的登录角色'%2'（不是超级用户）、"
                 "它拥有的数据库'%3'、查询条件使用的只读角色和条码历史的所有者角色\n")
                 .arg(account.ServerName(), account.user, account.database);
    Out().flush();
}

void MigrateAndReport(db::Connection& c) {
    // The version is read before and after, and the comparison alone decides which message is
    // shown.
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

// The steps build on each other: first the tables, then the system and reference data, then the
// barcodes. Each prints its own line, so an interrupted run shows how far it came.
void CreateDemo(db::Connection& c, int barcodes) {
    MigrateAndReport(c);
    db::CreateDemoReferenceData(c);
    Out() << QStringLiteral("已写入演示账套'%1'（%2）的系统数据和基础档案\n")
                 .arg(db::demo::kAccountId, db::demo::kCompanyName);
    Out().flush();
    {
        ProgressLine line;
        tessarin::ormalind::CreateDemoBarcodes(c, barcodes, [&](qint64 done, qint64 total) {
            line.Show(QStringLiteral("已生成条码 %1/%2").arg(done).arg(total));
        });
    }
    Out() << QStringLiteral(
        "演示账套创建完成，用户：demo（全部权限）、viewer（只有查看权限）、"
        "limited（限定存货和仓库）、guest（没有权限）\n");
    Out().flush();
}

// An account whose schema is older than this program's cannot be read: say what to run.
void RequireCurrentSchema(db::Connection& c) {
    // Version 0 means that the database has no barcode schema yet. It is tested first because the
    // second test would also catch it, with a message about an outdated version. An account at
    // version 5 with a program that needs 7 gets that second message.
    const int version = db::SchemaVersionOf(c);
    const int latest = db::LatestVersion(db::SchemaPart::Account);
    if (version == 0)
        throw ComponentError(
            "Database",
            QStringLiteral("账套数据库'%1'还没有条码管理的数据库结构：请先执行 tessarin-admin "
                           "migrate --db 位置（或用 create-demo 创建演示账套）")
                .arg(c.Location()));
    if (version < latest)
        throw ComponentError("Database",
                             QStringLiteral("账套数据库'%1'的数据库结构是第%2版，本程序需要第%3版："
                                            "请先执行 tessarin-admin migrate --db 位置")
                                 .arg(c.Location())
                                 .arg(version)
                                 .arg(latest));
}

// The schema and the output path are checked before either kind of label job starts, so a refusal
// leaves the target file untouched.
void WriteLabels(db::Connection& c, const Options& o) {
    RequireCurrentSchema(c);
    // A blank output means that a printer was named, so there is no file to compare.
    if (!o.output.trimmed().isEmpty())
        tessarin::admin::RefuseOutputOverAccount(QStringLiteral("标签文件"), o.output, c);
    if (o.templated) {
        // The options are const, so the job is completed in a copy.
        tessarin::admin::LabelJob job = o.labelJob;
        job.condition = o.condition;
        job.output = o.output;
        int written = 0;
        {
            ProgressLine line;
            written = tessarin::admin::RunLabelJob(c, job, [&](int done, int total) {
                line.Show(QStringLiteral("已写入标签 %1/%2").arg(done).arg(total));
            });
        }
        // Parse allows both a printer and an output; the message then names the printer.
        Out() << (job.printer.trimmed().isEmpty()
                      ? QStringLiteral("已把 %1 个标签写入 %2\n").arg(written).arg(o.output)
                      : QStringLiteral("已把 %1 个标签送到打印机 %2\n")
                            .arg(written)
                            .arg(job.printer));
        Out().flush();
        return;
    }
    // Declared outside the block because the progress line has to end before the count is printed.
    int written = 0;
    {
        ProgressLine line;
        written =
            tessarin::admin::WriteBarcodeLabels(c, o.condition, o.output, [&](int done, int total) {
                // Here the counts are pages, while the template job above reports labels.
                line.Show(QStringLiteral("已写入标签页 %1/%2").arg(done).arg(total));
            });
    }
    Out() << QStringLiteral("已把 %1 个条码的标签写入 %2\n").arg(written).arg(o.output);
    Out().flush();
}

void Generate(db::Connection& c, const Options& o) {
    RequireCurrentSchema(c);
    // Holds the sentence that GenerateBarcodes answers. If that throws, no result is printed and
    // main shows the error, including how many barcodes were stored before it.
    QString done;
    {
        ProgressLine line;
        done = tessarin::admin::GenerateBarcodes(c, o.generate, [&](qint64 stored, qint64 count) {
            line.Show(QStringLiteral("已生成条码 %1/%2").arg(stored).arg(count));
        });
    }
    Out() << done << u'\n';
    Out().flush();
}

// Exits 1 when all or nothing was asked and nothing was imported for a bad row.
int Import(db::Connection& c, const Options& o) {
    RequireCurrentSchema(c);
    tessarin::admin::ImportOutcome done;
    {
        ProgressLine line;
        done = tessarin::admin::ImportBarcodes(
            c, o.file, o.importMode, o.report, [&](const QString& stage, qint64 rows) {
                // The stage tells the two passes apart: the rows are counted once while checking
                // and again while importing.
                line.Show(QStringLiteral("%1 %2 行").arg(stage).arg(rows));
            });
    }
    Out() << done.text << u'\n';
    Out().flush();
    // The text is printed in either case; only the exit status tells a refused import from a
    // finished one.
    return done.refused ? 1 : 0;
}

// Exits 2 when an event's chain is broken, naming the first such event.
constexpr int kHistoryBroken = 2;

// Broken history is a result, not an error: it is reported on standard output and through the exit
// status, while a check that cannot run throws and ends in main with status 1.
int VerifyHistory(db::Connection& c) {
    RequireCurrentSchema(c);
    tessarin::ormalind::HistoryCheck check;
    {
        ProgressLine line;
        check = tessarin::ormalind::VerifyHistory(
            c, [&](qint64 events) { line.Show(QStringLiteral("已检查事件 %1 个").arg(events)); });
    }
    if (!check.broken) {
        Out() << QStringLiteral("条码历史完整：%1 个事件的链接和校验值都相符\n").arg(check.events);
        Out().flush();
        return 0;
    }
    // Only the first event that does not fit is described, with its number, barcode, action, time
    // and the reason.
    const auto& e = check.broken->event;
    Out() << QStringLiteral(
                 "条码历史被改动过：第一个不符的事件是第%1号（条形码'%2'，%3，%4）：%5\n")
                 .arg(e.id)
                 .arg(e.barCode.trimmed(), tessarin::ormalind::HistoryActionName(e.action),
                      e.changedAt, check.broken->reason);
    Out().flush();
    // Different from the 1 that main returns for errors, so that a script can tell a broken chain
    // from a check that failed to run.
    return kHistoryBroken;
}

}  // namespace

// Creates the Qt application, reads the options, makes the server roles if asked, opens the
// account and runs one command. Commands that return nothing end with status 0; import and
// verify-history choose their own.
int main(int argc, char** argv) {
    // Labels are drawn with the fonts of Qt GUI, which needs a platform: always the off-screen
    // one, so that a command-line run never opens, waits for or loses a display connection.
    const bool drawing = argc > 1 && qstrcmp(argv[1], "labels") == 0;
    // A platform already set in the environment is kept. The variable has to be set before
    // QGuiApplication is constructed, which loads the platform then.
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only labels pays for the GUI application; the other commands also run where no platform
    // plugin is installed.
    std::unique_ptr<QCoreApplication> app = drawing
                                                ? std::make_unique<QGuiApplication>(argc, argv)
                                                : std::make_unique<QCoreApplication>(argc, argv);
    // Drops the program name, so that the command is args[0] for Parse.
    QStringList args = app->arguments().mid(1);
    // Looked for anywhere on the command line and before Parse, so help is shown even when the
    // command is missing or wrong.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        Out() << QString::fromUtf8(kUsage);
        return 0;
    }
    try {
        const Options o = Parse(args);
        // Comes before the account is opened, since the connection below logs in with the role
        // made here.
        if (!o.administrator.isEmpty()) MakeAccountRoles(o);
        // Only a new demo account is created; a mistyped location of any other command is
        // refused and creates nothing.
        auto connection = db::Connection::Open(o.location, o.command == u"create-demo"
                                                               ? db::OpenMode::CreateIfMissing
                                                               : db::OpenMode::Existing);
        if (o.command == u"migrate")
            MigrateAndReport(*connection);
        else if (o.command == u"labels")
            WriteLabels(*connection, o);
        else if (o.command == u"generate")
            Generate(*connection, o);
        else if (o.command == u"import")
            return Import(*connection, o);
        else if (o.command == u"verify-history")
            return VerifyHistory(*connection);
        else
            CreateDemo(*connection, o.barcodes);
        return 0;
    } catch (const ComponentError& e) {
        // Sends out what was already reported, so that the error follows it when both streams go
        // to the same place.
        Out().flush();
        Err() << QStringLiteral("错误：") << e.Description() << u'\n';
        // The usage text helps only when the command line was wrong; after a database or file
        // error it would bury the message.
        if (e.Kind() == ErrorKind::Usage) Err() << QString::fromUtf8(kUsage);
        Err().flush();
        return 1;
    } catch (const std::exception& e) {
        // Other exceptions, such as std::bad_alloc, carry no kind or description, so what() is all
        // there is to show.
        Err() << QStringLiteral("错误：") << QString::fromUtf8(e.what()) << u'\n';
        Err().flush();
        return 1;
    }
}
