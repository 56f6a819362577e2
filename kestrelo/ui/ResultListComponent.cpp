#include "ResultListComponent.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "Kestrelo.h"
#include "MorvHistory.h"
#include "Results.h"
#include "TaggedItem.h"
#include "TarrowLook.h"

ResultListComponent::ResultListComponent (TaggedItem* newItem, int knownRow)
    : typeButton (newItem != nullptr ? newItem->getIconName() : juce::String ("star")),
      removeButton ("delete")
{
    item = newItem;
    boundRow = knownRow;

    if (newItem != nullptr)
        if (auto* model = newItem->getModel())
            results = &model->getResults();

    typeButton.addMouseListener (this, true);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (typeButton);
    addAndMakeVisible (removeButton);
    removeButton.addListener (this);

    setComponentID ("ResultItem");
    typeButton.setComponentID ("ResultIcon");
    removeButton.setComponentID ("RemoveResult");
    typeButton.setWantsKeyboardFocus (false);
    removeButton.setWantsKeyboardFocus (false);
    setWantsKeyboardFocus (true);

    // A press on the icon previews and one on the trash deletes; neither takes the keyboard
    // focus (which would pass to this row): the keys keep acting on the highlighted row.
    typeButton.setMouseClickGrabsKeyboardFocus (false);
    removeButton.setMouseClickGrabsKeyboardFocus (false);

    nameLabel.setEditable (false, true, false);
    nameLabel.addMouseListener (this, false);
    nameLabel.addListener (this);

    setRow (getRowIndex());
}

ResultListComponent::~ResultListComponent()
{
    typeButton.removeMouseListener (this);
    nameLabel.removeMouseListener (this);
}

TaggedItem* ResultListComponent::getItem() const
{
    return item.get();
}

int ResultListComponent::getRowIndex() const
{
    auto* r = results.get();
    auto* i = item.get();

    if (r == nullptr || i == nullptr)
        return -1;

    // The row the list bound is checked first: searching the whole set would cost a pass
    // over every result for each painted row.
    if (boundRow >= 0 && r->getItem (boundRow) == i)
        return boundRow;

    return r->getRowOf (i);
}

bool ResultListComponent::isSelectedRow() const
{
    if (auto* r = results.get())
    {
        const int row = getRowIndex();
        return row >= 0 && r->getSelectedRows().contains (row);
    }

    return false;
}

void ResultListComponent::setRow (int row)
{
    auto* r = results.get();

    if (r == nullptr)
        return;

    auto* newItem = r->getItem (row);

    if (newItem != item.get())
    {
        // A name being typed belongs to the item it was opened for.
        nameLabel.hideEditor (true);
        item = newItem;
    }

    if (newItem == nullptr)
        return;

    boundRow = row;
    typeButton.setIcon (newItem->getIconName());
    refreshName();

    if (isSelectedRow())
    {
        // Only a list that already holds the focus hands it to its selected row; anything
        // else (the search box, above all) keeps it, and so does the row's own name editor.
        auto* list = findParentComponentOfClass<juce::ListBox>();
        const bool focusInList = list != nullptr && list->hasKeyboardFocus (true);
        toFront (focusInList && ! nameLabel.isBeingEdited() && isShowing());
    }
    repaint();
}

void ResultListComponent::refreshName()
{
    auto* i = item.get();

    if (results.get() == nullptr || i == nullptr)
        return;

    // The item reads its row once, through the database's read path; a row shown again
    // after scrolling costs no query.
    const auto name = i->getName();

    if (i->isLoaded())
    {
        cachedName = name;

        // Setting a label's text closes its editor: the rows are rebound after every change
        // of the result set (each click sends one), and a name being typed must stay open.
        if (! nameLabel.isBeingEdited() && nameLabel.getText() != cachedName)
            nameLabel.setText (cachedName, juce::dontSendNotification);
    }
}

//==============================================================================
void ResultListComponent::mouseDown (const juce::MouseEvent& e)
{
    auto* i = item.get();

    if (i == nullptr)
        return;

    if (e.originalComponent == &typeButton || typeButton.isParentOf (e.originalComponent))
    {
        i->sendToHandler();
        return;
    }

    auto* r = results.get();

    if (r == nullptr || e.mods.isRightButtonDown())
        return;

    if (isShowing())
        grabKeyboardFocus();

    r->listBoxItemClicked (getRowIndex(), e.getEventRelativeTo (this));
}

void ResultListComponent::mouseDrag (const juce::MouseEvent& e)
{
    auto* i = item.get();

    if (i == nullptr || e.getDistanceFromDragStart() < 1)
        return;

    // A drag that starts notices a file that has moved, as a preview does.
    GrandelTreeItemDragAndDropComponent::getInstance()->startDragFrom (this, e.mods, [i] (auto& payload)
    {
        i->fileExists();
        payload.addItem (i);
    });
}

void ResultListComponent::paint (juce::Graphics& g)
{
    auto& look = *TarrowLook::getInstance();
    look.fillRoundedBox (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                         isSelectedRow() ? look.accentColour : look.baseColour, 0.0f);
}

void ResultListComponent::paintOverChildren (juce::Graphics& g)
{
    TarrowLook::getInstance()->drawPanel (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 10.0f, 0.0f);
}

bool ResultListComponent::keyPressed (const juce::KeyPress& key)
{
    auto* i = item.get();
    auto* r = results.get();

    if (i == nullptr || r == nullptr)
        return false;

    if (key.getKeyCode() == juce::KeyPress::backspaceKey || key.getKeyCode() == juce::KeyPress::deleteKey)
    {
        r->deleteSelected (this);
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::rightKey)
    {
        i->sendToHandler();
        return true;
    }

    return false;
}

void ResultListComponent::resized()
{
    const int h = getHeight();
    typeButton.setBounds (0, 0, h, h);
    removeButton.setBounds (getWidth() - h, 0, h, h);
    nameLabel.setBounds (h, 0, juce::jmax (0, getWidth() - 2 * h), h);
}

void ResultListComponent::labelTextChanged (juce::Label* label)
{
    auto* i = item.get();

    if (label != &nameLabel || i == nullptr)
        return;

    MorvHistory::findForComponentAndBeginTransaction ("rename tagged item", this);
    TaggedItem copy (*i);
    copy.setName (nameLabel.getText(), false);
    MorvHistory::performForComponent (new TaggedItem::UndoableChangeAction (*i, copy), this);
}

void ResultListComponent::editorHidden (juce::Label* label, juce::TextEditor&)
{
    if (label != &nameLabel)
        return;

    // The editor is deleted after this call: the focus is looked at once it is gone.
    juce::Component::SafePointer<ResultListComponent> row (this);

    juce::MessageManager::callAsync ([row]
    {
        if (row != nullptr && row->isShowing() && juce::Component::getCurrentlyFocusedComponent() == nullptr)
            row->grabKeyboardFocus();
    });
}

void ResultListComponent::buttonClicked (juce::Button* button)
{
    auto* i = item.get();

    if (button != &removeButton || i == nullptr)
        return;

    juce::Array<int> ids;
    ids.add (i->getId());
    MorvHistory::findForComponentAndBeginTransaction ("delete tagged items", this);
    MorvHistory::performForComponent (new TaggedItem::UndoableDeleteAction (ids, i->getModel()), this);
}
