#pragma once

#include <QString>
#include <vector>

#include "controls/Control.h"

namespace tessarin::controls {

// One picture of an image list; the picture is a resource path.
struct ListImage {
    QString Key;
    QString Picture;
};

// The pictures of an image list, counted from 1; keys other than the empty one are unique.
class ListImageCollection {
public:
    void Clear() { images_.clear(); }
    // Inserts at position index (1 .. Count() + 1); 0 or less appends.
    const ListImage& Add(int index, const QString& key, const QString& picture);
    int Count() const { return int(images_.size()); }
    const ListImage& Item(int index) const;           // 1 .. Count()
    const ListImage* Find(const QString& key) const;  // none for an unknown or empty key

private:
    std::vector<ListImage> images_;
};

// The pictures of a toolbar's buttons.
class ImageList : public Control {
public:
    explicit ImageList(QString name = {}) : Control(ControlKind::ImageList, std::move(name)) {}

    ListImageCollection ListImages;
};

}  // namespace tessarin::controls
