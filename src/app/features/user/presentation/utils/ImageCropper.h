#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace morvane {

// How the avatar is offered for cropping.
struct CropSettings
{
    enum class Aspect { Original, Square, Ratio3x2, Ratio4x3, Ratio16x9 };

    QString title;
    bool rectangleFrame = true;
    QList<Aspect> aspectPresets;
    QByteArray format = "jpg";
    int quality = 90;
    // No size limit unless set.
    std::optional<int> maxWidth;
    std::optional<int> maxHeight;

    static CropSettings avatar();
};

// The platform has no cropper at all.
class CropperMissing : public std::runtime_error
{
public:
    CropperMissing()
        : std::runtime_error("no image cropper on this platform")
    {
    }
};

// A platform's image cropper, registered by the host that has one.
class ImageCropper
{
public:
    virtual ~ImageCropper() = default;
    // The cropped file's path, or none when the learner cancelled; throws on
    // failure.
    virtual QCoro::Task<std::optional<QString>> crop(QString sourcePath, CropSettings settings) = 0;

    static void setRegistered(std::shared_ptr<ImageCropper> cropper);
    static std::shared_ptr<ImageCropper> registered();
};

// Crops with the registered cropper; throws CropperMissing when there is none.
QCoro::Task<std::optional<QString>> cropImage(QString sourcePath, CropSettings settings);

} // namespace morvane
