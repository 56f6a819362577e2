#pragma once

#include "AudioDragAndDropTarget.h"

/** A part of a drop target's owner where a drop means something of its own ("drop before",
    "drop after"), in the owner's coordinates, with the caption painted over it during a drag. */
class DropZone
{
public:
    DropZone (const juce::String& caption, juce::Rectangle<int> area);
    ~DropZone();

    juce::String caption;
    juce::Rectangle<int> area;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (DropZone)
    JUCE_DECLARE_NON_COPYABLE (DropZone)
};

/** The drop target that the program's components become: it joins the drag container of its
    owner once the owner sits inside an editor, keeps drop zones (by default one, the owner's
    whole area, without a caption), paints them during drags and routes every drop of the
    payload to payloadDropped.

    Derive the owner from juce::Component first and from this class after it, and pass the
    owner itself:
    @code
    class Row : public juce::Component, public GrandelDragAndDropTarget
    {
    public:
        Row() : GrandelDragAndDropTarget (this) {}
        void paintOverChildren (juce::Graphics& g) override  { paintDropZones (g); }
    };
    @endcode
*/
class GrandelDragAndDropTarget : public AudioDragAndDropTarget
{
public:
    explicit GrandelDragAndDropTarget (juce::Component* owner);
    ~GrandelDragAndDropTarget() override;

    //==============================================================================
    /** "morvdndsource": isInterestedInPayload; "tarrowtreeitem": acceptsTreeItems;
        "pluginchainelement": acceptsPluginChainElements; anything else false. */
    bool isInterestedInDragSource (const SourceDetails& details) override;

    /** Repaints the owner. */
    void itemDragEnter (const SourceDetails& details) override;

    /** The zone under the mouse becomes the hovered zone (the last zone first); outside every
        zone the hovered zone stays. */
    void itemDragMove (const SourceDetails& details) override;

    /** Forgets the hovered zone and repaints the owner. */
    void itemDragExit (const SourceDetails& details) override;

    /** Records the owner's history as the drop history, hands a payload drop (or a tree item
        drop) to payloadDropped once, tells the payload the drag ended and clears the flags. */
    void itemDropped (const SourceDetails& details) override;

    bool shouldDrawDragImageWhenOver() override          { return true; }

    /** Does nothing. */
    void payloadDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload) override;

    /** True when the target is a TaggedItemHandler that accepts a dragged tagged item. */
    virtual bool isInterestedInPayload (GrandelTreeItemDragAndDropComponent* payload);

    /** True: drags of tree items interest the target. */
    virtual bool acceptsTreeItems()                      { return true; }

    /** True (the framework itself never asks). */
    virtual bool acceptsOptionA()                        { return true; }
    virtual bool acceptsOptionB()                        { return true; }

    //==============================================================================
    void componentMovedOrResized (juce::Component&, bool, bool) override  {}

    /** Joins the drag container above the owner when it has none. */
    void componentParentHierarchyChanged (juce::Component& component) override;

    //==============================================================================
    /** Adds a zone (not owned; it must outlive the target or be removed first). */
    void addDropZone (DropZone& zone);
    void removeDropZone (DropZone& zone);

    /** The zones; without added zones the default zone, covering the owner's current area. */
    juce::Array<DropZone*> getDropZones();

    /** Paints the zones while a drag is under way: for an interested target each zone in the
        accent colour (0.666 alpha under the mouse, else 0.333) with its outline and caption;
        otherwise the shade over everything the owner painted. */
    void paintDropZones (juce::Graphics& g);

private:
    void repaintOwner();

    juce::Array<DropZone*> zones;
    DropZone defaultZone;

    JUCE_DECLARE_NON_COPYABLE (GrandelDragAndDropTarget)
};
