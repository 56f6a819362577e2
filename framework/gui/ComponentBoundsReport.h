#pragma once

#include <JuceHeader.h>

/** A report of what the program's windows show, for tests that drive the program from outside
    through the X server: when the environment variable "KESTRELO_COMPONENT_REPORT" names a
    file, the program rewrites that file (whole, by renaming a finished copy) whenever what it
    shows changes, checked ten times a second. Without the variable nothing is made.

    One line per showing component that has a component id or a name or is one of the kinds
    below, and one per window on the desktop, with tab-separated fields:
        depth, component id, name, kind, screen x, y, width, height, text, state
    where kind is "window", "label", "texteditor", "button", "listbox", "combobox", "slider",
    "property", "menuitem" or "component", text is what a label, text box, button, combo box or
    menu item shows (tabs
    and line breaks as spaces), and state is a toggle state ("on"/"off"), a list box's
    "rows/selected" (with the row height as its text) or empty. Each visible row of a list
    box follows it as a line of kind "row" named "row <index>", its state "on" when selected.
    The first line is "report <number>", counting the rewrites. The last lines tell what a test
    needs when an input had no effect: "modal <count> <name of the front one>", "focus <id or
    name>", and "mouse <what> <id or name> <x> <y> <ms>" for each of the last mouse presses
    and releases that reached a component.
*/
class ComponentBoundsReport : private juce::Timer,
                              private juce::MouseListener,
                              private juce::DeletedAtShutdown
{
public:
    /** Starts the report when the environment asks for one (once per process); does nothing
        otherwise. Call on the message thread. */
    static void startIfRequested();

    /** The report's lines for what the desktop shows now (without the counting first line). */
    static juce::String describeDesktop();

    ~ComponentBoundsReport() override;

private:
    explicit ComponentBoundsReport (const juce::File& file);
    void timerCallback() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void remember (const char* what, const juce::MouseEvent&);
    juce::String describeInput() const;

    juce::File file;
    juce::StringArray lastMouseEvents;
    juce::String lastWritten;
    int rewrites = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentBoundsReport)
};
