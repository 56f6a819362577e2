// Xlib's own Time, Font and Drawable meet JUCE's here: the JUCE names are used qualified.
#define DONT_SET_USING_JUCE_NAMESPACE 1
#include "X11FileDragSource.h"

juce::String X11FileDragSource::toUriList (const juce::StringArray& paths)
{
    juce::String list;

    for (auto& path : paths)
    {
        if (path.isEmpty())
            continue;

        juce::String uri ("file://");

        for (auto* p = path.toRawUTF8(); *p != 0; ++p)
        {
            const auto c = (unsigned char) *p;

            // The test for c < 0x80 keeps single bytes of a multi-byte character from passing as
            // letters.
            if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 0x80)
                uri << (char) c;
            else if (c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
                uri << (char) c;
            else
                uri << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
        }

        list << uri << "\r\n";
    }

    return list;
}

#if JUCE_LINUX

#include <X11/Xlib.h>
#include <X11/Xatom.h>

namespace
{
    constexpr long xdndVersion = 5;
    constexpr unsigned int anyButtonMask = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

    /** X errors of our own connection (a window that vanished between two requests) are
        ignored; everything else goes to whoever handled errors before. */
    Display* errorDisplay = nullptr;
    // Xlib has one error handler for the whole process, so the earlier one is kept, both to pass
    // on errors of other connections and to be put back at the end.
    XErrorHandler previousErrorHandler = nullptr;

    int ignoreOwnErrors (Display* display, XErrorEvent* event)
    {
        if (display == errorDisplay)
            return 0;

        return previousErrorHandler != nullptr ? previousErrorHandler (display, event) : 0;
    }
}

// One drag, from the press to its end, on a private X connection. open connects, takes the
// XdndSelection and records the held buttons; after that the owner calls tick regularly until
// phase is ended. The phases run from dragging (enter, position and leave messages follow the
// pointer) to releasing (the button is up, the last status may be outstanding), then dropped (the
// target fetches the URIs through selection requests) and ended. A drag without a willing target
// goes from releasing straight to ended. The destructor also cleans up after an open that failed
// halfway.
struct X11FileDragSource::Session
{
    enum class Phase { dragging, releasing, dropped, ended };

    ~Session()
    {
        if (display == nullptr)
            return;

        // Destroyed in the middle of a drag: the target must hear of it before the source window
        // goes away. After end() the target is 0 and nothing is sent.
        if (phase != Phase::ended && target != 0)
            sendLeave();

        if (window != 0)
        {
            // The selection is given up only while it is still ours; another program may have
            // taken it since.
            if (XGetSelectionOwner (display, xdndSelection) == window)
                XSetSelectionOwner (display, xdndSelection, 0, timestamp);

            XDestroyWindow (display, window);
        }

        // Waits until the server has handled all requests, so that errors they cause still reach
        // ignoreOwnErrors and not the handler restored next.
        XSync (display, False);

        // Put the previous handler back unless somebody replaced ours meanwhile.
        auto current = XSetErrorHandler (previousErrorHandler);

        if (current != ignoreOwnErrors)
            XSetErrorHandler (current);

        errorDisplay = nullptr;
        XCloseDisplay (display);
    }

