/*
 * The longer overloads build on the shorter ones: create the picture, add it, then position it.
 */
#include "kit/ZelImage.h"

ZelImage* ZelImage::imageAdd(const std::string& file) { return stagekit::makeNode<ZelImage>(file); }

ZelImage* ZelImage::imageAdd(stagekit::Node* parent, const std::string& file) {
    ZelImage* image = imageAdd(file);
    // Without a parent the picture is still returned, unattached.
    if (image && parent) parent->addChild(image, 0);
    return image;
}

ZelImage* ZelImage::imageAdd(stagekit::Node* parent, const std::string& file, float x, float y) {
    ZelImage* image = imageAdd(parent, file);
    if (image) image->setPosition(x, y);
    return image;
}
