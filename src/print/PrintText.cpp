#include "print/PrintText.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "common/Helpers.h"
#include "controls/PlainControls.h"

namespace tessarin::print {

namespace {

// The standard system colours (0x00BBGGRR) by index, as a desktop shows them by default.
constexpr std::array<std::uint32_t, 31> kSystemColours = {
    0xC8C8C8,  //  0 scroll bar
    0x000000,  //  1 desktop
    0xD1B499,  //  2 active caption
    0xDBCDBF,  //  3 inactive caption
    0xF0F0F0,  //  4 menu
    0xFFFFFF,  //  5 window
    0x646464,  //  6 window frame
    0x000000,  //  7 menu text
    0x000000,  //  8 window text
    0x000000,  //  9 caption text
    0xB4B4B4,  // 10 active border
    0xFCF7F4,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0xD77800,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 grey text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3-D dark shadow
    0xE3E3E3,  // 22 3-D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip background
    0x000000,  // 25 (unused)
    0xCC6600,  // 26 hot-tracked item
    0xEAD1B9,  // 27 active caption gradient
    0xF2E4D7,  // 28 inactive caption gradient
    0xFF9933,  // 29 menu highlight
    0xF0F0F0,  // 30 menu bar
};

std::uint32_t SystemColour(std::uint32_t index) {
    return index < kSystemColours.size() ? kSystemColours[index] : 0;
}

// The characters below U+0040 that are not written as they are: the controls and the five
// that XML gives a meaning.
constexpr std::array<bool, 0x40> kCareBelow40 = [] {
    std::array<bool, 0x40> care{};
    for (char16_t c = 0; c < 0x20; ++c) care[c] = true;
    for (char16_t c : std::u16string_view(u"&<>'\"")) care[c] = true;
    return care;
}();

// True for a code unit that XmlEscape does not simply copy: see kCareBelow40, the surrogates
// (kept only in pairs), U+FFFE and U+FFFF.
constexpr bool NeedsCare(char16_t c) {
    if (c < kCareBelow40.size()) return kCareBelow40[c];
    return c >= 0xD800 && (c < 0xE000 || c >= 0xFFFE);
}

// What a character that needs care is written as; empty when XML cannot hold it.
QStringView Replacement(char16_t c, XmlPlace place) {
    const bool attribute = place == XmlPlace::Attribute;
    switch (c) {
        case u'&':
            return u"&amp;";
        case u'<':
            return u"&lt;";
        case u'>':
            return u"&gt;";
        case u'\'':
            return u"&apos;";
        case u'"':
            return u"&quot;";
        case u'\r':
            return u"&#13;";  // a reader reads CR, and CR LF, as LF
        case u'\n':
            return attribute ? QStringView(u"&#10;") : QStringView(u"\n");
        case u'\t':
            return attribute ? QStringView(u"&#9;") : QStringView(u"\t");
        default:
            return {};
    }
}

QString Attribute(const QString& name, const QString& value) {
    return QStringLiteral(" %1='%2'").arg(name, value);
}

QString FontPart(const controls::Font& font) {
    return Attribute(QStringLiteral("字体名"), XmlEscape(font.Name, XmlPlace::Attribute)) +
           Attribute(QStringLiteral("字体大小"), SizeText(font.Size)) +
           Attribute(QStringLiteral("粗体"), YesNo(font.Bold)) +
           Attribute(QStringLiteral("斜体"), YesNo(font.Italic));
}

// What the host reads as a control's window text: at most 256 characters.
QString WindowText(const controls::Control& control) {
    const QString& text = control.Text.isEmpty() ? control.Caption : control.Text;
    return text.left(256);
}

// Kind-specific members of the value controls; a control of the kind but of another class
// reads as the default.
int LabelAlignment(const controls::Control& control) {
    auto* label = dynamic_cast<const controls::Label*>(&control);
    return label ? label->Alignment : 0;
}
bool OptionSelected(const controls::Control& control) {
    auto* option = dynamic_cast<const controls::OptionButton*>(&control);
    return option && option->Value();
}
// A list box's text is its chosen entry.
QString ListBoxText(const controls::Control& control) {
    auto* list = dynamic_cast<const controls::ListBox*>(&control);
    return list ? list->SelectedText() : control.Text;
}
bool CheckTicked(const controls::Control& control) {
    auto* check = dynamic_cast<const controls::CheckBox*>(&control);
    return check && check->Value() == 1;
}

}  // namespace

QString XmlEscape(QStringView text, XmlPlace place) {
    QString out;
    out.reserve(text.size());
    AppendXmlEscaped(out, text, place);
    return out;
}

void AppendXmlEscaped(QString& out, QStringView text, XmlPlace place) {
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    const char16_t* run = p;  // the start of the characters written as they are
    for (; p != end; ++p) {
        if (!NeedsCare(*p)) continue;
        if (QChar::isHighSurrogate(*p) && p + 1 != end && QChar::isLowSurrogate(p[1])) {
            ++p;
            continue;
        }
        out.append(QStringView(run, p));
        out.append(Replacement(*p, place));
        run = p + 1;
    }
    out.append(QStringView(run, end));
}

std::int32_t ToPrintUnits(double twips, double ratio) {
    constexpr auto kMin = double(std::numeric_limits<std::int32_t>::min());
    constexpr auto kMax = double(std::numeric_limits<std::int32_t>::max());
    const double whole = std::nearbyint(twips);  // the default rounding mode: halves to even
    if (!(whole >= kMin && whole <= kMax)) RaiseError(QStringLiteral("溢出"));
    const std::int64_t product = std::int64_t(whole) * 254;
    if (product < std::numeric_limits<std::int32_t>::min() ||
        product > std::numeric_limits<std::int32_t>::max())
        RaiseError(QStringLiteral("溢出"));
    const double scaled = std::trunc(double(product) * ratio / 1440.0);
    if (!(scaled >= kMin && scaled <= kMax)) RaiseError(QStringLiteral("溢出"));
    return std::int32_t(scaled);
}

QString ColorText(std::uint32_t colour) {
    if (colour & controls::kSystemColourFlag)
        colour = SystemColour(colour & ~controls::kSystemColourFlag);
    const QString bgr =
        QStringLiteral("%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
    return QLatin1Char('#') + bgr.mid(4, 2) + bgr.mid(2, 2) + bgr.mid(0, 2);
}

QString YesNo(bool value) {
    return value ? QStringLiteral("是") : QStringLiteral("否");
}

QString SizeText(double size) {
    return QString::number(size, 'g', 10);
}

QString AlignmentText(int alignment) {
    switch (alignment) {
        case 1:
            return QStringLiteral("右");
        case 2:
            return QStringLiteral("中");
        default:
            return QStringLiteral("左");
    }
}

QString ColumnAlignmentText(int alignment) {
    switch (alignment) {
        case 7:
            return QStringLiteral("右");
        case 4:
            return QStringLiteral("中");
        default:
            return QStringLiteral("左");
    }
}

QString FontAttributes(const controls::Control& control) {
    using controls::ControlKind;
    const QString colour = Attribute(QStringLiteral("颜色"), ColorText(control.ForeColor));
    switch (control.Kind()) {
        case ControlKind::CommandButton:
            return FontPart(control.font);
        case ControlKind::Label:
            return Attribute(QStringLiteral("对齐方式"), AlignmentText(LabelAlignment(control))) +
                   colour + FontPart(control.font);
        default:
            return colour + FontPart(control.font);
    }
}

QString ControlValueText(const controls::Control& control) {
    using controls::ControlKind;
    switch (control.Kind()) {
        case ControlKind::Label:
        case ControlKind::CommandButton:
            return control.Caption;
        case ControlKind::TextBox:
        case ControlKind::ComboBox:
            return control.Text;
        case ControlKind::ListBox:
            return ListBoxText(control);
        case ControlKind::OptionButton:
            return (OptionSelected(control) ? QStringLiteral("⊙") : QStringLiteral("○")) +
                   control.Caption;
        case ControlKind::CheckBox:
            return (CheckTicked(control) ? QStringLiteral("√") : QStringLiteral("□")) +
                   control.Caption;
        default:
            return WindowText(control);
    }
}

}  // namespace tessarin::print
