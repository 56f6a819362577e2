/*
 * Writes a text snapshot of the showing components, the modal and focus state and the latest mouse
 * events to a file named by an environment variable. startIfRequested makes the one running
 * report, which then works from a timer and a global mouse listener. Each tick rebuilds the whole
 * text by walking the desktop's component trees, and touches the file only when the text differs
 * from the last one written.
 */
#include "ComponentBoundsReport.h"
#include "EmbeddedEditorTracker.h"
#include <cstdlib>

namespace
{
    // Set from the start until that report is destroyed, which is what makes a second start do
    // nothing.
    ComponentBoundsReport* runningReport = nullptr;

    // Tabs part the fields and a newline ends a record, so each becomes a space here. The
    // replacement has three spaces because the characters are matched one for one.
    juce::String oneLine (const juce::String& s)
    {
        return s.replaceCharacters ("\t\r\n", "   ");
    }

    // Writes one line of ten tab-separated fields per component, parents first: depth, id, name,
    // kind, x, y, width, height, text, state. offset is passed by value, so a window's correction
    // reaches its descendants but not its siblings.
    void describe (juce::Component& c, int depth, juce::String& out, juce::Point<int> offset = {})
    {
        if (! c.isShowing())
            return;

        const bool window = c.isOnDesktop();

        // JUCE can place an embedded window where another embedded window lies: a window's
        // components are reported where the X server shows the window.
        if (auto* peer = c.getPeer(); window && peer != nullptr)
            if (auto real = EmbeddedEditorTracker::screenPositionOf (*peer))
                offset = *real - c.getScreenPosition();

        juce::String kind ("component"), text, state;

        if (auto* label = dynamic_cast<juce::Label*> (&c))
        {
            kind = "label";
            text = label->getText();
        }
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (&c))
        {
            kind = "texteditor";
            text = editor->getText();
        }
        else if (auto* button = dynamic_cast<juce::Button*> (&c))
        {
            kind = "button";
            text = button->getButtonText();
            state = button->getToggleState() ? "on" : "off";
        }
        else if (auto* list = dynamic_cast<juce::ListBox*> (&c))
        {
            kind = "listbox";
            const int rows = list->getModel() != nullptr ? list->getModel()->getNumRows() : 0;
            // 40 rows with 2 selected give "40/2"; the text field carries the row height.
            state = juce::String (rows) + "/" + juce::String (list->getNumSelectedRows());
            text = juce::String (list->getRowHeight());
        }
        else if (auto* combo = dynamic_cast<juce::ComboBox*> (&c))
        {
            kind = "combobox";
            text = combo->getText();
        }
        else if (auto* slider = dynamic_cast<juce::Slider*> (&c))
        {
            kind = "slider";
            text = juce::String (slider->getValue());
        }
        else if (dynamic_cast<juce::PropertyComponent*> (&c) != nullptr)
        {
            kind = "property";
        }
        else if (c.getComponentID().isEmpty() && c.getName().isEmpty())
        {
            // The items of a popup menu are known only by what they tell accessibility.
            if (auto* handler = c.getAccessibilityHandler(); handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
            {
                kind = "menuitem";
                text = handler->getTitle();
            }
        }

        if (window)
            kind = "window";

        // An anonymous plain component gets no line, yet its children are still visited one level
        // deeper, so depths in the report can skip a number.
        if (window || kind != "component" || c.getComponentID().isNotEmpty() || c.getName().isNotEmpty())
        {
            const auto b = c.getScreenBounds() + offset;
            out << depth << '\t' << oneLine (c.getComponentID()) << '\t' << oneLine (c.getName()) << '\t' << kind << '\t'
                << b.getX() << '\t' << b.getY() << '\t' << b.getWidth() << '\t' << b.getHeight() << '\t'
                << oneLine (text) << '\t' << state << '\n';
        }

        // The visible rows of a list box, which have neither id nor name.
        if (auto* list = dynamic_cast<juce::ListBox*> (&c); list != nullptr && list->getModel() != nullptr)
        {
            const auto area = (list->getViewport() != nullptr ? list->getViewport()->getScreenBounds() : list->getScreenBounds()) + offset;

            // Starts at the row under the top edge: scrolled by 130 with rows 24 high, 130 / 24
            // gives row 5. jmax keeps a zero row height from dividing by zero.
            const int first = list->getViewport() != nullptr ? list->getViewport()->getViewPositionY() / juce::jmax (1, list->getRowHeight()) : 0;

            for (int row = first; row < list->getModel()->getNumRows(); ++row)
            {
                const auto b = list->localAreaToGlobal (list->getRowPosition (row, true)) + offset;

                if (b.getBottom() <= area.getY())
                    continue;

                // Rows run downwards, so the first one below the visible area ends the loop.
                if (b.getY() >= area.getBottom())
                    break;

                // The id and text fields are left empty so that a row keeps the same ten columns.
                out << depth + 1 << "\t\trow " << row << "\trow\t" << b.getX() << '\t' << b.getY() << '\t'
                    << b.getWidth() << '\t' << b.getHeight() << "\t\t" << (list->isRowSelected (row) ? "on" : "off") << '\n';
            }
        }

        for (auto* child : c.getChildren())
            describe (*child, depth + 1, out, offset);
    }
}

