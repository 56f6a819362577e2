// A small X client that takes file drops the way another program (a music host, a file
// manager) does, through the XDND protocol, and reports what it was offered and what it got.
//
//   kestrelo_xdnd_target X Y WIDTH HEIGHT LOGFILE
//
// It opens an XDND-aware window at the given place and writes one line per event to the log
// file (and to stdout), flushed at once:
//   ready <window>
//   enter version=<v> types=<type>,...
//   actions <action>,...                    (the source's XdndActionList)
//   position <x> <y> action=<proposed action>
//   status accept action=<accepted action>
//   leave
//   file <path>                             (one per dropped file, decoded from its URI)
//   uri <uri>                               (one per dropped URI as it came)
//   dropped action=<action>
//   done
// It accepts the action the source proposes when that is a copy or a move (else a copy),
// shows the dropped files' names, and ends on its own after two minutes.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{
    // Stays null until main opens the log, and also if that open fails; report then writes to
    // stdout alone.
    FILE* logFile = nullptr;

    // Both streams are flushed after every line, so a process following the log or a pipe sees
    // each event as it happens instead of when a buffer fills.
    void report (const std::string& line)
    {
        std::fprintf (stdout, "%s\n", line.c_str());
        std::fflush (stdout);

        if (logFile != nullptr)
        {
            std::fprintf (logFile, "%s\n", line.c_str());
            std::fflush (logFile);
        }
    }

    // Turns an atom into text for the log and the window title. None is handled first because it
    // is not a valid atom to ask the server about. The name Xlib returns is copied into the string
    // before it is freed.
    std::string atomName (Display* display, Atom atom)
    {
        if (atom == None)
            return "None";

        char* name = XGetAtomName (display, atom);
        std::string result = name != nullptr ? name : "?";

        if (name != nullptr)
            XFree (name);

        return result;
    }

    // Reads a property holding a list of atoms, such as the source's types or actions. At most
    // 1024 atoms are read, and a property that is missing or not in 32-bit format gives an empty
    // list.
    std::vector<Atom> atomList (Display* display, Window window, Atom property)
    {
        Atom type;
        int format;
        unsigned long count, remaining;
        unsigned char* data = nullptr;
        std::vector<Atom> atoms;

        if (XGetWindowProperty (display, window, property, 0, 1024, False, XA_ATOM, &type, &format,
                                &count, &remaining, &data) == Success && data != nullptr && format == 32)
        {
            // Xlib hands 32-bit format data back as an array of long, even where long is 64 bits
            // wide, so stepping through it as 32-bit integers would give wrong atoms.
            auto* values = reinterpret_cast<long*> (data);

            for (unsigned long i = 0; i < count; ++i)
                atoms.push_back ((Atom) values[i]);
        }

        if (data != nullptr)
            XFree (data);

        return atoms;
    }

    // Gives 0 to 15 for a hex digit of either case and -1 for anything else, which pathOfUri uses
    // to recognise a malformed escape.
    int hexValue (char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    /** The path of a file URI: "file://" and an optional host removed, escapes decoded. */
    std::string pathOfUri (const std::string& uri)
    {
        const std::string scheme = "file://";

        // Any other scheme gives an empty path.
        if (uri.compare (0, scheme.size(), scheme) != 0)
            return {};

        auto rest = uri.substr (scheme.size());
        const auto slash = rest.find ('/');

        if (slash == std::string::npos)
            return {};

        rest = rest.substr (slash);
        std::string path;

        for (size_t i = 0; i < rest.size(); ++i)
        {
            // Both digits must exist and be valid; otherwise the percent sign is kept as an
            // ordinary character. For "%20" the digits 2 and 0 give 2 * 16 + 0 = 32, a space, and
            // i moves past them. Each escape yields one byte, so a multi-byte UTF-8 character is
            // rebuilt from consecutive escapes.
            if (rest[i] == '%' && i + 2 < rest.size() && hexValue (rest[i + 1]) >= 0 && hexValue (rest[i + 2]) >= 0)
            {
                path += (char) (hexValue (rest[i + 1]) * 16 + hexValue (rest[i + 2]));
                i += 2;
            }
            else
            {
                path += rest[i];
            }
        }

        return path;
    }

    // Collects a whole property in pieces, then deletes it. The selection text arrives this way,
    // and its size is not known beforehand.
    std::string readProperty (Display* display, Window window, Atom property)
    {
        std::string text;
        long offset = 0;

        for (;;)
        {
            Atom type;
            int format;
            unsigned long count, remaining;
            unsigned char* data = nullptr;

            // Offset and length are counted in 32-bit units, not bytes, so one request fetches up
            // to 65536 * 4 = 262144 bytes.
            if (XGetWindowProperty (display, window, property, offset, 65536, False, AnyPropertyType,
                                    &type, &format, &count, &remaining, &data) != Success)
                break;

            if (data != nullptr)
            {
                text.append (reinterpret_cast<char*> (data), count * (size_t) (format / 8));
                XFree (data);
            }

            // Converts the bytes just read into the 32-bit units of the next request's offset: a
            // full piece of 262144 bytes advances it by 65536.
            offset += (long) (count * (size_t) (format / 8)) / 4;

            if (remaining == 0)
                break;
        }

        // Deleting the property tells the selection's owner that the data has been taken, and
        // leaves the name free for the next transfer. It has to come after the last read.
        XDeleteProperty (display, window, property);
        return text;
    }
}

