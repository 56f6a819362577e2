#include "TagList.h"
#include "Kestrelo.h"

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
