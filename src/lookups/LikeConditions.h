#pragma once

#include <QString>

namespace tessarin::lookups {

// How a searched-for text enters a LIKE condition; either way only as a quoted literal with
// every apostrophe doubled.
enum class TypedText {
    // As it stands: not trimmed, and LIKE's wildcards escaped, so that a typed '%' or '_' is
    // looked for itself (the barcode filter).
    Literal,
    // Trimmed, a typed '%' or '_' matching as LIKE's wildcard (the pick lists of the
    // assignment and entry windows).
    Pattern,
};

// "column LIKE 'text%'".
QString StartsWithCondition(const QString& column, const QString& text,
                            TypedText typed = TypedText::Literal);
// "column LIKE '%text%'".
QString ContainsCondition(const QString& column, const QString& text,
                          TypedText typed = TypedText::Literal);
// A host list's search: the code starts with the text or the name contains it, without
// parentheses.
QString CodeOrNameCondition(const QString& codeColumn, const QString& nameColumn,
                            const QString& text, TypedText typed = TypedText::Literal);

}  // namespace tessarin::lookups
