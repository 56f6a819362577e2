#pragma once

#include "NamedObject.h"
#include "ObjectInterfaces.h"

class ModulationSource;
class ModulationTarget;

/** A list of existing modulation sources that a target's menu offers as one sub-menu. */
class ModulationSourceList : public virtual NamedObject,
                             public virtual IconSource
{
public:
    ~ModulationSourceList() override;

    /** The number of sources. */
    virtual int getNumSources() = 0;

    /** The source at index, or nullptr when index is out of range. */
    virtual ModulationSource* getSource (int index) = 0;

    /** Fills a sub-menu for a target: one item per source, with the id
        (listIndex + 1) * 100 + source index. */
    virtual void addSourcesToMenu (juce::PopupMenu& subMenu, int listIndex,
                                   ModulationTarget* target, int connectionIndex) = 0;

    /** Makes a source from its stored element (through the history when one is given) and
        adds it to the list; nullptr when the element is not one of this list's sources. */
    virtual ModulationSource* createSourceFromXml (const juce::XmlElement& sourceElement,
                                                   juce::UndoManager* history) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationSourceList)
};
