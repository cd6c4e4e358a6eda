#pragma once

#include <QString>
#include <vector>

namespace tessarin::ormalind {

// How the value of a GS1 application identifier is written.
enum class Gs1Charset {
    Numeric,       // digits only
    Alphanumeric,  // the 82 characters GS1 allows in element strings
};

enum class Gs1DateKind {
    None,
    Yymmdd,      // a calendar day
    YymmddHhmm,  // a calendar day and a time of day
};

// One application identifier the component supports: its digits, its format and what it is.
struct Gs1ApplicationIdentifier {
    QString ai;
    QString title;  // as a user reads it: "全球贸易项目代码"
    Gs1Charset charset = Gs1Charset::Numeric;
    int length = 0;  // the fixed length, or the maximum when not fixed
    bool fixed = false;
    bool checkDigit = false;  // the last digit is the GS1 modulo-10 check digit of the others
    Gs1DateKind date = Gs1DateKind::None;
};

// Every supported application identifier, in the order of their digits.
const std::vector<Gs1ApplicationIdentifier>& Gs1ApplicationIdentifiers();
// The supported identifier with exactly these digits, or nullptr.
const Gs1ApplicationIdentifier* FindGs1ApplicationIdentifier(QStringView ai);
// The supported identifier that the text starts with, or nullptr (identifiers are prefix-free).
const Gs1ApplicationIdentifier* Gs1ApplicationIdentifierAt(QStringView text);

// Whether an element string needs the FNC1 separator after a value of this identifier when
// another follows: every identifier outside the GS1 table of predefined lengths does, also a
// fixed-length one such as 7003.
bool NeedsSeparator(const Gs1ApplicationIdentifier& ai);

// "(17)": the identifier as messages and the human-readable line write it.
QString Gs1Label(const QString& ai);

// Raises why the value cannot be the value of the identifier, naming identifier and value:
// wrong length, a character its format does not allow, a wrong check digit, a date that is
// not a real date.
void CheckGs1Value(const Gs1ApplicationIdentifier& ai, const QString& value);

// Whether GS1 element strings may hold the character (its 82 characters for text values).
bool IsGs1TextCharacter(QChar c);

}  // namespace tessarin::ormalind
