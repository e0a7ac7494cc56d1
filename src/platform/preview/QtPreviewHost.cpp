/*
 * Turns Qt events into messages on one queue, which getMessage empties and, when it is empty,
 * refills by running Qt's event processing. Painting takes the same path: expose and resize events
 * post WM_PAINT, and pixels are drawn when the caller answers with stretchPicture. The window can
 * end through its parent's disappearance or through WM_CLOSE; both ways share the destroyed flag,
 * so WM_DESTROY is queued once.
 */
#include "platform/preview/QtPreviewHost.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <deque>

#include <xcb/xcb.h>

namespace {

// How often the window looks whether its parent is still there and how large it is.
constexpr int parentWatchMs = 200;

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The size of a window on the X server; false when there is no such window.
bool x11WindowSize(uint64_t window, QSize& size)
{
    xcb_connection_t* connection = x11Connection();
    // X11 window ids have 32 bits; a larger value would be cut by the cast below and could name a
    // different window.
    if (connection == nullptr || window == 0 || window > 0xFFFFFFFFu)
        return false;
    xcb_generic_error_t* error = nullptr;
    // Waits for the server's answer. A missing window gives a null reply and an error; both are
    // allocated by xcb and freed here.
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(window)), &error);
    free(error);
    if (reply == nullptr)
        return false;
    size = QSize(reply->width, reply->height);
    free(reply);
    return true;
}

class PreviewWindow final : public QWindow {
public:
    explicit PreviewWindow(std::deque<Message>& queue) : queue_(queue), store_(this) {}

    void draw(const QImage& picture)
    {
        // A window that is not exposed cannot be drawn to. Nothing is lost, because exposeEvent
        // posts WM_PAINT once it becomes visible.
        if (!isExposed() || picture.isNull())
            return;
        const QRect area(QPoint(0, 0), size());
        store_.resize(area.size());
        store_.beginPaint(area);
        QPainter painter(store_.paintDevice());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(area, picture);
        // The painter has to let go of the store's paint device before endPaint.
        painter.end();
        store_.endPaint();
        store_.flush(area);
    }

protected:
    void exposeEvent(QExposeEvent*) override
    {
        // Qt also sends this event when the window stops being exposed, and then there is nothing
        // to paint.
        if (isExposed())
            post(WM_PAINT);
    }
    void resizeEvent(QResizeEvent*) override { post(WM_PAINT); }
    void keyPressEvent(QKeyEvent* event) override
    {
        post((event->modifiers() & Qt::AltModifier) ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<uintptr_t>(event->key()));
    }
    void mousePressEvent(QMouseEvent* event) override { post(buttonMessage(event->button(), false)); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { post(buttonMessage(event->button(), true)); }
    void mouseMoveEvent(QMouseEvent*) override { post(WM_MOUSEMOVE); }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore(); // the procedure decides; its default destroys the window
            post(WM_CLOSE);
            return true;
        }
        return QWindow::event(event);
    }

private:
    static uint32_t buttonMessage(Qt::MouseButton button, bool twice)
    {
        switch (button) {
        case Qt::RightButton:
            return twice ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
        case Qt::MiddleButton:
            return twice ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
        // Buttons other than right and middle count as left, so a side button gives
        // WM_LBUTTONDOWN.
        default:
            return twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        }
    }
    void post(uint32_t message, uintptr_t wParam = 0) { queue_.push_back({1, message, wParam, 0}); }

    std::deque<Message>& queue_;
    QBackingStore store_;
};

} // namespace

struct QtPreviewHost::Impl {
    // Declared before the window, which holds a reference to it, so it outlives the window.
    std::deque<Message> queue;
    std::unique_ptr<QWindow> foreignParent;
    std::unique_ptr<PreviewWindow> window;
    uint64_t parentId = 0;
    QImage picture;
    QTimer watch;
    bool destroyed = false;

