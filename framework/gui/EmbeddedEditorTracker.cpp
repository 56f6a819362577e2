// Xlib's own Time, Font and Drawable meet JUCE's here: the JUCE names are used qualified.
#define DONT_SET_USING_JUCE_NAMESPACE 1
#include "EmbeddedEditorTracker.h"

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
#endif

namespace
{
    std::unique_ptr<EmbeddedEditorTracker>& theTracker()
    {
        static std::unique_ptr<EmbeddedEditorTracker> tracker;
        return tracker;
    }

    int desktopIndexOf (juce::Component* c)
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (desktop.getComponent (i) == c)
                return i;

        return -1;
    }

   #if JUCE_LINUX || JUCE_BSD
    /** X errors of our own connection (a window the host destroyed under a live peer) are
        noted and ignored; everything else goes to whoever handled errors before. */
    Display* errorDisplay = nullptr;
    XErrorHandler previousErrorHandler = nullptr;
    bool ownRequestFailed = false;

    int noteOwnErrors (Display* display, XErrorEvent* event)
    {
        if (display == errorDisplay)
        {
            ownRequestFailed = true;
            return 0;
        }

        return previousErrorHandler != nullptr ? previousErrorHandler (display, event) : 0;
    }
   #endif
}

#if JUCE_LINUX || JUCE_BSD
/** A connection of our own to the X server, asked only on the message thread. */
struct EmbeddedEditorTracker::XQueries
{
    XQueries()  { display = XOpenDisplay (nullptr); }
    ~XQueries() { if (display != nullptr) XCloseDisplay (display); }

    /** Runs some requests with our error handler in place; false when one of them failed. */
    template <typename Requests>
    bool ask (Requests&& requests)
    {
        if (display == nullptr)
            return false;

        errorDisplay = display;
        ownRequestFailed = false;
        previousErrorHandler = XSetErrorHandler (noteOwnErrors);
        bool ok = requests();
        XSync (display, False);

        // Put the previous handler back unless somebody replaced ours meanwhile.
        auto current = XSetErrorHandler (previousErrorHandler);

        if (current != noteOwnErrors)
            XSetErrorHandler (current);

        errorDisplay = nullptr;
        return ok && ! ownRequestFailed;
    }

    static ::Window windowOf (juce::ComponentPeer& peer)
    {
        return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    }

    bool holdsPointer (juce::ComponentPeer& peer)
    {
        const auto window = windowOf (peer);
        bool inside = false;

        const bool ok = window != 0 && ask ([&]
        {
            ::Window root = 0, child = 0;
            int rootX = 0, rootY = 0, x = 0, y = 0, wx = 0, wy = 0;
            unsigned int mask = 0, width = 0, height = 0, border = 0, depth = 0;

            if (! XQueryPointer (display, window, &root, &child, &rootX, &rootY, &x, &y, &mask))
                return false;

            if (! XGetGeometry (display, window, &root, &wx, &wy, &width, &height, &border, &depth))
                return false;

            inside = x >= 0 && y >= 0 && x < (int) width && y < (int) height;
            return true;
        });

        return ok && inside;
    }

    std::optional<juce::Point<int>> originOf (juce::ComponentPeer& peer)
    {
        const auto window = windowOf (peer);
        int x = 0, y = 0;

        bool embedded = false;

        const bool ok = window != 0 && ask ([&]
        {
            ::Window root = 0, parent = 0, child = 0, *children = nullptr;
            unsigned int numChildren = 0;

            if (! XQueryTree (display, window, &root, &parent, &children, &numChildren))
                return false;

            if (children != nullptr)
                XFree (children);

            embedded = parent != root;
            return ! embedded || XTranslateCoordinates (display, window, root, 0, 0, &x, &y, &child) != 0;
        });

        // A window of its own on the desktop is where JUCE put it (the server may not have
        // moved it yet).
        if (! ok || ! embedded)
            return {};

        const auto scale = juce::jmax (0.01, peer.getPlatformScaleFactor());
        return juce::Point<int> (juce::roundToInt (x / scale), juce::roundToInt (y / scale));
    }

    Display* display = nullptr;
};
#else
struct EmbeddedEditorTracker::XQueries
{
    bool holdsPointer (juce::ComponentPeer&)                          { return false; }
    std::optional<juce::Point<int>> originOf (juce::ComponentPeer&)  { return {}; }
};
#endif

EmbeddedEditorTracker::EmbeddedEditorTracker() : x (std::make_unique<XQueries>())
{
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

EmbeddedEditorTracker::~EmbeddedEditorTracker()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
}

void EmbeddedEditorTracker::add (juce::Component& editor)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    auto& tracker = theTracker();

    if (tracker == nullptr)
        tracker.reset (new EmbeddedEditorTracker());

    tracker->editors.add (&editor);
}

void EmbeddedEditorTracker::remove (juce::Component& editor)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    auto& tracker = theTracker();

    if (tracker == nullptr)
        return;

    tracker->editors.removeIf ([&] (auto& e) { return e == nullptr || e.getComponent() == &editor; });

    if (tracker->editors.isEmpty())
        tracker.reset();
}

std::optional<juce::Point<int>> EmbeddedEditorTracker::screenPositionOf (juce::ComponentPeer& peer)
{
    if (auto& tracker = theTracker())
        return tracker->x->originOf (peer);

    return {};
}

void EmbeddedEditorTracker::bringPointerEditorForward()
{
    if (editors.size() < 2)
        return;

    juce::Component* underPointer = nullptr;
    int pointerIndex = -1, frontIndex = -1;

    for (auto& editor : editors)
    {
        if (editor == nullptr)
            continue;

        auto* top = editor->getTopLevelComponent();
        auto* peer = top->getPeer();

        if (peer == nullptr)
            continue;

        const int index = desktopIndexOf (top);
        frontIndex = juce::jmax (frontIndex, index);

        if (underPointer == nullptr && x->holdsPointer (*peer))
        {
            underPointer = top;
            pointerIndex = index;
        }
    }

    // JUCE lets the window in front take the pointer first; with every embedded window
    // believed to lie in one place, the one really under the pointer must be in front.
    if (underPointer != nullptr && pointerIndex < frontIndex)
        underPointer->toFront (false);
}
