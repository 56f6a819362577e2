#pragma once

#include <JuceHeader.h>
#include "MorvSingleton.h"

class MorvHistory;

/** The one drag payload of the program while a drag is under way: the dragged items by type
    with the files that hold their XML, and the history a drop is recorded in. */
class GrandelTreeItemDragAndDropComponent : public juce::DeletedAtShutdown,
                                            public MorvSingleton<GrandelTreeItemDragAndDropComponent>
{
public:
    GrandelTreeItemDragAndDropComponent();
    ~GrandelTreeItemDragAndDropComponent() override;

    /** Adds a dragged item of the given type whose state is stored in file. */
    virtual void addDraggedItem (const juce::String& type, const juce::File& file);

    /** Forgets every dragged item. */
    virtual void clearDraggedItems();

    /** True when a dragged item has exactly that type. */
    virtual bool hasItemOfType (const juce::String& type);

    /** A new element parsed from the file of the last dragged item of that type, or nullptr
        (no such item, or its file is missing or holds no XML). */
    virtual std::unique_ptr<juce::XmlElement> findItemXmlOfType (const juce::String& type);

    /** The files of every dragged item of that type, in the order they were added. */
    juce::Array<juce::File> getFilesOfType (const juce::String& type) const;

    /** The history the current drop is recorded in, or nullptr. */
    virtual MorvHistory* getDropHistory();

    /** Sets the history of the current drop (held weakly). */
    virtual void setDropHistory (MorvHistory* history);

private:
    juce::StringArray types;
    juce::Array<juce::File> files;
    juce::WeakReference<MorvHistory> dropHistory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrandelTreeItemDragAndDropComponent)
};