    // Returns false at the first step that fails and leaves the cleaning up to the destructor,
    // which checks display and window for what was really made.
    bool open (const juce::StringArray& paths, bool offerMove)
    {
        uriList = toUriList (paths).toStdString();

        if (uriList.empty())
            return false;

        display = XOpenDisplay (nullptr);

        if (display == nullptr)
            return false;

        errorDisplay = display;
        previousErrorHandler = XSetErrorHandler (ignoreOwnErrors);

        root = DefaultRootWindow (display);
        // Buttons pressed later are not in this mask, so they neither prolong nor end the drag.
        // With no button held there would be no release to wait for.
        heldButtons = pointerState().mask & anyButtonMask;

        if (heldButtons == 0)
            return false;

        auto atom = [this] (const char* name) { return XInternAtom (display, name, False); };
        xdndAware = atom ("XdndAware");
        xdndProxy = atom ("XdndProxy");
        xdndEnter = atom ("XdndEnter");
        xdndPosition = atom ("XdndPosition");
        xdndStatus = atom ("XdndStatus");
        xdndLeave = atom ("XdndLeave");
        xdndDrop = atom ("XdndDrop");
        xdndFinished = atom ("XdndFinished");
        xdndSelection = atom ("XdndSelection");
        xdndTypeList = atom ("XdndTypeList");
        xdndActionList = atom ("XdndActionList");
        xdndActionDescription = atom ("XdndActionDescription");
        xdndActionCopy = atom ("XdndActionCopy");
        xdndActionMove = atom ("XdndActionMove");
        targetsAtom = atom ("TARGETS");
        uriListAtom = atom ("text/uri-list");
        action = offerMove ? xdndActionMove : xdndActionCopy;

        // An input-only window of one pixel outside the screen: it is never mapped and serves as
        // the selection's owner and as the source named in each message. PropertyChangeMask must
        // be set here, because the wait for the property event below depends on it.
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        attributes.event_mask = PropertyChangeMask;
        window = XCreateWindow (display, root, -10, -10, 1, 1, 0, 0, InputOnly, nullptr,
                                CWOverrideRedirect | CWEventMask, &attributes);

        // The server's time, for the selection and the drop.
        XChangeProperty (display, window, xdndTypeList, XA_ATOM, 32, PropModeReplace,
                         reinterpret_cast<unsigned char*> (&uriListAtom), 1);
        // Blocks until the server reports the property change just made; that event carries the
        // server's clock, which the program's own clock cannot stand in for.
        XEvent event;
        XWindowEvent (display, window, PropertyChangeMask, &event);
        timestamp = event.xproperty.time;

        // The preferred action comes first. Without a move, only the first entry is written, and
        // action is then already the copy.
        Atom actions[] = { action, xdndActionCopy };
        const int numActions = offerMove ? 2 : 1;
        XChangeProperty (display, window, xdndActionList, XA_ATOM, 32, PropModeReplace,
                         reinterpret_cast<unsigned char*> (actions), numActions);
        const char descriptions[] = "Move\0Copy\0";
        // The names stand in the order of the actions, each ended by a zero byte: "Move" and
        // "Copy" take 5 + 5 = 10 bytes. For a copy alone, the pointer skips the first 5 and 5 are
        // left.
        XChangeProperty (display, window, xdndActionDescription, XA_STRING, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (offerMove ? descriptions : descriptions + 5),
                         offerMove ? 10 : 5);

        XSetSelectionOwner (display, xdndSelection, window, timestamp);

        // XSetSelectionOwner reports no failure of its own, so ownership is read back; without it
        // no target could ask for the files.
        if (XGetSelectionOwner (display, xdndSelection) != window)
            return false;

        XFlush (display);
        return true;
    }

    /** One step: answers the targets, follows the pointer, ends the drag. */
    void tick()
    {
        // Replies are read first, so that the decisions below see the latest status of the target.
        handleEvents();

        const auto now = juce::Time::getMillisecondCounter();

        if (phase == Phase::dragging)
        {
            const auto pointer = pointerState();
            // The target is brought up to date before the buttons are checked, so a release is
            // judged against the window now under the pointer, even if the pointer has moved since
            // the last tick.
            followPointer (pointer.x, pointer.y);

            if ((pointer.mask & heldButtons) == 0)
            {
                phase = Phase::releasing;
                phaseStart = now;
            }
        }

        // Not an else branch: a release over a target that has already accepted leads to the drop
        // within the same tick.
        if (phase == Phase::releasing)
        {
            if (target == 0)
                end (false);
            else if (waitingForStatus && now - phaseStart < 1000)
                return;
            else if (accepted)
                sendDrop (now);
            else
            {
                sendLeave();
                end (false);
            }
        }

        if (phase == Phase::dropped)
        {
            if (finished)
                end (true);
            else if (now - phaseStart > 10000)
                end (false);
        }

        XFlush (display);
    }

    Phase phase = Phase::dragging;
    bool droppedOnTarget = false;

private:
    // Position relative to the root window, with the mask of held buttons and modifier keys.
    struct Pointer { int x = 0, y = 0; unsigned int mask = 0; };

    Pointer pointerState() const
    {
        ::Window rootReturn = 0, child = 0;
        int wx = 0, wy = 0;
        Pointer p;
        XQueryPointer (display, root, &rootReturn, &child, &p.x, &p.y, &wx, &wy, &p.mask);
        return p;
    }

    // Reads a property that consists of exactly one 32-bit item, and gives -1 when it is absent,
    // has another type or holds another count. Xlib delivers items of format 32 as longs, even
    // where a long has 64 bits, hence the cast to long*.
    long propertyValue (::Window w, Atom property, Atom type) const
    {
        Atom actualType = 0;
        int actualFormat = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        long value = -1;

        if (XGetWindowProperty (display, w, property, 0, 1, False, type, &actualType, &actualFormat,
                                &count, &remaining, &data) == Success
            && data != nullptr && actualFormat == 32 && count == 1)
            value = *reinterpret_cast<long*> (data);

        if (data != nullptr)
            XFree (data);

        return value;
    }

