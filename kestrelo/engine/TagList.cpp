#include "TagList.h"
#include "Kestrelo.h"
#include "TagListComponent.h"

TagList::TagList (TagGrit& grid)
    : model (grid.getModel()), tagGrit (&grid), tagSelection (&grid.getTagSelection())
{
}

TagList::~TagList() = default;

void TagList::addTag (Tag* tag)
{
    add (tag);
    sendChangeMessage();
}

void TagList::fillColumn (int newColumn)
{
    clear();
    column = newColumn;

    if (model == nullptr)
        return;

    for (auto* tag : model->getTagCollection())
        if (tag->getCol() == column)
            addTag (tag);
}

void TagList::clearTags()
{
    if (isEmpty())
        return;

    clear();
    sendChangeMessage();
}

int TagList::getNumRows()
{
    return tagGrit != nullptr ? juce::jmax (0, tagGrit->getNumRows()) : 0;
}

juce::Component* TagList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // Cells are remade on every refresh, so a cell never outlives a tag it was made for by
    // more than one refresh. The list box owns what is returned and forgets what is not, so
    // the old cell is deleted in both cases.
    delete existing;

    if (juce::isPositiveAndBelow (row, size()))
        return new TagListComponent (getUnchecked (row));

    return nullptr;
}
