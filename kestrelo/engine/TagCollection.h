#pragma once

#include "Tag.h"

/** All tags of the library that are not deleted, owned, in the order in which the last
    reload made them (from the highest sort value to the lowest).

    A reload replaces every tag. Whoever keeps plain pointers to the tags (the grid's
    columns) is told synchronously, before the old tags are deleted and after the new ones
    are in place; the collection's change message follows asynchronously.
*/
class TagCollection : public juce::OwnedArray<Tag>,
                      public juce::ChangeBroadcaster
{
public:
    /** Told synchronously around a reload. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The tags are about to be deleted: drop every pointer to them. */
        virtual void tagsAboutToBeReplaced (TagCollection&) = 0;

        /** The new tags are in place. */
        virtual void tagsReplaced (TagCollection&) = 0;
    };

    TagCollection();
    ~TagCollection() override;

    void addListener (Listener* listener)                { listeners.addIfNotAlreadyThere (listener); }
    void removeListener (Listener* listener)             { listeners.removeAllInstancesOf (listener); }

    /** Replaces every tag with the given ones (see the class description) and sends the
        change message. */
    void replaceTags (juce::OwnedArray<Tag>& newTags);

    /** The tag with that id, or nullptr. */
    Tag* findTag (int id) const;

private:
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagCollection)
};
