#include "GrandelTreeItemDragAndDropComponent.h"
#include "MorvHistory.h"

GrandelTreeItemDragAndDropComponent::GrandelTreeItemDragAndDropComponent() = default;
GrandelTreeItemDragAndDropComponent::~GrandelTreeItemDragAndDropComponent() = default;

void GrandelTreeItemDragAndDropComponent::addDraggedItem (const juce::String& type, const juce::File& file)
{
    types.add (type);
    files.add (file);
}

void GrandelTreeItemDragAndDropComponent::clearDraggedItems()
{
    types.clear();
    files.clear();
}

bool GrandelTreeItemDragAndDropComponent::hasItemOfType (const juce::String& type)
{
    return types.contains (type);
}

std::unique_ptr<juce::XmlElement> GrandelTreeItemDragAndDropComponent::findItemXmlOfType (const juce::String& type)
{
    for (int i = types.size(); --i >= 0;)
        if (types[i] == type)
            return files[i].existsAsFile() ? juce::XmlDocument::parse (files[i]) : nullptr;

    return nullptr;
}

juce::Array<juce::File> GrandelTreeItemDragAndDropComponent::getFilesOfType (const juce::String& type) const
{
    juce::Array<juce::File> found;

    for (int i = 0; i < types.size(); ++i)
        if (types[i] == type)
            found.add (files[i]);

    return found;
}

MorvHistory* GrandelTreeItemDragAndDropComponent::getDropHistory()
{
    return dropHistory.get();
}

void GrandelTreeItemDragAndDropComponent::setDropHistory (MorvHistory* history)
{
    dropHistory = history;
}