int main (int argc, char** argv)
{
    if (argc < 6)
    {
        std::fprintf (stderr, "usage: %s X Y WIDTH HEIGHT LOGFILE\n", argv[0]);
        return 2;
    }

    const int x = std::atoi (argv[1]), y = std::atoi (argv[2]);
    const int width = std::atoi (argv[3]), height = std::atoi (argv[4]);
    logFile = std::fopen (argv[5], "w");

    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
    {
        std::fprintf (stderr, "cannot open the display\n");
        return 1;
    }

    const int screen = DefaultScreen (display);
    const auto background = 0x30343cUL, accepting = 0x3c7a4cUL, droppedColour = 0x2c5a8cUL;

    XSetWindowAttributes attributes {};
    // Keeps the window manager from moving or decorating the window, so it appears exactly at the
    // coordinates given on the command line.
    attributes.override_redirect = True;
    attributes.background_pixel = background;
    // Exposure brings the repaint events and structure changes bring the MapNotify behind "ready".
    // The client messages and selection replies need no mask.
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    const Window window = XCreateWindow (display, RootWindow (display, screen), x, y, (unsigned) width, (unsigned) height, 0,
                                         CopyFromParent, InputOutput, CopyFromParent,
                                         CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);

    // Passing False creates an atom that does not exist yet, so the comparisons below work even if
    // no other client has used the name.
    auto atom = [display] (const char* name) { return XInternAtom (display, name, False); };
    const Atom xdndAware = atom ("XdndAware"), xdndEnter = atom ("XdndEnter"), xdndPosition = atom ("XdndPosition"),
               xdndStatus = atom ("XdndStatus"), xdndLeave = atom ("XdndLeave"), xdndDrop = atom ("XdndDrop"),
               xdndFinished = atom ("XdndFinished"), xdndSelection = atom ("XdndSelection"),
               xdndTypeList = atom ("XdndTypeList"), xdndActionList = atom ("XdndActionList"),
               xdndActionCopy = atom ("XdndActionCopy"), xdndActionMove = atom ("XdndActionMove"),
               uriList = atom ("text/uri-list"), dropProperty = atom ("KESTRELO_DROP");

    // Declared long because Xlib expects 32-bit format property data as an array of long.
    const long version = 5;
    // This property is what marks the window as a drop target to sources, so it is set before the
    // window is mapped.
    XChangeProperty (display, window, xdndAware, XA_ATOM, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&version), 1);
    XStoreName (display, window, "drop target");
    XMapRaised (display, window);

    GC gc = XCreateGC (display, window, 0, nullptr);
    XSetForeground (display, gc, 0xffffffUL);

    // State of the current drag, shared by the event loop and the two lambdas below. The source is
    // set by an enter message, and later position, leave and drop messages count only if they name
    // that same window.
    Window source = None;
    Atom proposed = None, acceptedAction = None;
    bool reportedActions = false, over = false, dropped = false;
    std::vector<std::string> droppedNames;
    const time_t started = std::time (nullptr);

    // Redraws everything from the current state, so it is called after each change to that state
    // as well as on exposure. A finished drop takes precedence over a drag in progress. The new
    // background shows only once the window is cleared, so clearing comes before the text.
    auto paint = [&]
    {
        XSetWindowBackground (display, window, dropped ? droppedColour : (over ? accepting : background));
        XClearWindow (display, window);
        const std::string title = dropped ? "dropped (" + atomName (display, acceptedAction) + "):"
                                          : (over ? "drop here (offered " + atomName (display, proposed) + ")" : "drop target");
        XDrawString (display, window, gc, 10, 20, title.c_str(), (int) title.size());

        int line = 40;

        for (auto& name : droppedNames)
        {
            XDrawString (display, window, gc, 10, line, name.c_str(), (int) name.size());
            line += 16;
        }

        XFlush (display);
    };

    // Builds the replies to the source. Status and finished messages both carry this window's id
    // in the first slot, which tells the source who is answering; the other four slots depend on
    // the message type.
    auto sendToSource = [&] (Atom type, long l1, long l2, long l3, long l4)
    {
        XEvent reply {};
        reply.xclient.type = ClientMessage;
        reply.xclient.display = display;
        reply.xclient.window = source;
        reply.xclient.message_type = type;
        reply.xclient.format = 32;
        reply.xclient.data.l[0] = (long) window;
        reply.xclient.data.l[1] = l1;
        reply.xclient.data.l[2] = l2;
        reply.xclient.data.l[3] = l3;
        reply.xclient.data.l[4] = l4;
        XSendEvent (display, source, False, NoEventMask, &reply);
        XFlush (display);
    };

    while (std::time (nullptr) - started < 120)
    {
        // XNextEvent blocks when the queue is empty, which would keep the time limit from being
        // checked. Polling with a 5 ms sleep keeps the loop returning to its condition.
        if (XPending (display) == 0)
        {
            struct timespec pause { 0, 5 * 1000 * 1000 };
            nanosleep (&pause, nullptr);
            continue;
        }

        XEvent event;
        XNextEvent (display, &event);

        // "ready" is reported only once the server has mapped the window, so whoever waits for
        // that line can start a drag at it.
        if (event.type == MapNotify && event.xmap.window == window)
        {
            paint();
            report ("ready " + std::to_string ((unsigned long) window));
        }
        else if (event.type == Expose && event.xexpose.count == 0)
        {
            paint();
        }
        else if (event.type == ClientMessage)
        {
            const auto& message = event.xclient;

            if (message.message_type == xdndEnter)
            {
                source = (Window) message.data.l[0];
                std::vector<Atom> types;

                // Bit 0 says the source offers more than three types and lists them in a property
                // on its own window. Otherwise up to three are in slots 2 to 4, with None in
                // unused ones.
                if ((message.data.l[1] & 1) != 0)
                    types = atomList (display, source, xdndTypeList);
                else
                    for (int i = 2; i < 5; ++i)
                        if (message.data.l[i] != None)
                            types.push_back ((Atom) message.data.l[i]);

                std::string names;

                for (auto t : types)
                    names += (names.empty() ? "" : ",") + atomName (display, t);

                // The top byte of slot 1 holds the protocol version: 0x05000001 gives version 5,
                // with the type list bit set.
                report ("enter version=" + std::to_string ((unsigned long) message.data.l[1] >> 24) + " types=" + names);
                reportedActions = false;
                over = true;
                paint();
            }
            else if (message.message_type == xdndPosition && (Window) message.data.l[0] == source)
            {
                // Position messages repeat while the pointer moves, so the action list is logged
                // only at the first one after each enter.
                if (! reportedActions)
                {
                    std::string names;

                    for (auto a : atomList (display, source, xdndActionList))
                        names += (names.empty() ? "" : ",") + atomName (display, a);

                    report ("actions " + names);
                    reportedActions = true;
                }

                const bool newProposal = proposed != (Atom) message.data.l[4];
                proposed = (Atom) message.data.l[4];

                if (newProposal)
                    paint();

                // Root window coordinates are packed into one value, x in the high 16 bits and y
                // in the low: 0x012C00C8 is x 300, y 200.
                const long px = message.data.l[2] >> 16, py = message.data.l[2] & 0xffff;
                report ("position " + std::to_string (px) + " " + std::to_string (py) + " action=" + atomName (display, proposed));

                acceptedAction = (proposed == xdndActionMove || proposed == xdndActionCopy) ? proposed : xdndActionCopy;
                // Flag 1 accepts the drop and flag 2 asks for position messages to continue even
                // inside the rectangle, which is left empty here. The source waits for this
                // answer, so every position gets one.
                sendToSource (xdndStatus, 1 | 2, 0, 0, (long) acceptedAction);
                report ("status accept action=" + atomName (display, acceptedAction));
            }
            else if (message.message_type == xdndLeave && (Window) message.data.l[0] == source)
            {
                report ("leave");
                over = false;
                paint();
            }
            else if (message.message_type == xdndDrop && (Window) message.data.l[0] == source)
            {
                // Only requests the data; it arrives later as a SelectionNotify, handled below.
                // The timestamp from the drop message is passed on so that the source can match
                // the request to this drop.
                XConvertSelection (display, xdndSelection, uriList, dropProperty, window, (Time) message.data.l[2]);
                XFlush (display);
            }
        }
        else if (event.type == SelectionNotify && event.xselection.requestor == window)
        {
            // None here means that the source could not supply the data in the requested type, so
            // there is nothing to read.
            if (event.xselection.property != None)
            {
                const auto text = readProperty (display, window, event.xselection.property);
                size_t start = 0;

                while (start < text.size())
                {
                    auto end = text.find ('\n', start);

                    if (end == std::string::npos)
                        end = text.size();

                    auto line = text.substr (start, end - start);

                    // Lines of a URI list end in CR LF; the split is at LF, so the CR is still
                    // attached and would otherwise end up in the file name.
                    if (! line.empty() && line.back() == '\r')
                        line.pop_back();

                    // Lines starting with # are comments in this format.
                    if (! line.empty() && line[0] != '#')
                    {
                        report ("uri " + line);
                        const auto path = pathOfUri (line);
                        report ("file " + path);
                        const auto slash = path.rfind ('/');
                        droppedNames.push_back (slash == std::string::npos ? path : path.substr (slash + 1));
                    }

                    // Without a final newline, end equals the text size, so start goes past it and
                    // the loop stops.
                    start = end + 1;
                }
            }

            report ("dropped action=" + atomName (display, acceptedAction));
            // Sent after the data has been read, because the source may release it on receiving
            // this. Slot 1 reports acceptance and slot 2 the action performed, which for a move
            // tells the source how to treat its original.
            sendToSource (xdndFinished, 1, (long) acceptedAction, 0, 0);
            dropped = true;
            over = false;
            paint();
            report ("done");
        }
    }

    XCloseDisplay (display);

    if (logFile != nullptr)
        std::fclose (logFile);

    return 0;
}
