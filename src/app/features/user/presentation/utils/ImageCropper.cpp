/*
 * Holds one process-wide cropper that a host registers and cropImage fetches on each call, plus
 * the avatar crop preset.
 */
#include "features/user/presentation/utils/ImageCropper.h"

namespace morvane {

namespace {
// A function-local static, so the slot exists on first use whatever the order of static
// initialisation; setRegistered with null empties it.
std::shared_ptr<ImageCropper> &slot()
{
    static std::shared_ptr<ImageCropper> cropper;
    return cropper;
}
} // namespace

CropSettings CropSettings::avatar()
{
    CropSettings settings;
    settings.title = QStringLiteral("裁剪头像");
    settings.aspectPresets = {Aspect::Original, Aspect::Square, Aspect::Ratio3x2, Aspect::Ratio4x3, Aspect::Ratio16x9};
    return settings;
}

void ImageCropper::setRegistered(std::shared_ptr<ImageCropper> cropper)
{
    slot() = std::move(cropper);
}

std::shared_ptr<ImageCropper> ImageCropper::registered()
{
    return slot();
}

QCoro::Task<std::optional<QString>> cropImage(QString sourcePath, CropSettings settings)
{
    // Kept alive for the whole crop, even if unregistered meanwhile.
    const std::shared_ptr<ImageCropper> cropper = ImageCropper::registered();
    // Thrown inside the coroutine, so it reaches the caller when the task is awaited.
    if (!cropper)
        throw CropperMissing();
    co_return co_await cropper->crop(std::move(sourcePath), std::move(settings));
}

} // namespace morvane
