/*
 * Stacks a search area, the results and a preview slot in rows and keeps them in step with the
 * model. The model, its results, its tag grid and the list of missing files all report to
 * changeListenerCallback, which tells them apart by source, adjusts the layout and then the
 * preview. The preview is built from a copy of the last clicked item and is replaced only when
 * another item is clicked. Tag names are requested once, when the view is first really showing.
 */
#include "KestreloGUI.h"
#include "Kestrelo.h"
#include "PelsoFileList.h"
#include "ResultArea.h"
#include "SearchArea.h"
#include "TarrowLook.h"

/** Tells the browser when it, or any of its parents, is shown or moves to a window. */
class KestreloGUI::ShownWatcher : public juce::ComponentMovementWatcher
{
public:
    explicit ShownWatcher (KestreloGUI& o) : juce::ComponentMovementWatcher (&o), owner (o) {}

    void componentMovedOrResized (bool, bool) override    {}
    // This and the visibility callback may fire repeatedly; askedForTagNames lets one request
    // through.
    void componentPeerChanged() override                  { owner.askForTagNamesWhenShown(); }
    void componentVisibilityChanged() override            { owner.askForTagNamesWhenShown(); }

    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    using juce::ComponentMovementWatcher::componentMovedOrResized;

private:
    KestreloGUI& owner;
};

namespace
{
    juce::Component* makePreviewSlot()
    {
        auto* slot = new juce::Component();
        // The slot itself ignores clicks, but the panel placed in it receives them.
        slot->setInterceptsMouseClicks (false, true);
        return slot;
    }
}

KestreloGUI::KestreloGUI (Kestrelo* m)
    : LayoutSlotProvider (m, this),
      model (m)
{
    // A precondition: m is used unchecked from here on.
    jassert (m != nullptr);
    const int u = TarrowLook::getInstance()->unitSize;

    addAndMakeVisible (border);

    m->addChangeListener (this);
    m->getResults().addChangeListener (this);
    m->getTagGrit().addChangeListener (this);

    searchArea = new SearchArea (m);
    const int searchHeight = searchArea->getHeight();
    // Minimum, maximum and size are equal, which fixes the row's height until followGridRows
    // changes all three together.
    addRow (searchArea, searchHeight, searchHeight, searchHeight, false);

    resultArea = new ResultArea (m);
    addRow (resultArea, -0.1, -0.9, -0.5, true);

    auto* slot = makePreviewSlot();
    addRow (slot, 3 * u, 3 * u, 3 * u, false);
    slot->setComponentID ("KestreloPreview");
    previewSlot = slot;
    rebuildLayout();

    if (auto* list = PelsoFileList::getInstance())
    {
        missingFiles = list;
        list->addChangeListener (this);
    }

    shownWatcher = std::make_unique<ShownWatcher> (*this);

    // Runs the handler once as if the model had changed, so the first layout and preview do not
    // wait for a message.
    changeListenerCallback (m);
}

KestreloGUI::~KestreloGUI()
{
    // The watcher calls back into this view, so it goes before anything else is taken down.
    shownWatcher.reset();

    // A JUCE component does not delete its children, so the preview panel has to be deleted here.
    if (auto* slot = previewSlot.getComponent())
        slot->deleteAllChildren();

    if (auto* list = missingFiles.get())
        list->removeChangeListener (this);

    // The model may be gone already, and its broadcasters with it; the weak reference covers that
    // case.
    if (auto* m = model.get())
    {
        m->getResults().removeChangeListener (this);
        m->removeChangeListener (this);
        m->getTagGrit().removeChangeListener (this);
    }
}

//==============================================================================
void KestreloGUI::paint (juce::Graphics& g)
{
    auto* look = TarrowLook::getInstance();
    g.fillAll (look->darkColour);

    if (auto* slot = previewSlot.getComponent())
    {
        g.setColour (look->baseColour.overlaidWith (look->shadeColour));
        g.fillRect (slot->getBounds());
    }
}