    /** The version of the protocol a window speaks, or -1 when it takes no drops. */
    long awareVersion (::Window w) const
    {
        return propertyValue (w, xdndAware, XA_ATOM);
    }

    /** The window below the pointer that takes drops (the first one from the root down), and
        the window the messages go to (a proxy, when it names one that names itself). */
    std::pair<::Window, ::Window> findTarget() const
    {
        // Each XQueryPointer names the child of w that holds the pointer, so the loop goes down
        // one level at a time until there is no child. The root itself is not considered as a
        // target.
        for (::Window w = root; w != 0;)
        {
            if (w != root)
            {
                // A proxy counts only if its own XdndProxy property names itself; this rules out a
                // leftover property that points to a window long gone. A missing property arrives
                // here as -1.
                const auto proxy = (::Window) propertyValue (w, xdndProxy, XA_WINDOW);
                const bool validProxy = proxy != (::Window) -1 && proxy != 0
                                         && (::Window) propertyValue (proxy, xdndProxy, XA_WINDOW) == proxy;

                // Windows that speak a version below 3, or none (-1), are passed over and the
                // search goes on among their children.
                if (awareVersion (validProxy ? proxy : w) >= 3)
                    return { w, validProxy ? proxy : w };
            }

            ::Window rootReturn = 0, child = 0;
            int rx, ry, wx, wy;
            unsigned int mask;

            if (! XQueryPointer (display, w, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask))
                break;

            w = child;
        }

        return { 0, 0 };
    }

    // Sends leave, enter and position messages as the pointer moves. At most one position is
    // unanswered at a time; moves made meanwhile only update lastX and lastY, so the next message
    // carries the newest place.
    void followPointer (int x, int y)
    {
        const auto [newTarget, newMessageWindow] = findTarget();

        if (newTarget != target)
        {
            // Must come before target and messageWindow are overwritten, since send addresses the
            // leave message with them.
            if (target != 0)
                sendLeave();

            target = newTarget;
            messageWindow = newMessageWindow;
            accepted = false;
            waitingForStatus = false;
            positionPending = false;
            // Forgets the last place, so that the new target gets a position at once, even if the
            // pointer rests where it was.
            lastX = lastY = -1;

            if (target != 0)
            {
                // Both sides use the lower version: a target with version 4 gets 4, one with a
                // higher version than ours gets 5.
                version = juce::jmin (xdndVersion, awareVersion (messageWindow));
                sendEnter();
            }
        }

        if (target == 0 || (x == lastX && y == lastY))
            return;

        lastX = x;
        lastY = y;

        if (waitingForStatus)
            positionPending = true;
        else
            sendPosition();
    }

    void handleEvents()
    {
        // Takes only what is there and never blocks the message thread.
        while (XPending (display) > 0)
        {
            XEvent event;
            XNextEvent (display, &event);

            if (event.type == ClientMessage)
            {
                const auto& message = event.xclient;

                // The first item names the window that answers. Late replies from a window the
                // pointer has already left are dropped here, so they cannot change accepted for
                // the present one.
                if ((::Window) message.data.l[0] != target || target == 0)
                    continue;

                if (message.message_type == xdndStatus)
                {
                    waitingForStatus = false;
                    // Bit 0 says that the target would take the drop; an action of 0 counts as a
                    // refusal all the same.
                    accepted = (message.data.l[1] & 1) != 0 && (Atom) message.data.l[4] != 0;

                    if (positionPending && phase == Phase::dragging)
                        sendPosition();
                }
                else if (message.message_type == xdndFinished && phase == Phase::dropped)
                {
                    finished = true;
                    droppedOnTarget = version < 5 || (message.data.l[1] & 1) != 0;
                }
            }
            else if (event.type == SelectionRequest)
            {
                answer (event.xselectionrequest);
            }
            else if (event.type == SelectionClear && phase != Phase::ended)
            {
                // Somebody else took the selection: this drag can no longer deliver.
                if (phase == Phase::dropped)
                    end (false);
                else
                    phase = Phase::releasing, accepted = false;
            }
        }
    }

