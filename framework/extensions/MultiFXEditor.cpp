/*
 * Shows an element's parameters as a centred grid of sliders. The constructor and each change
 * message run changeListenerCallback, which compares the parameter list with the one shown and
 * rebuilds the sliders if it differs; resized then places them with layoutSquares.
 */
#include "MultiFXEditor.h"
#include "MultiFXChainElement.h"
#include "TarrowLook.h"
#include "ToolbarSlider.h"

MultiFXEditor::MultiFXEditor (MultiFXChainElement* e)
    : element (e)
{
    if (e != nullptr)
        e->addChangeListener (this);

    changeListenerCallback (e);
}

MultiFXEditor::~MultiFXEditor()
{
    if (auto* e = element.get())
        e->removeChangeListener (this);

    sliders.clear();
}

ToolbarSlider* MultiFXEditor::getSlider (int index) const noexcept
{
    // Undoes the backward order: with three sliders, index 0 reads slot 2.
    return sliders[sliders.size() - 1 - index];
}

// For n = 5, w = 200, h = 100, u = 20: e = min (60, 33, 66) = 33, five columns in one row, first
// square at (17, 33).
juce::Array<juce::Rectangle<int>> MultiFXEditor::layoutSquares (int n, int w, int h, int u)
{
    juce::Array<juce::Rectangle<int>> squares;

    if (n <= 0 || w <= 0 || h <= 0)
        return squares;

    const int e = juce::jmin (3 * u, (int) (h / 3.0), (int) (w / 3.0));

    if (e <= 0)
        return squares;

    const int columns = juce::jmin (n, w / e);
    const int rows = (n + columns - 1) / columns;
    const int x0 = (w - e * columns) / 2;
    const int y0 = (h - e * rows) / 2;

    int x = x0, y = y0;

    for (int i = 0; i < n; ++i)
    {
        squares.add ({ x, y, e, e });

        // Wraps when another square to the right would pass the edge.
        if (x + 2 * e > w)
        {
            x = x0;
            y += e;
        }
        else
        {
            x += e;
        }
    }

    return squares;
}

void MultiFXEditor::resized()
{
    const auto squares = layoutSquares (sliders.size(), getWidth(), getHeight(),
                                        TarrowLook::getInstance()->unitSize);

    for (int i = 0; i < squares.size(); ++i)
        getSlider (i)->setBounds (squares.getReference (i));
}

void MultiFXEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* e = element.get();
    const auto parameters = e != nullptr ? e->getParameters() : juce::Array<Parameter*>();

    // The sets are compared by pointer and order.
    if (parameters == shownParameters && sliders.size() == parameters.size() && ! sliders.isEmpty())
        return;

    sliders.clear();
    shownParameters = parameters;

    for (int i = parameters.size(); --i >= 0;)
        addAndMakeVisible (sliders.add (new ToolbarSlider (parameters[i], {})));

    // Needed because new sliders have no bounds and the editor's own size has not changed.
    resized();
}
