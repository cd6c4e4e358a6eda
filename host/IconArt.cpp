/*
 * Keeps the toolbar glyphs as SVG text inside the program, in one table from glyph name to file
 * content, so no picture files have to be installed beside it. The table is built on the first
 * call and shared by all later ones. StandInImageLibrary.cpp is its reader: it turns a picture id
 * into one of these names, fetches the bytes here and writes them unchanged to a file called after
 * the name. Each value therefore has to be a complete SVG document that can stand alone, including
 * its xmlns attribute.
 */
#include "host/IconArt.h"

namespace tessarin::host {

// The names are a contract with StandInImageLibrary::PictureNames, which uses the same twenty.
// WrittenIcon looks a name up with at(), so a name listed there without an entry here ends in
// std::out_of_range and not in a ComponentError. To add a picture, put the glyph here first and
// then map an id to it. A name also becomes a file name, "add-row" giving "add-row.svg", so it may
// hold only characters that are valid in one. The lookup is exact: "Add-Row" would not find
// "add-row".
const std::map<QString, QByteArray>& IconArt() {
    // The glyphs share one frame: a 24 by 24 view box, no fill, and a blue stroke 2 units wide
    // with round ends. Shapes inherit these unless they set their own, as "add" does with a green
    // stroke of width 3. At 16 pixels the common stroke comes to 2 * 16 / 24, about 1.3 pixels, so
    // finer detail would blur. Later shapes paint over earlier ones: in "print" the body covers y
    // 9 to 17 and the white sheet, y 14 to 21, must follow it to show in front. Raw strings spare
    // the escaping of the SVG's quotes.
    static const std::map<QString, QByteArray> art = {
        {QStringLiteral("print"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><rect x="6" y="3" width="12" height="6"/><rect x="3" y="9" width="18" height="8" rx="1" fill="#d8e4f0"/><rect x="7" y="14" width="10" height="7" fill="#fff"/></svg>)svg")},
        {QStringLiteral("preview"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M5 3h9l4 4v14H5z" fill="#fff"/><circle cx="11" cy="12" r="3.5"/><path d="M13.5 14.5 17 18"/></svg>)svg")},
        {QStringLiteral("export"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M4 4h10v16H4z" fill="#fff"/><path d="M10 12h11M17 8l4 4-4 4"/></svg>)svg")},
        {QStringLiteral("rule"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><rect x="2" y="8" width="20" height="8" rx="1" fill="#f3e3b5"/><path d="M6 8v4M10 8v3M14 8v4M18 8v3"/></svg>)svg")},
        {QStringLiteral("generate"), QByteArrayLiteral(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M4 5v14M7 5v14M10 5v14M14 5v14M16 5v14M20 5v14" stroke="#222"/><circle cx="19" cy="5" r="3" fill="#f2b632" stroke="#c08a10"/></svg>)svg")},
        {QStringLiteral("add"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M12 4v16M4 12h16" stroke="#2e8b3a" stroke-width="3"/></svg>)svg")},
        {QStringLiteral("modify"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M4 20l1-5L16 4l4 4L9 19z" fill="#f3e3b5"/><path d="M14 6l4 4"/></svg>)svg")},
        {QStringLiteral("delete"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M5 5l14 14M19 5L5 19" stroke="#c0392b" stroke-width="3"/></svg>)svg")},
        {QStringLiteral("save"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M4 4h13l3 3v13H4z" fill="#d8e4f0"/><rect x="7" y="4" width="9" height="6" fill="#fff"/><rect x="7" y="14" width="10" height="6" fill="#fff"/></svg>)svg")},
        {QStringLiteral("abandon"), QByteArrayLiteral(
                                        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><rect x="5" y="11" width="14" height="10" rx="1" fill="#f3e3b5"/><path d="M8 11V8a4 4 0 0 1 8 0v3"/></svg>)svg")},
        {QStringLiteral("undo"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M9 14L4 9l5-5"/><path d="M4 9h10a6 6 0 0 1 0 12h-3"/></svg>)svg")},
        {QStringLiteral("refresh"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M20 12a8 8 0 1 1-2.3-5.7"/><path d="M20 4v5h-5"/></svg>)svg")},
        {QStringLiteral("columns"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><rect x="3" y="4" width="18" height="16" rx="1"/><path d="M9 4v16M15 4v16"/></svg>)svg")},
        {QStringLiteral("locate"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><circle cx="12" cy="12" r="7"/><path d="M12 2v5M12 17v5M2 12h5M17 12h5"/></svg>)svg")},
        {QStringLiteral("search"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><circle cx="10" cy="10" r="6"/><path d="M14.5 14.5 21 21" stroke-width="3"/></svg>)svg")},
        {QStringLiteral("add-row"),
         QByteArrayLiteral(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><rect x="3" y="4" width="18" height="6" fill="#d8e4f0"/><path d="M12 13v8M8 17h8" stroke="#2e8b3a" stroke-width="2.5"/></svg>)svg")},
        {QStringLiteral("delete-row"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><rect x="3" y="4" width="18" height="6" fill="#d8e4f0"/><path d="M8 17h8" stroke="#c0392b" stroke-width="2.5"/></svg>)svg")},
        {QStringLiteral("help"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><circle cx="12" cy="12" r="9"/><path d="M9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-.7.4-1 .9-1 1.7v.5"/><circle cx="12" cy="17.5" r=".6" fill="#2f5d8a"/></svg>)svg")},
        {QStringLiteral("return"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M20 6v5a4 4 0 0 1-4 4H5"/><path d="M9 11l-4 4 4 4"/></svg>)svg")},
        {QStringLiteral("exit"),
         QByteArrayLiteral(
             R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="#2f5d8a" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M5 3h10v18H5z" fill="#f3e3b5"/><circle cx="12" cy="12" r=".8" fill="#2f5d8a"/><path d="M17 12h5M19 9l3 3-3 3"/></svg>)svg")},
    };
    // Returning a reference is valid because the table is a function-local static that lives until
    // the program ends. Its initialisation runs once even when several threads make the first call
    // together, and since the map is const, they can read it afterwards without a lock.
    return art;
}

}  // namespace tessarin::host
