#include "platform/preview/PreviewHost.h"
#include "resources/PictureResource.h"
#include "saver/AstravaSaver.h"
#include "saver/SaverServices.h"

namespace {

// The preview's window procedure: it paints the picture and ends the preview at the first key,
// mouse button or at its window's end.
void previewProcedure(PreviewHost& window, const Message& message)
{
    switch (message.message) {
    case WM_PAINT:
        window.stretchPicture();
        break;
    case WM_DESTROY:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        window.postQuitMessage(0);
        return;
    default:
        break;
    }
    window.defaultProcedure(message);
}

} // namespace

void showPreview(SaverServices& services, uint64_t parent)
{
    PreviewHost& window = services.preview;
    if (!window.createWindow(parent, "AstravaSaver"))
        return;
    if (const PictureResource* picture = pictureResource(SaverPreviewPicture))
        window.loadPicture(*picture);
    window.showWindow();
    Message message;
    while (window.getMessage(message))
        previewProcedure(window, message);
}
