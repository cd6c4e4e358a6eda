/*
 * Keeps a picture list whose positions count from 1 over a vector that counts from 0. Bad
 * positions and duplicate keys raise a ComponentError before anything is inserted.
 */
#include "controls/ImageList.h"

#include "core/ComponentError.h"

namespace tessarin::controls {

namespace {

[[noreturn]] void Refuse(const QString& description) {
    throw ComponentError(QStringLiteral("ImageList"), description);
}

}  // namespace

// Position 2 inserts at offset 1, pushing later pictures back. The returned reference, like Find's
// pointer, lasts only until the list next changes.
const ListImage& ListImageCollection::Add(int index, const QString& key, const QString& picture) {
    if (index > Count() + 1) Refuse(QStringLiteral("图像序号%1超出范围").arg(index));
    if (!key.isEmpty() && Find(key)) Refuse(QStringLiteral("图像关键字'%1'已经存在").arg(key));
    const auto at = index <= 0 ? images_.end() : images_.begin() + (index - 1);
    return *images_.insert(at, ListImage{key, picture});
}

const ListImage& ListImageCollection::Item(int index) const {
    if (index < 1 || index > Count()) Refuse(QStringLiteral("图像序号%1超出范围").arg(index));
    return images_[index - 1];
}

const ListImage* ListImageCollection::Find(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    for (const ListImage& image : images_)
        if (image.Key == key) return &image;
    return nullptr;
}

}  // namespace tessarin::controls
