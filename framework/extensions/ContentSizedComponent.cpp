#include "ContentSizedComponent.h"
#include "TarrowLook.h"

ContentSizedComponent::ContentSizedComponent() = default;

ContentSizedComponent::~ContentSizedComponent()
{
    clearItems();
}

void ContentSizedComponent::addItem (juce::Component* item)
{
    if (item == nullptr)
        return;

    items.add (item);
    addAndMakeVisible (item);
}

void ContentSizedComponent::clearItems()
{
    // Laid out no more while the children go.
    const juce::ScopedValueSetter<bool> busy (layingOut, true);

    for (int i = items.size(); --i >= 0;)
        items.remove (i, true);
}

int ContentSizedComponent::indexOfItem (juce::Component* item) const
{
    for (int i = items.size(); --i >= 0;)
        if (items.getUnchecked (i) == item)
            return i;

    return -1;
}

void ContentSizedComponent::setOrientation (int newOrientation)
{
    if (orientation == newOrientation)
        return;

    orientation = newOrientation;
    updateSize();
}

int ContentSizedComponent::getLength() const
{
    return orientation == row ? getWidth() : getHeight();
}

void ContentSizedComponent::setLength (int newLength)
{
    if (orientation == row)
        setSize (newLength, getHeight());
    else
        setSize (getWidth(), newLength);
}

int ContentSizedComponent::getItemLength (juce::Component* item) const
{
    if (item == nullptr)
        return 0;

    return juce::jmax (getMinimumItemLength(), orientation == row ? item->getWidth() : item->getHeight());
}

int ContentSizedComponent::getMinimumItemLength() const
{
    return TarrowLook::getInstance()->unitSize;
}

int ContentSizedComponent::getContentLength() const
{
    int sum = 0;

    for (auto* item : items)
        sum += getItemLength (item);

    return sum;
}

void ContentSizedComponent::updateSize()
{
    const int s = getContentLength();

    if (s == getLength())
        resized();
    else
        setLength (s);
}

void ContentSizedComponent::resized()
{
    // Placing the items changes their bounds, which must not start another layout.
    const juce::ScopedValueSetter<bool> busy (layingOut, true);
    int p = 0;

    for (int i = items.size(); --i >= 0;)
    {
        auto* item = items.getUnchecked (i);
        const int length = getItemLength (item);

        if (orientation == row)
            item->setBounds (p, 0, length, getHeight());
        else
            item->setBounds (0, p, getWidth(), length);

        p += length;
    }
}

void ContentSizedComponent::childBoundsChanged (juce::Component*)
{
    if (! layingOut)
        updateSize();
}
