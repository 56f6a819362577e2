#pragma once

#include "AudioItemList.h"
#include "NamedObject.h"
#include "ObjectInterfaces.h"

class ModulationSource;
class ModulationConnection;
class ModulationTarget;

/** An item list of modulation sources, offered by a target's menu as one sub-menu.

    Its sources are its items that are ModulationSources, in list order. Derived lists make
    the sources (AudioItemList::makeItem) and name the list and its icon.
*/
class ModulationSourceList : public AudioItemList,
                             public virtual NamedObject,
                             public virtual IconSource
{
    MORV_XMLABLE_TYPE ("ModulationSourceList")

public:
    ModulationSourceList();
    ~ModulationSourceList() override;

    /** The number of sources. */
    virtual int getNumSources();

    /** The source at index, or nullptr when index is out of range. */
    virtual ModulationSource* getSource (int index);

    /** Fills a sub-menu for a target: one item per source, named after it, with the id
        (listIndex + 1) * 100 + source index, ticked when the source already modulates the
        target (choosing it again removes that link). At most 100 sources are offered. */
    virtual void addSourcesToMenu (juce::PopupMenu& subMenu, int listIndex,
                                   ModulationTarget* target, int connectionIndex);

    /** Makes a source from a stored "source" element (its first child is the source's own
        element) and appends it through the history; nullptr when this list makes no source
        from it. */
    virtual ModulationSource* createSourceFromXml (const juce::XmlElement& sourceElement,
                                                   juce::UndoManager* history);

    /** Told when a link of one of its sources has refreshed itself; does nothing here. */
    virtual void connectionRefreshed (ModulationSource* source, ModulationConnection* connection);

    /** A source that joins the list puts its links back into effect. */
    void insertItem (ListItem* item, int index) override;

    /** A source that leaves the list takes its links out of effect first. */
    void removeItem (ListItem* item) override;

    void itemStateChanged (AudioItem*, bool) override    {}
    void audibleItemsChanged (const juce::Array<MuteSoloItem*>&) override {}

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationSourceList)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationSourceList)
};