    // Every request gets a reply, also one that cannot be served: property then stays 0, which
    // tells the requestor that the conversion was refused.
    void answer (const XSelectionRequestEvent& request)
    {
        XEvent reply {};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = display;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = 0;

        // Older requestors may give no property; by convention the target atom then serves as its
        // name.
        const auto property = request.property != 0 ? request.property : request.target;

        if (request.selection == xdndSelection && request.target == uriListAtom)
        {
            // The data must be in place before the notification is sent, as the requestor reads
            // the property once it is notified.
            XChangeProperty (display, request.requestor, property, uriListAtom, 8, PropModeReplace,
                             reinterpret_cast<const unsigned char*> (uriList.data()), (int) uriList.size());
            reply.xselection.property = property;
        }
        else if (request.selection == xdndSelection && request.target == targetsAtom)
        {
            Atom offered[] = { targetsAtom, uriListAtom };
            XChangeProperty (display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                             reinterpret_cast<unsigned char*> (offered), 2);
            reply.xselection.property = property;
        }

        XSendEvent (display, request.requestor, False, NoEventMask, &reply);
    }

    // The message names target as its window but goes to messageWindow; the two differ when the
    // target has a proxy. Item 0 is our own window, by which the receiver knows the source.
    void send (Atom type, long l1, long l2, long l3, long l4)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = target;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long) window;
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent (display, messageWindow, False, NoEventMask, &event);
    }

    // The version sits in the top byte, so 5 becomes 0x05000000. Bit 0 stays clear: there are no
    // more than three types, and they stand in the message itself.
    void sendEnter()     { send (xdndEnter, version << 24, (long) uriListAtom, 0, 0); }
    void sendLeave()     { send (xdndLeave, 0, 0, 0, 0); }

    void sendPosition()
    {
        // Root coordinates share one item, x in the upper and y in the lower 16 bits: (300, 200)
        // becomes 0x012C00C8.
        send (xdndPosition, 0, ((long) lastX << 16) | (lastY & 0xffff), (long) timestamp, (long) action);
        waitingForStatus = true;
        positionPending = false;
    }

    /** The drop is marked with the tick's own time: a clock read later could lie ahead of it,
        and the tick's time less the drop's would wrap around to an age that ends the drag
        before the target has asked for the files. */
    void sendDrop (juce::uint32 now)
    {
        send (xdndDrop, 0, (long) timestamp, 0, 0);
        phase = Phase::dropped;
        phaseStart = now;
    }

    // Clearing target makes handleEvents ignore further replies.
    void end (bool dropped)
    {
        droppedOnTarget = dropped;
        phase = Phase::ended;
        target = 0;
    }

    Display* display = nullptr;
    ::Window root = 0, window = 0, target = 0, messageWindow = 0;
    unsigned int heldButtons = 0;
    long version = xdndVersion;
    ::Time timestamp = CurrentTime;
    Atom xdndAware = 0, xdndProxy = 0, xdndEnter = 0, xdndPosition = 0, xdndStatus = 0, xdndLeave = 0,
         xdndDrop = 0, xdndFinished = 0, xdndSelection = 0, xdndTypeList = 0, xdndActionList = 0,
         xdndActionDescription = 0, xdndActionCopy = 0, xdndActionMove = 0, targetsAtom = 0,
         uriListAtom = 0, action = 0;
    std::string uriList;
    bool waitingForStatus = false, positionPending = false, accepted = false, finished = false;
    int lastX = -1, lastY = -1;
    juce::uint32 phaseStart = 0;
};

#else

// Without X11, open refuses, so start drops the session at once and the timer never runs.
struct X11FileDragSource::Session
{
    enum class Phase { dragging, releasing, dropped, ended };
    bool open (const juce::StringArray&, bool)           { return false; }
    void tick()                                          {}
    Phase phase = Phase::ended;
    bool droppedOnTarget = false;
};

#endif

//==============================================================================
X11FileDragSource::X11FileDragSource() = default;

// The session is destroyed after this body, and its destructor tells a current target that the
// drag has left.
X11FileDragSource::~X11FileDragSource()
{
    stopTimer();
}

bool X11FileDragSource::start (const juce::StringArray& paths, bool offerMove)
{
    if (isActive())
        return false;

    session = std::make_unique<Session>();

    if (! session->open (paths, offerMove))
    {
        session.reset();
        return false;
    }

    // Drives Session::tick every 10 milliseconds on the message thread.
    startTimer (10);
    return true;
}

bool X11FileDragSource::isActive() const noexcept
{
    return session != nullptr;
}

void X11FileDragSource::timerCallback()
{
    if (session == nullptr)
    {
        stopTimer();
        return;
    }

    session->tick();

    if (session->phase == Session::Phase::ended)
    {
        // The result is copied before the session goes, and the session goes before the callback,
        // so that onDragEnded finds isActive false and may start the next drag.
        const bool dropped = session->droppedOnTarget;
        stopTimer();
        session.reset();

        if (onDragEnded != nullptr)
            onDragEnded (dropped);
    }
}
