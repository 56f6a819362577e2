#pragma once

#include <JuceHeader.h>

/** Stacks row components top to bottom (or side by side) with resizer bars between them.

    Each row has a minimum, a maximum and a preferred size: positive values are pixels,
    negative ones shares of the whole length (-0.1 is a tenth), as juce::StretchableLayoutManager
    reads them. A row whose three sizes are equal is rigid, and the bars beside it cannot be
    dragged. One row may fill: it takes the length the other visible rows and the bars leave.
    Hiding or showing a row component rebuilds the layout.

    With a component id and a UIStateSource above it, the strecher keeps its row sizes and
    visibility in the saved panel state (a "row" element per row inside its "state") and
    restores them once, when it is first placed under that source. From then on showing or
    hiding a row changes the strecher's own length by the row's size and one bar, so its parent
    sees it grow and shrink.

    @code
    addRow (searchArea, 300, 300, 300, false);      // rigid
    addRow (results, -0.1, -0.9, -0.5, true);        // fills
    addRow (preview, 72, 72, 72, false);             // rigid
    @endcode
*/
class SimpleStrecher : public juce::Component,
                       public juce::ComponentListener
{
public:
    /** One row: its limits, size and component (owned). */
    class LayoutRow : public juce::ComponentListener
    {
    public:
        LayoutRow (SimpleStrecher& owner, juce::Component* component,
                   double minimum, double maximum, double size, bool fill);
        ~LayoutRow() override;

        /** True when minimum, maximum and size are equal. */
        bool isRigid() const noexcept          { return minimum == maximum && maximum == size; }

        /** The size in pixels for a length: the size itself when it is not negative, else its
            share of the length. */
        int getResolvedSize (int length) const;

        /** The size clamped to the row's limits (both taken in pixels for the length when their
            kinds differ); a size that is not finite gives the current size. */
        double limitSize (double newSize, int length) const;

        double minimum, maximum, size;
        bool fill;
        int index = -1;
        std::unique_ptr<juce::Component> component;
        juce::WeakReference<SimpleStrecher> strecher;

        JUCE_DECLARE_NON_COPYABLE (LayoutRow)
    };

    SimpleStrecher();
    ~SimpleStrecher() override;

    /** Appends a row that takes ownership of component, shown and added as a child. The layout
        is rebuilt at the next change of visibility or placement, not here. */
    void addRow (juce::Component* component, double minimum, double maximum, double size, bool fill);

    /** The row of a component (searched from the last), or nullptr. */
    LayoutRow* findRow (juce::Component* component) const;

    int getNumRows() const noexcept                       { return rows.size(); }
    LayoutRow* getRow (int index) const noexcept          { return rows[index]; }

    /** The bars between the visible rows, in order. */
    const juce::OwnedArray<juce::StretchableLayoutResizerBar>& getBars() const noexcept  { return bars; }

    /** Sets the height (vertical) or width (horizontal) of the strecher. */
    void setLength (int length);

    /** The height when vertical, else the width. */
    int getLength() const noexcept                        { return vertical ? getHeight() : getWidth(); }

    /** Stacks rows side by side instead of top to bottom (before the first layout). */
    void setVertical (bool shouldBeVertical) noexcept     { vertical = shouldBeVertical; }
    bool isVertical() const noexcept                      { return vertical; }

    bool isRestored() const noexcept                      { return restored; }
    bool isDirty() const noexcept                         { return dirty; }

    /** Rebuilds the bars and the layout from the visible rows and lays them out. */
    void rebuildLayout();

    /** Writes the row sizes and visibility into the saved panel state. */
    void saveState();

    /** Reads the saved rows once, then rebuilds the layout. */
    void restoreState();

    void resized() override;
    void parentHierarchyChanged() override;
    void componentVisibilityChanged (juce::Component& component) override;

private:
    juce::Array<juce::Component*> items;
    juce::OwnedArray<LayoutRow> rows;
    juce::OwnedArray<juce::StretchableLayoutResizerBar> bars;
    bool vertical = true;
    bool restored = false;
    bool dirty = false;
    bool restoring = false;
    juce::StretchableLayoutManager layout;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SimpleStrecher)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleStrecher)
};
