#include "kit/ZelImage.h"

ZelImage* ZelImage::imageAdd(const std::string& file) {
    auto* image = new ZelImage();
    image->init(file);
    image->autorelease();
    return image;
}

ZelImage* ZelImage::imageAdd(stagekit::Node* parent, const std::string& file) {
    ZelImage* image = imageAdd(file);
    if (parent) parent->addChild(image, 0);
    return image;
}

ZelImage* ZelImage::imageAdd(stagekit::Node* parent, const std::string& file, float x, float y) {
    ZelImage* image = imageAdd(parent, file);
    image->setPosition(x, y);
    return image;
}
