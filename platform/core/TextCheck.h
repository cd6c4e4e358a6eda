#pragma once

#include <QString>

#include "core/ComponentError.h"

namespace tessarin {

// Whether a text may hold line breaks and tabs (a remark) or is one line (a code, a name).
enum class TextLines { Single, Multi };

// What makes a text unusable, as a Chinese phrase, or empty text when it is usable: a NUL,
// another control character (line breaks and tabs only where the text may span lines), or a
// broken UTF-16 sequence (a lone surrogate). Such a text never reaches a statement.
inline QString TextFault(const QString& text, TextLines lines = TextLines::Single) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0) return QStringLiteral("空字符（NUL）");
        if (QChar::isHighSurrogate(c) && i + 1 < n &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c)) return QStringLiteral("无效的字符编码");
        const bool lineControl = c == u'\t' || c == u'\n' || c == u'\r';
        if (lineControl && lines == TextLines::Multi) continue;
        if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            return QStringLiteral("控制字符（U+%1）")
                .arg(QString::number(c, 16).toUpper().rightJustified(4, u'0'));
    }
    return {};
}

// The characters of a text one at a time, a pair of surrogates as one (as the user sees it):
// calls each(code point) for every character.
template <class Each>
void ForEachCharacter(const QString& text, Each each) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            each(QChar::surrogateToUcs4(c, text[++i].unicode()));
            continue;
        }
        each(char32_t(c));
    }
}

// Appends one character given as its code point.
inline void AppendCharacter(QString& text, char32_t character) {
    text.append(QChar::fromUcs4(character));
}

// The sentence that refuses a text: "<what>含有<fault>，不能使用".
inline QString TextRefusal(const QString& what, const QString& fault) {
    return what + QStringLiteral("含有") + fault + QStringLiteral("，不能使用");
}

// Raises ComponentError with source and the refusal when the text is unusable.
inline void CheckText(const QString& text, const QString& what, const QString& source,
                      TextLines lines = TextLines::Single) {
    const QString fault = TextFault(text, lines);
    if (!fault.isEmpty()) throw ComponentError(source, TextRefusal(what, fault));
}

// Refuses typed text at the control that takes it: the text is not taken and the user reads
// why ("输入的文字含有空字符（NUL），不能使用").
inline void CheckTyped(const QString& text, TextLines lines = TextLines::Single) {
    CheckText(text, QStringLiteral("输入的文字"), QStringLiteral("Controls"), lines);
}

}  // namespace tessarin
