/*
 * Mirrors the grid model as a row of columns: a change broadcast replaces the column components,
 * takes the height from the row count and shares out the width again.
 */
#include "TagGritGUI.h"
#include "TagGrit.h"
#include "TagListGUI.h"
#include "TarrowLook.h"

TagGritGUI::TagGritGUI (TagGrit* grid)
{
    tagGrit = grid;

    if (grid != nullptr)
        grid->addChangeListener (this);

    rebuildColumns();
}

TagGritGUI::~TagGritGUI()
{
    if (auto* grid = tagGrit.get())
        grid->removeChangeListener (this);

    columns.clear();
}

void TagGritGUI::rebuildColumns()
{
    auto* grid = tagGrit.get();

    if (grid == nullptr)
        return;

    columns.clear();

    for (auto* list : grid->getLists())
        addAndMakeVisible (columns.add (new TagListGUI (list)));

    setBounds (getX(), getY(), getWidth(), juce::jmax (0, grid->getNumRows()) * TarrowLook::getInstance()->unitSize);
    // Called outright because setBounds calls it only when the size changes, and the new columns
    // have no bounds yet.
    resized();
}

void TagGritGUI::paintOverChildren (juce::Graphics& g)
{
    TarrowLook::getInstance()->drawPanel (g, getLocalBounds().toFloat(), 10.0f, -1.0f);
}

void TagGritGUI::resized()
{
    if (tagGrit.get() == nullptr || columns.isEmpty())
        return;

    // The division drops the remainder: three columns in 100 pixels get 33 each, and the last
    // pixel stays empty.
    const int w = getWidth() / columns.size();

    for (int i = 0; i < columns.size(); ++i)
        columns.getUnchecked (i)->setBounds (i * w, 0, w, getHeight());
}
