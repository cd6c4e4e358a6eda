#pragma once

// What an XML reader gives back from a print document: every element in document order with
// its attributes and its own character data. Header-only, QtCore only: the tests and the print
// document fuzz target read the documents the same way.

#include <QString>
#include <QXmlStreamReader>
#include <vector>

namespace tessarin::testing {

struct XmlElement {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;  // the character data directly inside it

    QString Attribute(const QString& attribute) const {
        return attributes.value(attribute).toString();
    }
};

struct XmlReadBack {
    std::vector<XmlElement> elements;
    QString error;  // empty when the document is well formed

    // The elements of one name, in document order.
    std::vector<const XmlElement*> Named(QStringView name) const {
        std::vector<const XmlElement*> found;
        for (const XmlElement& e : elements)
            if (e.name == name) found.push_back(&e);
        return found;
    }
};

inline XmlReadBack ReadBack(const QString& xml) {
    XmlReadBack result;
    QXmlStreamReader reader(xml);
    std::vector<std::size_t> open;  // indexes of the elements not yet closed
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                open.push_back(result.elements.size());
                result.elements.push_back(
                    {reader.name().toString(), reader.attributes(), QString()});
                break;
            case QXmlStreamReader::EndElement:
                open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                if (!open.empty()) result.elements[open.back()].text += reader.text();
                break;
            default:
                break;
        }
    }
    if (reader.hasError())
        result.error = QStringLiteral("%1 (line %2, column %3)")
                           .arg(reader.errorString())
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber());
    return result;
}

}  // namespace tessarin::testing
