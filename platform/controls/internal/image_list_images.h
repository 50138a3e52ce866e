#pragma once
// Private to the platform layer's sources: the pictures of an image list, as the controls draw
// them.
#include <QImage>
#include <QPixmap>

#include "platform/controls/image_list.h"

// The image at the index with the list's background colour behind it; a null image for a dead
// list or an index outside it.
QImage ImageListImage(HIMAGELIST list, int index);
QPixmap ImageListPixmap(HIMAGELIST list, int index);