void ComponentBoundsReport::startIfRequested()
{
    if (runningReport != nullptr)
        return;

    const auto* path = std::getenv ("KESTRELO_COMPONENT_REPORT");

    // An unset, empty or relative path means no report.
    if (path == nullptr || *path == 0 || ! juce::File::isAbsolutePath (path))
        return;

    runningReport = new ComponentBoundsReport (juce::File (path));
}

juce::String ComponentBoundsReport::describeDesktop()
{
    juce::String out;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i))
            describe (*c, 0, out);

    return out;
}

ComponentBoundsReport::ComponentBoundsReport (const juce::File& f) : file (f)
{
    juce::Desktop::getInstance().addGlobalMouseListener (this);
    startTimer (100);
}

ComponentBoundsReport::~ComponentBoundsReport()
{
    stopTimer();
    juce::Desktop::getInstance().removeGlobalMouseListener (this);

    if (runningReport == this)
        runningReport = nullptr;
}

void ComponentBoundsReport::mouseDown (const juce::MouseEvent& e)  { remember ("down", e); }
void ComponentBoundsReport::mouseUp (const juce::MouseEvent& e)    { remember ("up", e); }

void ComponentBoundsReport::remember (const char* what, const juce::MouseEvent& e)
{
    juce::String who ("-");

    if (auto* c = e.eventComponent)
        who = c->getComponentID().isNotEmpty() ? c->getComponentID()
                                               : (c->getName().isNotEmpty() ? c->getName() : juce::String (typeid (*c).name()));

    const auto at = e.getScreenPosition();
    // Spaces are taken out of the name so the line always splits into six parts, as in "mouse down
    // okButton 120 45 98765".
    lastMouseEvents.add ("mouse " + juce::String (what) + " " + oneLine (who).removeCharacters (" ") + " "
                         + juce::String (at.x) + " " + juce::String (at.y) + " "
                         + juce::String ((juce::int64) juce::Time::getMillisecondCounter()));

    // The oldest event is at index 0, so the twelve newest stay.
    while (lastMouseEvents.size() > 12)
        lastMouseEvents.remove (0);
}

juce::String ComponentBoundsReport::describeInput() const
{
    juce::String out;
    auto* modals = juce::ModalComponentManager::getInstance();
    const int numModal = modals->getNumModalComponents();
    // Index 0 is the frontmost modal component.
    auto* front = numModal > 0 ? modals->getModalComponent (0) : nullptr;
    out << "modal " << numModal << ' ' << (front != nullptr ? oneLine (front->getName()) + " " + juce::String (typeid (*front).name()) : juce::String ("-")) << '\n';

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    out << "focus " << (focused == nullptr ? juce::String ("-")
                                           : oneLine (focused->getComponentID().isNotEmpty() ? focused->getComponentID() : focused->getName())
                                               + " " + juce::String (typeid (*focused).name())) << '\n';

    for (auto& line : lastMouseEvents)
        out << line << '\n';

    return out;
}

void ComponentBoundsReport::timerCallback()
{
    auto now = describeDesktop() + describeInput();

    // The rewrite number is added only below, as in this text it would make every tick look like a
    // change.
    if (now == lastWritten)
        return;

    // The text is completed in a file beside the target and then moved over it, so a reader does
    // not meet a half-written report. If either step fails, lastWritten stays as it was and the
    // next tick tries again, with a higher number.
    const auto finished = file.getSiblingFile (file.getFileName() + ".part");

    if (finished.replaceWithText ("report " + juce::String (++rewrites) + "\n" + now, false, false, "\n")
        && finished.moveFileTo (file))
        lastWritten = now;
}
