#include "FileList.h"
#include "Kestrelo.h"
#include "ResultListComponent.h"
#include "Results.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "TarrowLook.h"

FileList::FileList (Results* r)
    : juce::ListBox ("filelist", r),
      GrandelDragAndDropTarget (this)
{
    results = r;
    setOpaque (false);
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));

    if (r != nullptr)
    {
        r->addChangeListener (this);

        juce::WeakReference<Results> weakResults (r);
        r->setRowComponentFactory ([this, weakResults] (int row, juce::Component* existing) -> juce::Component*
        {
            auto* set = weakResults.get();

            if (set == nullptr)
                return existing;

            // The rows that become visible read the library together, in one query for the
            // screen, when the first of them is asked for (rows the list keeps outside the
            // visible area read their own when they show).
            if (auto* item = set->getItem (row); item != nullptr && ! item->isLoaded())
            {
                const int rowHeight = juce::jmax (1, getRowHeight());
                const int top = getViewport()->getViewPositionY();
                const int lastVisible = (top + getViewport()->getMaximumVisibleHeight() - 1) / rowHeight;
                juce::Array<TaggedItem*> shown;

                if (row >= top / rowHeight)
                    for (int r = row; r <= lastVisible && r < set->getNumRows(); ++r)
                        shown.add (set->getItem (r));

                TaggedItem::loadRows (shown);
            }

            if (auto* rowComponent = dynamic_cast<ResultListComponent*> (existing))
            {
                rowComponent->setRow (row);
                return rowComponent;
            }

            delete existing;
            return new ResultListComponent (set->getItem (row), row);
        });
    }

    setMultipleSelectionEnabled (true);
    setRowHeight (juce::jmax (1, TarrowLook::getInstance()->unitSize));
    updateContent();
    copySelection();
}

FileList::~FileList()
{
    if (auto* r = results.get())
    {
        r->removeChangeListener (this);
        r->setRowComponentFactory (nullptr);
    }

    // The rows go before the model's hook does.
    setModel (nullptr);
}

Results* FileList::getResults() const
{
    return results.get();
}

void FileList::copySelection()
{
    auto* r = results.get();

    if (r == nullptr)
        return;

    setSelectedRows (r->getSelectedRows(), juce::dontSendNotification);

    if (r->getSelectedRows().isEmpty())
        scrollToEnsureRowIsOnscreen (0);
}

void FileList::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateContent();
    copySelection();

    // The rows repaint only their own area: the text under them goes or comes with the list.
    auto* r = results.get();

    if (paintedEmpty != (r == nullptr || r->getNumRows() == 0))
        repaint();
}

void FileList::paint (juce::Graphics& g)
{
    auto& look = *TarrowLook::getInstance();
    g.fillAll (look.darkColour);

    auto* r = results.get();
    paintedEmpty = r == nullptr || r->getNumRows() == 0;

    if (paintedEmpty)
    {
        // One line across the middle: the look turns text in a box taller than wide.
        const auto line = getLocalBounds().withSizeKeepingCentre (getWidth(), juce::jmin (getHeight(), look.getUnitSize()));
        look.drawFittedText (g, "no search results", line.toFloat(), juce::Justification::centred, 0.0f);
    }
}

void FileList::paintOverChildren (juce::Graphics& g)
{
    paintDropZones (g);
    TarrowLook::getInstance()->drawPanel (g, getLocalBounds().toFloat(), 10.0f, -1.0f);
}

bool FileList::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();

    return description == "tag"
        || description == GrandelTreeItemDragAndDropComponent::chainElementTag
        || AudioDragAndDropTarget::isInterestedInDragSource (details)
        || description == "tarrowtreeitem";
}

void FileList::payloadDropped (int, int, GrandelTreeItemDragAndDropComponent*)
{
}

bool FileList::acceptsDroppedFile (const juce::File& file)
{
    // Folders are walked for audio files by the library.
    return file.exists();
}

void FileList::filesDropped (const juce::StringArray& files, int, int)
{
    auto* r = results.get();

    if (r == nullptr)
        return;

    const auto taken = checkDroppedFiles (files);

    if (! taken.isEmpty())
        r->getModel().addFiles (taken, {});
}
