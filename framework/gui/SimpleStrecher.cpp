/*
 * Lays out components in a line with draggable bars between them, and keeps their sizes and
 * visibility in the XML of a UI state source. rebuildLayout turns the visible rows into the item
 * list row, bar, row and so on; resized places these items and saves the result. A size of zero or
 * more is in pixels, a negative one is a share of the length, so -0.25 is a quarter. The dirty
 * flag makes the next resized rebuild the items first, and restored tells whether the saved state
 * has been taken in, which changes how a visibility change is handled.
 */
#include "SimpleStrecher.h"
#include "TarrowLook.h"
#include "UIStateSource.h"
#include "XmlNumber.h"

namespace
{
    /** No row or strecher is ever longer than this many pixels. */
    constexpr int maximumLength = 1 << 24;

    int getBarSize()
    {
        return TarrowLook::getInstance()->resizerBarSize;
    }

    /** The row position an "index" text names: a whole number, or -1 when the text is none. */
    juce::int64 parseIndex (const juce::String& text)
    {
        const auto t = text.trim();
        const auto digits = t.startsWithChar ('-') ? t.substring (1) : t;

        // The limit of 12 digits keeps the number well inside 64 bits. "2.5" and "x" give -1,
        // while "-3" gives -3, so callers must refuse every negative result.
        if (digits.isEmpty() || digits.length() > 12 || ! digits.containsOnly ("0123456789"))
            return -1;

        return t.getLargeIntValue();
    }
}

//==============================================================================
SimpleStrecher::LayoutRow::LayoutRow (SimpleStrecher& owner, juce::Component* c,
                                      double minimumSize, double maximumSize, double preferredSize, bool fills)
    : minimum (minimumSize), maximum (maximumSize), size (preferredSize), fill (fills),
      component (c), strecher (&owner)
{
    if (component != nullptr)
        component->addComponentListener (this);
}

SimpleStrecher::LayoutRow::~LayoutRow()
{
    if (component != nullptr)
    {
        component->removeComponentListener (this);

        // addRow registered the strecher on the same component, so that registration ends with the
        // row too.
        if (auto* s = strecher.get())
            component->removeComponentListener (s);
    }

    component.reset();
}

int SimpleStrecher::LayoutRow::getResolvedSize (int length) const
{
    // A size of 120 is 120 pixels at any length; -0.25 at a length of 400 is 100. A result that is
    // not finite must not reach the cast to int, so it counts as 0.
    const auto pixels = size >= 0.0 ? size : std::abs (size * (double) length);

    if (! std::isfinite (pixels))
        return 0;

    return (int) juce::jlimit (0.0, (double) maximumLength, pixels);
}

double SimpleStrecher::LayoutRow::limitSize (double newSize, int length) const
{
    if (! std::isfinite (newSize))
        return size;

    // The result keeps the kind of newSize, pixels or share. For -0.5 at a length of 400 with
    // limits of 100 and 150 pixels, the limits become 0.25 and 0.375, and the result is -0.375.
    const bool share = newSize < 0.0;
    auto magnitude = std::abs (newSize);

    // A limit of the other kind is compared in the size's kind, which needs a length.
    const auto limitMagnitude = [share, length] (double limit, double& result)
    {
        if (! std::isfinite (limit))
            return false;

        if ((limit < 0.0) == share)
            result = std::abs (limit);
        else if (length < 1)
            return false;
        else
            result = share ? std::abs (limit) / (double) length : std::abs (limit * (double) length);

        return true;
    };

    double limit = 0.0;

    if (limitMagnitude (minimum, limit))
        magnitude = juce::jmax (magnitude, limit);

    // Applied after the minimum, so the maximum wins when the two contradict each other.
    if (limitMagnitude (maximum, limit))
        magnitude = juce::jmin (magnitude, limit);

    magnitude = juce::jmin (magnitude, share ? 1.0 : (double) maximumLength);
    return share ? -magnitude : magnitude;
}

//==============================================================================
SimpleStrecher::SimpleStrecher() = default;

SimpleStrecher::~SimpleStrecher()
{
    // Must come first, as it reads the rows and the layout that are cleared next.
    saveState();
    layout.clearAllItems();
    items.clear();
    bars.clear();
    // Cleared before masterReference, because a row's destructor still looks up the strecher to
    // take its listener off.
    rows.clear();
    masterReference.clear();
}

