/*
 * Steers a drag over an owner component: it decides whether the drag is of interest, tracks the
 * zone under the mouse, paints the zones and passes the drop on. A target hears about its owner as
 * a component listener and looks for a drag container when the owner's parents change. The zone
 * set by itemDragMove stays in hoveredZone, where paintDropZones reads it, until another zone is
 * entered or the drag exits. Zones are held as plain pointers, while the owner is checked before
 * each use because it may be gone.
 */
#include "GrandelDragAndDropTarget.h"
#include "AudioDragAndDropContainer.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "MorvHistory.h"
#include "TarrowLook.h"

namespace
{
    // The cast also yields nullptr when the source component was deleted or is of another class;
    // the shared payload then stands in.
    GrandelTreeItemDragAndDropComponent* payloadOf (const juce::DragAndDropTarget::SourceDetails& details)
    {
        if (auto* payload = dynamic_cast<GrandelTreeItemDragAndDropComponent*> (details.sourceComponent.get()))
            return payload;

        return GrandelTreeItemDragAndDropComponent::getInstance();
    }
}

DropZone::DropZone (const juce::String& zoneCaption, juce::Rectangle<int> zoneArea)
    : caption (zoneCaption), area (zoneArea)
{
}

DropZone::~DropZone()
{
    // Turns weak references to the zone, such as a target's hoveredZone, into nullptr.
    masterReference.clear();
}

//==============================================================================
GrandelDragAndDropTarget::GrandelDragAndDropTarget (juce::Component* ownerComponent)
    : defaultZone ({}, ownerComponent != nullptr ? ownerComponent->getLocalBounds() : juce::Rectangle<int>())
{
    owner = ownerComponent;

    if (ownerComponent != nullptr)
        ownerComponent->addComponentListener (this);
}

GrandelDragAndDropTarget::~GrandelDragAndDropTarget()
{
    // The owner inherits juce::Component before this class, so its component part is destroyed
    // later and can still unregister the listener here.
    if (auto* o = owner.get())
        o->removeComponentListener (this);

    hoveredZone = nullptr;
    zones.clear();
}

//==============================================================================
bool GrandelDragAndDropTarget::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();

    if (description == GrandelTreeItemDragAndDropComponent::sourceDescription)
        return isInterestedInPayload (payloadOf (details));

    return (description == "tarrowtreeitem" && acceptsTreeItems())
        || (description == GrandelTreeItemDragAndDropComponent::chainElementTag && acceptsPluginChainElements());
}

void GrandelDragAndDropTarget::itemDragEnter (const SourceDetails&)
{
    repaintOwner();
}

void GrandelDragAndDropTarget::itemDragMove (const SourceDetails& details)
{
    const auto position = details.localPosition;
    const auto all = getDropZones();

    // Walks backwards, so where two zones overlap the one added later wins.
    for (int i = all.size(); --i >= 0;)
    {
        auto* zone = all.getUnchecked (i);

        if (zone->area.contains (position))
        {
            if (zone != hoveredZone.get())
            {
                hoveredZone = zone;
                repaintOwner();
            }

            return;
        }
    }
}

void GrandelDragAndDropTarget::itemDragExit (const SourceDetails&)
{
    hoveredZone = nullptr;
    repaintOwner();
}

void GrandelDragAndDropTarget::itemDropped (const SourceDetails& details)
{
    auto* payload = payloadOf (details);
    // Must precede payloadDropped, so that a drop handler can fetch the history from the payload.
    payload->setDropHistory (MorvHistory::findForComponent (owner.get()));

    const auto description = details.description.toString();
    const auto position = details.localPosition;

    if (description == GrandelTreeItemDragAndDropComponent::sourceDescription || description == "tarrowtreeitem")
        payloadDropped (position.x, position.y, payload);
    else
        AudioDragAndDropTarget::itemDropped (details);

    payload->notifyDragEnded();
    // With both flags cleared before the repaint, paintDropZones leaves the owner unshaded.
    interested = false;
    dragging = false;
    repaintOwner();
}

void GrandelDragAndDropTarget::payloadDropped (int, int, GrandelTreeItemDragAndDropComponent*)
{
}

bool GrandelDragAndDropTarget::isInterestedInPayload (GrandelTreeItemDragAndDropComponent* payload)
{
    // A cast sideways: it succeeds only when the derived object also inherits TaggedItemHandler.
    if (auto* handler = dynamic_cast<TaggedItemHandler*> (this))
        return payload != nullptr && payload->isAcceptedBy (handler);

    return false;
}

//==============================================================================
void GrandelDragAndDropTarget::componentParentHierarchyChanged (juce::Component& component)
{
    // A container that is already set is kept, even if the owner moves to another parent.
    if (&component == owner.get() && getDragContainer() == nullptr)
        setDragContainer (AudioDragAndDropContainer::findDragContainer (&component));
}

//==============================================================================
void GrandelDragAndDropTarget::addDropZone (DropZone& zone)
{
    zones.addIfNotAlreadyThere (&zone);
}

void GrandelDragAndDropTarget::removeDropZone (DropZone& zone)
{
    zones.removeFirstMatchingValue (&zone);
}

juce::Array<DropZone*> GrandelDragAndDropTarget::getDropZones()
{
    if (! zones.isEmpty())
        return zones;

    // Resizing the owner updates nothing by itself, so the area is refreshed on each request; at
    // construction the owner often has no size yet.
    if (auto* o = owner.get())
        defaultZone.area = o->getLocalBounds();

    return { &defaultZone };
}

void GrandelDragAndDropTarget::paintDropZones (juce::Graphics& g)
{
    if (! dragging)
        return;

    // An uninterested target is shaded as a whole; its zones are not drawn.
    if (! interested)
    {
        g.fillAll (TarrowLook::getInstance()->shadeColour);
        return;
    }

    const auto accent = TarrowLook::getInstance()->accentColour;
    const auto all = getDropZones();

    for (int i = all.size(); --i >= 0;)
    {
        auto* zone = all.getUnchecked (i);
        g.setColour (accent.withAlpha (zone == hoveredZone.get() ? 0.666f : 0.333f));
        g.fillRect (zone->area);
        g.drawRect (zone->area, 1);
        g.drawFittedText (zone->caption, zone->area, juce::Justification::centred, 2, 0.0f);
    }
}

void GrandelDragAndDropTarget::repaintOwner()
{
    if (auto* o = owner.get())
        o->repaint();
}