void KestreloGUI::resized()
{
    SimpleStrecher::resized();

    // After the layout, in the slot's own coordinates.
    if (auto* slot = previewSlot.getComponent())
        for (auto* child : slot->getChildren())
            child->setBounds (slot->getLocalBounds());

    border.setBounds (getLocalBounds());
}

void KestreloGUI::visibilityChanged()
{
    askForTagNamesWhenShown();
}

void KestreloGUI::parentHierarchyChanged()
{
    SimpleStrecher::parentHierarchyChanged();
    askForTagNamesWhenShown();
}

// isShowing needs this view and all its parents to be visible in a window, so the test is repeated
// at each event that may change that. The flag is set before the call, so a nested call cannot ask
// twice.
void KestreloGUI::askForTagNamesWhenShown()
{
    if (askedForTagNames || ! isShowing())
        return;

    askedForTagNames = true;

    if (auto* m = model.get())
        m->askForTagNames();
}

//==============================================================================
void KestreloGUI::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* m = model.get();

    if (m == nullptr)
        return;

    // Handled apart, since this list affects neither layout nor preview. A list that has become
    // empty opens no dialog.
    if (source == missingFiles.get())
    {
        if (auto* list = missingFiles.get(); list != nullptr && list->getNumRows() > 0)
            showPelsoFileDialog (this, this);

        return;
    }

    // Comes before resized so that the layout already works with the new height.
    if (source == &m->getTagGrit())
        followGridRows();

    if (source == m || source == &m->getResults() || source == &m->getTagGrit())
        resized();

    updatePreviewSlot();
}

void KestreloGUI::followGridRows()
{
    auto* row = findRow (searchArea);

    if (row == nullptr)
        return;

    const int height = searchArea->getPreferredHeight();

    // Grid messages that leave the height alone stop here and do not rebuild the layout.
    if (row->size == height && searchArea->getHeight() == height)
        return;

    // All three move together to keep the row fixed: a preferred height going from 80 to 120 sets
    // each to 120.
    row->minimum = row->maximum = row->size = height;
    searchArea->setSize (searchArea->getWidth(), height);
    rebuildLayout();
}

void KestreloGUI::updatePreviewSlot()
{
    auto* m = model.get();

    if (previewSlot == nullptr)
    {
        const int u = TarrowLook::getInstance()->unitSize;
        auto* slot = makePreviewSlot();
        addRow (slot, 3 * u, 3 * u, 3 * u, false);
        slot->setComponentID ("KestreloPreview");
        previewSlot = slot;
        // A new slot is empty. Without this reset the same file would count as shown and the slot
        // would stay empty.
        shownPreviewId = -1;
        rebuildLayout();
    }

    if (m == nullptr)
        return;

    // A copy of the anchor row's item, taken under the results lock: the search thread may
    // replace the rows as soon as the lock is released.
    std::unique_ptr<TaggedItem> anchor;

    {
        auto& results = m->getResults();
        const juce::ScopedLock sl (results.getLock());
        const int row = results.getLastClickedRow();

        // The row is checked under the same lock that guards the copy. A row out of range leaves
        // anchor null, and the panel on show stays.
        if (row >= 0 && row < results.getNumRows())
            if (auto* item = results.getItem (row))
                anchor = std::make_unique<TaggedItem> (*item);
    }

    // The same file keeps its panel: messages of arriving rows, counts and ratings do not
    // rebuild it.
    if (anchor == nullptr || anchor->getId() == shownPreviewId)
        return;

    // Created before the old panel is deleted: if there is none for this item, the old one stays
    // and the unchanged id lets a later message try again.
    std::unique_ptr<juce::Component> panel (anchor->createComponent());

    if (panel == nullptr)
        return;

    auto* slot = previewSlot.getComponent();
    slot->deleteAllChildren();
    slot->addAndMakeVisible (panel.get());
    // Adding a child does not pass ownership in JUCE, so the pointer is released here and the
    // panel lives until deleteAllChildren removes it.
    panel.release()->setBounds (slot->getLocalBounds());
    shownPreviewId = anchor->getId();
}
