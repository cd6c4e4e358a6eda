// Reading a list the library handed out.
#include "capi/CallGuard.h"
#include "capi/Handles.h"

using namespace tessarin::capi;

namespace {

void RequireIndex(int index, size_t count, const char* what) {
    // With 3 columns the indexes 0 to 2 pass and 3 is refused; for an empty list every index is
    // refused.
    if (index < 0 || size_t(index) >= count)
        throw CallRefusal{TSR_BAD_ARGUMENT, QStringLiteral("%1 %2 超出范围（共 %3 个）")
                                                .arg(QString::fromUtf8(what))
                                                .arg(index)
                                                .arg(count)};
}

}  // namespace

extern "C" {

tsr_status tsr_list_size(const tsr_list* list, int* rows, int* columns) {
    return Guarded([&] {
        const tsr_list& l = LiveList(list);
        // Either out pointer may be null, so a caller can ask for just one of the two sizes.
        if (rows != nullptr) *rows = int(l.rows.size());
        if (columns != nullptr) *columns = int(l.columns.size());
    });
}

tsr_status tsr_list_column(const tsr_list* list, int column, const char** name) {
    return Guarded([&] {
        const tsr_list& l = LiveList(list);
        RequireOut(name, "name");
        *name = nullptr;
        // The out pointer is cleared before this check, so a refused index leaves null and not an
        // older pointer.
        RequireIndex(column, l.columns.size(), "列");
        *name = l.columns[size_t(column)].constData();
    });
}

tsr_status tsr_list_text(const tsr_list* list, int row, int column, const char** text) {
    return Guarded([&] {
        const tsr_list& l = LiveList(list);
        RequireOut(text, "text");
        *text = nullptr;
        RequireIndex(row, l.rows.size(), "行");
        // The bound is the number of column names, so each row must hold at least that many texts.
        RequireIndex(column, l.columns.size(), "列");
        *text = l.rows[size_t(row)][size_t(column)].constData();
    });
}

tsr_status tsr_list_free(tsr_list* list) {
    return Guarded([&] {
        const tsr_list& l = LiveList(list);
        // The handle leaves the register while the object still exists; deleting it also ends the
        // texts read from it.
        Unregister(&l);
        delete &l;
    });
}
}
