#include "TagListGUI.h"
#include "TagList.h"
#include "TarrowLook.h"

TagListGUI::TagListGUI (TagList* list)
    : juce::ListBox ("col", nullptr)
{
    tagList = list;
    setModel (this);
    setOpaque (false);
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));

    if (list != nullptr)
    {
        list->addChangeListener (this);
        updateContent();
    }

    setWantsKeyboardFocus (false);
    setRowHeight (juce::jmax (1, TarrowLook::getInstance()->unitSize));
    updateContent();
}

TagListGUI::~TagListGUI()
{
    if (auto* list = tagList.get())
        list->removeChangeListener (this);

    setModel (nullptr);
}

TagList* TagListGUI::getTagList() const
{
    return tagList.get();
}

int TagListGUI::getNumRows()
{
    if (auto* list = tagList.get())
        return list->getNumRows();

    return 0;
}

juce::Component* TagListGUI::refreshComponentForRow (int row, bool selected, juce::Component* existing)
{
    if (auto* list = tagList.get())
        return list->refreshComponentForRow (row, selected, existing);

    delete existing;
    return nullptr;
}

void TagListGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateContent();
}
