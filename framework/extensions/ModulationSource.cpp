#include "ModulationSource.h"
#include "ModulationConnection.h"
#include "ModulationSourceGUI.h"
#include "ModulationSourceList.h"
#include "SVGIcon.h"
#include "TarrowLook.h"

ModulationSource::ModulationSource() = default;

ModulationSource::~ModulationSource()
{
    // Its links read this source's blocks: they leave their targets' arrays (under the locks
    // of the thread that reads them) before the blocks go.
    for (auto* group : { &monoConnections, &polyConnections, &voiceConstantConnections })
        for (auto* c : juce::Array<ModulationConnection*> (*group))
            c->unbind();

    for (auto* c : getConnections())
        c->unbind();

    masterReference.clear();
}

juce::Component* ModulationSource::createComponent()
{
    return new ModulationSourceGUI (this);
}

std::unique_ptr<juce::Drawable> ModulationSource::getIcon()
{
    auto* look = TarrowLook::getInstance();
    return createSpriteDrawable (SVGIcon::getInstance(), getIconName(),
                                 (float) look->getIconSize(), look->getIconColour());
}

void ModulationSource::resizeBlocks (int numValues)
{
    // Links hand these blocks to their targets on the audio thread: each link leaves its
    // target's arrays (under the locks of the thread that reads them) before the storage
    // may move, and binds again afterwards.
    juce::Array<ModulationConnection*> bound;

    for (auto* group : { &monoConnections, &polyConnections, &voiceConstantConnections })
        for (auto* c : *group)
            bound.addIfNotAlreadyThere (c);

    for (auto* c : bound)
        c->unbind();

    monoBlock.setSize (numValues);
    polyBlock.setSize (numValues);

    for (int i = bound.size(); --i >= 0;)
        bound.getUnchecked (i)->refresh();
}

void ModulationSource::prepare (double, int blockSize)
{
    resizeBlocks (blockSize);
}

void ModulationSource::prepareToPlay (double sampleRate, int blockSize)
{
    prepare (sampleRate, blockSize);
}

void ModulationSource::releaseResources()
{
    resizeBlocks (0);
}

void ModulationSource::refreshConnections()
{
    const auto all = ModulationNode::getConnections();

    for (int i = all.size(); --i >= 0;)
        if (hasConnection (all.getUnchecked (i)))
            all.getUnchecked (i)->refresh();
}

void ModulationSource::muteSoloChanged()
{
    refreshConnections();
}

void ModulationSource::setInSourceList (bool isInList)
{
    if (leftItsList == ! isInList)
        return;

    leftItsList = ! isInList;
    refreshConnections();
}

void ModulationSource::ownerListChanged (List* newOwner)
{
    AudioItem::ownerListChanged (newOwner);
    sourceList = dynamic_cast<ModulationSourceList*> (newOwner);
}

ModulationSourceList* ModulationSource::getSourceList() const
{
    return sourceList.get();
}

void ModulationSource::writeXml (juce::XmlElement& element, int xmlMode)
{
    element.setAttribute ("owned", owned ? 1 : 0);
    AudioItem::writeXml (element, xmlMode);
}

void ModulationSource::readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history)
{
    owned = element.getBoolAttribute ("owned", false);
    sendChangeMessage();
    AudioItem::readXml (element, xmlMode, history);
}
