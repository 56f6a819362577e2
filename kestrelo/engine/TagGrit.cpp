#include "TagGrit.h"
#include "Kestrelo.h"
#include "SQLiteConnection.h"

TagGrit::TagGrit (Kestrelo& m)
    : model (&m)
{
    unrated.addOption (new ParameterOption ("on", 1.0));
    unrated.addOption (new ParameterOption ("off", 0.0));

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

    if (all)
        countTags (allCounts, {}, model->buildSearchClause (false));

    countTags (selectionCounts, getSelectedTagIds(), model->buildSearchClause (true));
    selectionCounts.sendChangeMessage();
}

bool TagGrit::countTags (TagCounts& counts, const juce::Array<int>& tagIds, const SearchClause& clause)
{
    auto* database = model->getDatabase();

    if (database == nullptr)
        return false;

    const auto query = buildTagCountQuery (tagIds, clause);
    const juce::ScopedLock sl (database->getLock());

    SQLiteConnection connection (database->getFilePath());

    if (! connection.isOpen())
        return false;

    sqlite3_stmt* statement = nullptr;

    if (sqlite3_prepare_v2 (connection.get(), query.text.toRawUTF8(), (int) query.text.getNumBytesAsUTF8(),
                            &statement, nullptr) != SQLITE_OK)
    {
        sqlite3_finalize (statement);
        return false;
    }

    query.bindTo (statement);

    juce::HashMap<int, int> newCounts (101);
    int rc;

    while ((rc = sqlite3_step (statement)) == SQLITE_ROW)
        newCounts.set (sqlite3_column_int (statement, 0), sqlite3_column_int (statement, 1));

    sqlite3_finalize (statement);

    if (rc != SQLITE_DONE)
        return false;

    counts.swapWith (newCounts);
    return true;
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
