/*
 * Shows one TagList as a list box that serves as its own model: row count and row components are
 * asked of the list, and each change message from it rebuilds the rows. The list is held weakly
 * and may vanish first, so the methods that use it fetch the pointer and test it.
 */
#include "TagListGUI.h"
#include "Kestrelo.h"
#include "TagGrit.h"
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
    setComponentID ("TagColumn");
    setRowHeight (juce::jmax (1, TarrowLook::getInstance()->unitSize));
    updateContent();
}

TagListGUI::~TagListGUI()
{
    if (auto* list = tagList.get())
        list->removeChangeListener (this);

    // Cuts the link to the model, which is this same object, before the base classes are torn
    // down.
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

    // The list box gives up the old component with this call, so it is deleted when nothing is
    // returned in its place.
    delete existing;
    return nullptr;
}

void TagListGUI::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    auto* list = tagList.get();

    // With three tags, rows 0 to 2 are left to their components and row 3 is the first one painted
    // here.
    if (list == nullptr || row < list->size())
        return;

    // An empty cell: a faint sunken slot where a tag can be named.
    auto& look = *TarrowLook::getInstance();
    look.fillRoundedBox (g, 1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, look.darkColour.withAlpha (0.6f), 0.0f);
    g.setColour (look.dimWhiteColour.withAlpha (0.35f));
    g.drawRect (juce::Rectangle<int> (1, 1, width - 2, height - 2), 1);
}

void TagListGUI::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    auto* list = tagList.get();

    if (list == nullptr || row < list->size() || list->getTagGrit() == nullptr)
        return;

    if (auto* model = list->getTagGrit()->getModel())
        model->askForTagNameAt (list->getColumn());
}

void TagListGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateContent();
}