void SimpleStrecher::addRow (juce::Component* component, double minimum, double maximum, double size, bool fill)
{
    if (component == nullptr)
        return;

    rows.add (new LayoutRow (*this, component, minimum, maximum, size, fill));
    addAndMakeVisible (component);
    // Registered only after the component is shown, so adding a row does not reach this strecher
    // as a visibility change. The row gets its place at the next rebuildLayout.
    component->addComponentListener (this);
}

SimpleStrecher::LayoutRow* SimpleStrecher::findRow (juce::Component* component) const
{
    for (int i = rows.size(); --i >= 0;)
        if (rows.getUnchecked (i)->component.get() == component)
            return rows.getUnchecked (i);

    return nullptr;
}

void SimpleStrecher::setLength (int length)
{
    length = juce::jlimit (0, maximumLength, length);

    if (vertical)
    {
        // setSize does not call resized when the size stays the same, and a layout marked dirty
        // would then not be rebuilt.
        if (getHeight() == length)
            resized();
        else
            setSize (getWidth(), length);
    }
    else
    {
        if (getWidth() == length)
            resized();
        else
            setSize (length, getHeight());
    }
}

//==============================================================================
void SimpleStrecher::rebuildLayout()
{
    if (getWidth() < 1 || getHeight() < 1)
    {
        // Nothing can be shared out without an area; the flag makes a later resized try again.
        dirty = true;
        return;
    }

    const int bar = getBarSize();
    const int length = getLength();

    items.clear();
    bars.clear();
    layout.clearAllItems();

    juce::Array<LayoutRow*> visibleRows;

    for (auto* row : rows)
    {
        // -1 marks a row without a place in the layout; saveState then leaves its stored size
        // alone.
        row->index = -1;

        if (row->component->isVisible())
            visibleRows.add (row);
    }

    // What the rows that do not fill take, each with one bar.
    int usedByOthers = 0;

    // With a length of 500, bars of 6 and two other rows of 100 each, 212 is used and the filling
    // row gets 288. Summing in 64 bits with a cap keeps huge sizes from overflowing.
    for (auto* row : visibleRows)
        if (! row->fill)
            usedByOthers = (int) juce::jmin ((juce::int64) maximumLength,
                                             (juce::int64) usedByOthers + bar + row->getResolvedSize (length));

    int item = 0;
    LayoutRow* previous = nullptr;

    for (auto* row : visibleRows)
    {
        if (previous != nullptr)
        {
            // A bar stands between two visible rows, so three of them take items 0, 2 and 4, with
            // bars at 1 and 3. Rows side by side need upright bars, hence the negated flag.
            auto* resizer = bars.add (new juce::StretchableLayoutResizerBar (&layout, item, ! vertical));

            // Beside a rigid row the bar remains as a gap, but cannot be dragged.
            if (row->isRigid() || previous->isRigid())
            {
                resizer->setEnabled (false);
                resizer->setMouseCursor (juce::MouseCursor::NormalCursor);
                resizer->setInterceptsMouseClicks (false, false);
                resizer->setRepaintsOnMouseActivity (false);
            }

            addAndMakeVisible (resizer);
            items.add (resizer);
            // Equal minimum, maximum and preferred sizes keep the bar from stretching.
            layout.setItemLayout (item, bar, bar, bar);
            ++item;
        }

        row->index = item;
        items.add (row->component.get());

        // A negative preferred size would read as a share: what is left is at least nothing.
        const double preferred = row->fill ? (double) juce::jmax (0, length - usedByOthers) : row->size;
        layout.setItemLayout (item, row->minimum, row->maximum, preferred);
        ++item;
        previous = row;
    }

    resized();
}

void SimpleStrecher::resized()
{
    if (dirty)
    {
        // Cleared before the rebuild, which itself ends in resized and would otherwise call itself
        // without end.
        dirty = false;
        rebuildLayout();
        return;
    }

    layout.layOutComponents (items.getRawDataPointer(), items.size(), 0, 0, getWidth(), getHeight(), vertical, true);
    // Dragging a bar also makes JUCE call resized on the parent, so dragged sizes are saved here
    // as well.
    saveState();
}

void SimpleStrecher::parentHierarchyChanged()
{
    // restoreState gives up while no source is found, so each change of hierarchy is a new
    // attempt.
    restoreState();
}

