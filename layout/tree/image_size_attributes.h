#pragma once

class CDC;
class Element;

// After the picture behind a URL was replaced: every img of the subtree whose resolved src is
// the URL (compared as the image cache compares) reloads its picture and takes the picture's
// width and height as its width and height attributes (its old values when the picture has no
// size), and as its style's pixel width and height. True when any image was refreshed.
bool UpdateImageSizeAttributes(Element* element, const char* url, CDC* dc);