    void watchParent()
    {
        // With parent 0 the timer still ticks but there is nothing to follow. The destroyed test
        // keeps later ticks from queueing a second WM_DESTROY.
        if (destroyed || parentId == 0)
            return;
        QSize size;
        if (!x11WindowSize(parentId, size)) {
            // The X server took the window with its parent.
            destroyed = true;
            // Goes to the back, so messages already waiting are delivered first.
            queue.push_back({1, WM_DESTROY, 0, 0});
            return;
        }
        // If the parent grows from 150x110 to 200x150, the next tick resizes the window, and its
        // resizeEvent posts the WM_PAINT that redraws the picture.
        if (size != window->size())
            window->resize(size);
    }
};

QtPreviewHost::QtPreviewHost() : impl_(std::make_unique<Impl>()) {}

QtPreviewHost::~QtPreviewHost()
{
    impl_->watch.stop();
    // The window goes before its parent: deleting a QWindow deletes its children, and the
    // unique_ptr would then delete the window a second time.
    impl_->window.reset();
    // A foreign window is only wrapped, never destroyed, by Qt.
    impl_->foreignParent.reset();
}

bool QtPreviewHost::createWindow(uint64_t parent, const char* title)
{
    auto window = std::make_unique<PreviewWindow>(impl_->queue);
    window->setSurfaceType(QSurface::RasterSurface);
    window->setTitle(QString::fromLatin1(title));
    window->setCursor(Qt::ArrowCursor);
    if (parent != 0) {
        QSize size;
        if (!x11WindowSize(parent, size))
            return false;
        // Gives null where the Qt platform does not support foreign windows.
        impl_->foreignParent.reset(QWindow::fromWinId(static_cast<WId>(parent)));
        if (impl_->foreignParent == nullptr)
            return false;
        window->setParent(impl_->foreignParent.get());
        window->setGeometry(0, 0, size.width(), size.height());
    } else {
        window->setFlags(Qt::Window | Qt::FramelessWindowHint);
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return false;
        window->setGeometry(screen->geometry());
    }
    // Makes the native window now, still hidden, so that a failure can be reported here instead of
    // at showWindow.
    window->create();
    if (window->handle() == nullptr)
        return false;
    impl_->parentId = parent;
    // Stored only after every check has passed; after a failed first creation it stays null, which
    // showWindow and stretchPicture test for.
    impl_->window = std::move(window);
    QObject::connect(&impl_->watch, &QTimer::timeout, [impl = impl_.get()] { impl->watchParent(); });
    // Started last, because watchParent uses the window without testing it for null.
    impl_->watch.start(parentWatchMs);
    return true;
}

bool QtPreviewHost::loadPicture(const PictureResource& picture)
{
    QImage image;
    if (!image.loadFromData(picture.bytes, static_cast<int>(picture.size), "BMP"))
        return false;
    // The default scaling ignores the aspect ratio and does not smooth: a 100x100 file declared as
    // 200x100 is stretched to twice its width.
    if (image.width() != picture.width || image.height() != picture.height)
        image = image.scaled(picture.width, picture.height);
    impl_->picture = image.convertToFormat(QImage::Format_RGB32);
    return true;
}

void QtPreviewHost::showWindow()
{
    if (impl_->window)
        impl_->window->show();
}

bool QtPreviewHost::getMessage(Message& message)
{
    // One pass may handle events that queue nothing, such as a timer tick with an unchanged
    // parent, hence the loop.
    while (impl_->queue.empty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    message = impl_->queue.front();
    impl_->queue.pop_front();
    return message.message != WM_QUIT;
}

void QtPreviewHost::postQuitMessage(int exitCode)
{
    impl_->queue.push_back({0, WM_QUIT, static_cast<uintptr_t>(exitCode), 0});
}

void QtPreviewHost::defaultProcedure(const Message& message)
{
    // A second WM_CLOSE, or one read after the parent took the window away, does nothing.
    if (message.message == WM_CLOSE && !impl_->destroyed) {
        impl_->destroyed = true;
        impl_->watch.stop();
        // Frees the native window only; the QWindow object stays until the host is destroyed.
        impl_->window->destroy();
        impl_->queue.push_front({1, WM_DESTROY, 0, 0});
    }
}

void QtPreviewHost::stretchPicture()
{
    // A WM_PAINT may still be queued behind WM_DESTROY, so drawing after the end is ignored.
    if (impl_->window && !impl_->destroyed)
        impl_->window->draw(impl_->picture);
}
