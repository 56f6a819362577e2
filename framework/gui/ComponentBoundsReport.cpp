#include "ComponentBoundsReport.h"
#include "EmbeddedEditorTracker.h"
#include <cstdlib>

namespace
{
    ComponentBoundsReport* runningReport = nullptr;

    juce::String oneLine (const juce::String& s)
    {
        return s.replaceCharacters ("\t\r\n", "   ");
    }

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

            const int first = list->getViewport() != nullptr ? list->getViewport()->getViewPositionY() / juce::jmax (1, list->getRowHeight()) : 0;

            for (int row = first; row < list->getModel()->getNumRows(); ++row)
            {
                const auto b = list->localAreaToGlobal (list->getRowPosition (row, true)) + offset;

                if (b.getBottom() <= area.getY())
                    continue;

                if (b.getY() >= area.getBottom())
                    break;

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
    startTimer (100);
}

ComponentBoundsReport::~ComponentBoundsReport()
{
    stopTimer();

    if (runningReport == this)
        runningReport = nullptr;
}

void ComponentBoundsReport::timerCallback()
{
    auto now = describeDesktop();

    if (now == lastWritten)
        return;

    const auto finished = file.getSiblingFile (file.getFileName() + ".part");

    if (finished.replaceWithText ("report " + juce::String (++rewrites) + "\n" + now, false, false, "\n")
        && finished.moveFileTo (file))
        lastWritten = now;
}