void SimpleStrecher::componentVisibilityChanged (juce::Component& component)
{
    if (component.getParentComponent() != this || restoring)
        return;

    // Done while the items still match the old visibility: a row just hidden still has its index,
    // so its last size can be recorded.
    saveState();

    // Before the state is restored the length stays as it is and the visible rows share it anew.
    if (! restored)
    {
        rebuildLayout();
        return;
    }

    auto* row = findRow (&component);

    if (row == nullptr)
        return;

    dirty = true;

    const int bar = getBarSize();
    const auto length = (juce::int64) getLength();
    const auto rowLength = (juce::int64) row->getResolvedSize ((int) length) + bar;
    // The other rows keep their room: at a length of 400, hiding a row of 100 pixels with a bar of
    // 6 leaves 294, and showing it again brings back 400.
    const auto newLength = component.isVisible() ? length + rowLength : length - rowLength;

    setLength ((int) juce::jlimit ((juce::int64) 0, (juce::int64) maximumLength, newLength));
}

//==============================================================================
void SimpleStrecher::saveState()
{
    if (getComponentID().isEmpty())
        return;

    auto* source = findUIStateSource (this);

    if (source == nullptr)
        return;

    // Otherwise the layout's figures may mean nothing, and the sizes already held in the rows are
    // written instead.
    if (getWidth() >= 1 && getHeight() >= 1 && isVisible() && getParentComponent() != nullptr)
    {
        for (auto* row : rows)
        {
            if (row->index < 0)
                continue;

            // A filling row is kept as a negative share, 288 of 500 being -0.576; the others are
            // kept in pixels.
            const auto current = row->fill ? layout.getItemCurrentRelativeSize (row->index)
                                           : (double) layout.getItemCurrentAbsoluteSize (row->index);

            if (std::isfinite (current))
                row->size = current;
        }
    }

    auto* state = source->getStateElement (getComponentID());

    if (state == nullptr)
        return;

    for (int i = rows.size(); --i >= 0;)
    {
        auto* row = rows.getUnchecked (i);
        // Saved rows are matched by their position in rows, so the order of the addRow calls is
        // part of the saved format.
        auto* element = state->getChildByAttribute ("index", juce::String (i));

        if (element == nullptr)
        {
            element = state->createNewChildElement ("row");
            element->setAttribute ("index", i);
        }

        element->setAttribute ("size", xmlNumberText (row->size));
        element->setAttribute ("visible", row->component->isVisible() ? "1" : "0");
    }

    // A component with an id of its own also gets its visibility under that id; restoreState does
    // not read this copy.
    for (auto* row : rows)
        if (const auto id = row->component->getComponentID(); id.isNotEmpty())
            if (auto* own = source->getStateElement (id))
                own->setAttribute ("visible", row->component->isVisible() ? "1" : "0");
}

void SimpleStrecher::restoreState()
{
    if (restored)
        return;

    auto* source = findUIStateSource (this);

    if (source == nullptr)
        return;

    if (getComponentID().isNotEmpty())
    {
        struct Saved { LayoutRow* row; double size; bool visible; };
        juce::Array<Saved> saved;

        // Read whole before anything changes: showing or hiding a row writes the state.
        if (auto* state = source->getStateElement (getComponentID()))
        {
            for (auto* element : state->getChildIterator())
            {
                const auto index = parseIndex (element->getStringAttribute ("index", "0"));

                if (index < 0 || index >= rows.size())
                    continue;

                auto* row = rows.getUnchecked ((int) index);

                // A filling row takes what is left, so neither its saved size nor its saved
                // visibility is applied.
                if (row->fill)
                    continue;

                // Saved sizes are brought within the row's present limits; an entry without a size
                // leaves the row's size unchanged.
                const auto size = element->hasAttribute ("size")
                                    ? row->limitSize (element->getDoubleAttribute ("size"), getLength())
                                    : row->size;

                saved.add ({ row, size, element->getBoolAttribute ("visible", row->component->isVisible()) });
            }
        }

        // Until this block ends, componentVisibilityChanged returns at once; otherwise every
        // setVisible below would save a half-restored state and could change the length.
        const juce::ScopedValueSetter<bool> quiet (restoring, true);

        for (auto& s : saved)
        {
            s.row->size = s.size;
            s.row->component->setVisible (s.visible);
        }

        // Set only with a component id. Without one, every change of hierarchy rebuilds the layout
        // and a visibility change never alters the length.
        restored = true;
    }

    rebuildLayout();
}
