#pragma once

#include "TypedAudioItemList.h"
#include "ModulationConnectionSource.h"

class ModulationConnection;
class ModulationSource;
class ModulationTarget;

/** The modulation provider of targets: the list of links between sources and targets.

    It decides which links may exist (acceptsConnection), keeps the links of one target on
    request (collectConnectionsToTarget) for the editors, restores targets whose sources did
    not exist yet when they were read, and takes dropped links (moved or copied). Links are
    made by sources, never by the list; whether a link takes effect is decided by the link's
    own binding, so the list enters no link among its active typed items.

    Listeners hear connectionsChanged after every change of the links. Message thread only.
*/
class ModulationList : public TypedAudioItemList<ModulationConnection>,
                       public ModulationConnectionSource
{
    MORV_XMLABLE_TYPE ("ModulationList")

public:
    /** Hears every change of the list's links. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void connectionsChanged (ModulationList* list) = 0;
    };

    ModulationList();
    ~ModulationList() override;

    //==============================================================================
    /** False when the source is the target itself, the target is null, the source is one
        of the target's excluded sources or a host source that blocks connections. */
    virtual bool acceptsConnection (ModulationSource* source, ModulationTarget* target);

    /** The links of target become the shown links (scanning from the last item), then a
        change message. */
    void collectConnectionsToTarget (ModulationTarget* target);

    /** Tells every listener (last first), then sends a change message. */
    void notifyConnectionsChanged();

    /** Remembers a target that waits for one of its sources (once). */
    void addPendingTarget (ModulationTarget* target);

    /** Lets every waiting target (last first) try again to restore its stored links. */
    void restorePendingTargets (int xmlMode, juce::UndoManager* history);

    /** Takes a link out of the list at once, without a history (not deleting it). */
    void dropConnection (ModulationConnection* connection);

    void addListener (Listener* listener)                { listeners.addIfNotAlreadyThere (listener); }
    void removeListener (Listener* listener)             { listeners.removeAllInstancesOf (listener); }

    const juce::Array<ModulationTarget*>& getPendingTargets() const noexcept  { return pendingTargets; }

    //==============================================================================
    /** The links collected by collectConnectionsToTarget. */
    juce::Array<ModulationConnection*> getProvidedConnections() override  { return connectionsOfTarget; }

    /** nullptr: links are made by their sources. */
    AudioItem* makeItem (const juce::XmlElement*) override   { return nullptr; }

    /** "AudioItem". */
    juce::String getItemTypeName() override              { return "AudioItem"; }

    /** The row's link's own row (the existing component is always deleted). */
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

    void removeItem (ListItem* item) override;
    void insertItem (ListItem* item, int index) override;
    void clear (MorvHistory* history) override;

    /** True for a dragged link; otherwise preset files of the item type. */
    bool isInterestedInDrag (GrandelTreeItemDragAndDropComponent* payload) override;

    /** Moves or copies a dragged link to the end of this list (a right-button drag asks
        which, Alt copies); other drops load presets. */
    void itemDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload) override;

private:
    /** Moves (or copies) the link to the end of this list as one transaction. */
    void takeDroppedConnection (ModulationConnection* connection, bool copy, MorvHistory* history);

    juce::Array<ModulationConnection*> connectionsOfTarget;
    juce::Array<ModulationTarget*> pendingTargets;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationList)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationList)
};
