#include "TagGrit.h"
#include "Kestrelo.h"
#include "TagCounter.h"
#include "Translate.h"

TagGrit::TagGrit (Kestrelo& m)
    : model (&m)
{
    unrated.addOption (new ParameterOption ("on", 1.0));
    unrated.addOption (new ParameterOption ("off", 0.0));

    const auto* texts = Translate::getInstance();
    quality.setDescription (texts->translateText (Kestrelo::textSection, "qualityFilter"));
    unrated.setDescription (texts->translateText (Kestrelo::textSection, "zero"));
    cols.setDescription (texts->translateText (Kestrelo::textSection, "cols"));
    rows.setDescription (texts->translateText (Kestrelo::textSection, "rows"));

    cols.addChangeListener (this);
    rows.addChangeListener (this);
    m.getTagCollection().addListener (this);
}

TagGrit::~TagGrit()
{
    cols.removeChangeListener (this);
    rows.removeChangeListener (this);
    model->getTagCollection().removeListener (this);
    masterReference.clear();
    updater.cancelPendingUpdate();
}

juce::Array<int> TagGrit::getSelectedTagIds() const
{
    return tagSelection.getItemArray();
}

void TagGrit::updateCounts (bool all)
{
    if (all)
        updater.countAll = true;

    updater.triggerAsyncUpdate();
}

void TagGrit::CountUpdater::handleAsyncUpdate()
{
    if (auto* grid = tagGrit.get())
    {
        grid->recount (countAll);
        countAll = false;
    }
}

void TagGrit::recount (bool all)
{
    ++numRecounts;

    const auto searchClause = model->buildSearchClause (true);
    const auto selectedIds = getSelectedTagIds();
    bool searchCounted = false;

    if (all)
    {
        const auto libraryClause = model->buildSearchClause (false);
        const bool counted = countTags (allCounts, {}, libraryClause);

        // With no search filter and no tag selected, the search is the whole library.
        if (counted && selectedIds.isEmpty() && libraryClause.conditions == searchClause.conditions
             && libraryClause.values == searchClause.values)
        {
            juce::HashMap<int, int> copy (101);
            for (juce::HashMap<int, int>::Iterator i (allCounts); i.next();)
                copy.set (i.getKey(), i.getValue());

            selectionCounts.swapWith (copy);
            searchCounted = true;
        }
    }

    if (! searchCounted)
        countTags (selectionCounts, selectedIds, searchClause);

    selectionCounts.sendChangeMessage();
}

bool TagGrit::countTags (TagCounts& counts, const juce::Array<int>& tagIds, const SearchClause& clause)
{
    auto* database = model->getDatabase();

    if (database == nullptr)
        return false;

    const juce::ScopedLock sl (database->getLock());
    auto* db = TagCounter::openConnection (database->getFilePath());

    if (db == nullptr)
        return false;

    const bool counted = TagCounter::count (db, tagIds, clause, counts);
    sqlite3_close (db);
    return counted;
}

void TagGrit::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &cols || source == &rows)
        rebuildLists();
}

void TagGrit::tagsAboutToBeReplaced (TagCollection&)
{
    for (auto* list : lists)
        list->clearTags();
}

void TagGrit::rebuildLists()
{
    lists.clear (true);

    for (int i = 0; i < getNumColumns(); ++i)
    {
        auto* list = lists.add (new TagList (*this));
        list->fillColumn (i);
    }

    sendChangeMessage();
}
