/*
 * Holds modulation sources and tells each one when it joins or leaves, so that its links gain or
 * lose effect. Sources are addressed by an index that skips other items, and the menu ids are
 * built from that same index.
 */
#include "ModulationSourceList.h"
#include "ModulationSource.h"
#include "ModulationTarget.h"
#include "MorvHistory.h"

ModulationSourceList::ModulationSourceList() = default;

ModulationSourceList::~ModulationSourceList()
{
    masterReference.clear();
}

void ModulationSourceList::insertItem (ListItem* item, int index)
{
    AudioItemList::insertItem (item, index);

    // Tested after the base call, so only a source that is now in the list is switched on.
    if (auto* source = dynamic_cast<ModulationSource*> (item))
        if (indexOf (item) >= 0)
            source->setInSourceList (true);
}

void ModulationSourceList::removeItem (ListItem* item)
{
    // Before it leaves: no block in flight may meet the source once it is out of the list
    // (it may be deleted next).
    if (auto* source = dynamic_cast<ModulationSource*> (item))
        if (indexOf (item) >= 0)
            source->setInSourceList (false);

    AudioItemList::removeItem (item);
}

int ModulationSourceList::getNumSources()
{
    int n = 0;

    for (int i = 0; i < getNumItems(); ++i)
        if (dynamic_cast<ModulationSource*> (getItem (i)) != nullptr)
            ++n;

    return n;
}

ModulationSource* ModulationSourceList::getSource (int index)
{
    if (index < 0)
        return nullptr;

    // index counts down over sources only: for the items source, other, source, index 1 yields the
    // third item.
    for (int i = 0; i < getNumItems(); ++i)
        if (auto* s = dynamic_cast<ModulationSource*> (getItem (i)))
            if (index-- == 0)
                return s;

    return nullptr;
}

void ModulationSourceList::addSourcesToMenu (juce::PopupMenu& subMenu, int listIndex,
                                             ModulationTarget* target, int)
{
    // The cap keeps id ranges apart: list 0 uses 100 to 199 and list 1 starts at 200.
    const int n = juce::jmin (100, getNumSources());

    for (int i = 0; i < n; ++i)
    {
        auto* s = getSource (i);
        const bool linked = target != nullptr && target->findConnection (s, -1) != nullptr;
        // A linked source stays selectable whatever isModulatedBy says, so that its link can be
        // removed; without a target, every item is disabled.
        const bool allowed = linked || (target != nullptr && target->isModulatedBy (s));
        subMenu.addItem ((listIndex + 1) * 100 + i, s->getName(), allowed, linked);
    }
}

ModulationSource* ModulationSourceList::createSourceFromXml (const juce::XmlElement& sourceElement,
                                                             juce::UndoManager* history)
{
    auto* own = sourceElement.getFirstChildElement();

    if (own == nullptr)
        return nullptr;

    auto* made = makeItem (own);
    auto* source = dynamic_cast<ModulationSource*> (made);

    // An item that is no source still belongs to this method and is deleted; deleting null does
    // nothing.
    if (source == nullptr)
    {
        delete made;
        return nullptr;
    }

    // State is read before the source joins, so the list receives it already restored.
    source->readXml (*own, 1, history);
    source->setOwnerList (this, -1, dynamic_cast<MorvHistory*> (history));
    return source;
}

void ModulationSourceList::connectionRefreshed (ModulationSource*, ModulationConnection*) {}
