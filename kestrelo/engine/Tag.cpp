/*
 * Holds one tag's row values and carries its edits to the database, the found files and the grid's
 * selection. The model is a weak reference, so each method that needs it fetches it once and tests
 * it before use. Assignments and edits write to the database first; what is shown follows only
 * when the write succeeded. The undoable actions work on copies or ids, because a reload replaces
 * the tag objects while the undo history lives on.
 */
#include "Tag.h"
#include "Kestrelo.h"
#include "SQLBatchStatement.h"

Tag::Tag (Kestrelo* m, int tagId, int tagCol, const juce::String& tagName, int tagSort)
    : id (tagId), col (tagCol), sort (tagSort),
      tagGrit (m != nullptr ? &m->getTagGrit() : nullptr), model (m)
{
    setName (tagName);
}

// Sort and grid are set here because copyFrom leaves them alone; id and col hold 0 until it runs.
Tag::Tag (const Tag& other)
    : juce::TreeViewItem(), CopyableObject<Tag>(), juce::Timer(),
      SimpleNamableObject(), sort (other.sort), tagGrit (other.tagGrit), model (other.model)
{
    copyFrom (other);
    startTimer (1);
}

Tag::~Tag()
{
    stopTimer();
}

void Tag::copyFrom (const Tag& other)
{
    model = other.model;
    id = other.id;
    col = other.col;
    setName (const_cast<Tag&> (other).getName());
}

bool Tag::save()
{
    auto* m = model.get();

    if (m == nullptr || m->getDatabase() == nullptr)
        return false;

    SQLBatchStatement batch ("UPDATE tags SET name=?,col=?,sort=? WHERE id=?", m->getDatabase());
    const bool written = batch.addRow ({ getName(), col, sort, id });
    return batch.commit() && written;
}

int Tag::getCheckState()
{
    auto* m = model.get();

    if (m == nullptr)
        return 0;

    // Every cell of the grid asks after each change of the selection: the tags of the
    // selected files are read where the results keep them (no copy per cell, no item made
    // per selected row), and a mixed selection answers as soon as it is seen to be mixed.
    auto& results = m->getResults();
    int carrying = 0, without = 0;

    // The callback returns false to stop the walk. With three selected files of which the first
    // carries the tag and the second does not, both counts are 1 after two files, the third is not
    // looked at and the state is 1.
    results.forEachSelectedTagList ([&] (const FoundFiles::Tags& tags)
    {
        if (tags.contains (id))
            ++carrying;
        else
            ++without;

        return carrying == 0 || without == 0;
    });

    if (carrying != 0 && without != 0)
        return 1;

    return carrying != 0 ? 2 : 0;
}

juce::String Tag::getCheckStateIconName()
{
    switch (getCheckState())
    {
        case 2:  return "checked";
        case 1:  return "semiChecked";
        default: return "empty";
    }
}

void Tag::toggleAssignment()
{
    auto* m = model.get();

    if (m == nullptr)
        return;

    auto& results = m->getResults();
    // The state is read before any write, since it chooses the direction. A mixed selection (1)
    // goes the same way as an empty one (0): the tag is given to every selected file, and only a
    // further toggle takes it away.
    const int state = getCheckState();
    const auto ids = results.getSelectedIds();

    // The found files show what is stored: a write that failed changes none of them.
    if (state == 2)
    {
        if (m->unassignTag (ids, id))
            results.removeTagFromSelectedFiles (id);
    }
    else
    {
        if (m->assignTag (ids, id))
            results.addTagToSelectedFiles (id);
    }

    sendChangeMessage();
}

int Tag::getSelectionCount() const
{
    return tagGrit != nullptr ? tagGrit->getSelectionCounts().getCount (id) : 0;
}

int Tag::getLibraryCount() const
{
    return tagGrit != nullptr ? tagGrit->getAllCounts().getCount (id) : 0;
}

void Tag::itemSelectionChanged (bool isNowSelected)
{
    // A tag built without a model has no grid, so there is no selection to update, but listeners
    // are still told.
    if (tagGrit != nullptr)
    {
        auto& selection = tagGrit->getTagSelection();

        if (isNowSelected)
            selection.addToSelection (id);
        else
            selection.deselect (id);
    }

    sendChangeMessage();
}

//==============================================================================
Tag::UndoableChange::UndoableChange (Tag& t, const Tag& values)
    : tag (&t), oldValues (std::make_unique<Tag> (t)), newValues (std::make_unique<Tag> (values))
{
}

Tag::UndoableChange::~UndoableChange() = default;

bool Tag::UndoableChange::apply (Tag& values)
{
    if (auto* t = tag.get())
    {
        // These are taken before copyFrom overwrites them, so a failed save can put the tag back
        // to what its row holds.
        const auto oldModel = t->model;
        const int oldId = t->id, oldCol = t->col;
        const auto oldName = t->getName();

        t->copyFrom (values);

        if (t->save())
            return true;

        t->model = oldModel;
        t->id = oldId;
        t->col = oldCol;
        t->setName (oldName);

        if (auto* m = t->getModel())
            m->reportWriteFailure ("the tag " + values.getName());

        return false;
    }

    // The tag object is gone, but its row can still be reached by the id in the copy. The reload
    // then runs whether or not the write succeeded, so the grid shows the stored values.
    const bool stored = values.save();

    if (auto* m = values.getModel())
    {
        if (! stored)
            m->reportWriteFailure ("the tag " + values.getName());

        m->loadTags();
    }

    return stored;
}


//==============================================================================
Tag::UndoableFlip::UndoableFlip (Kestrelo& m, int first, int second)
    : model (&m), firstId (first), secondId (second)
{
}

bool Tag::UndoableFlip::exchange()
{
    auto* m = model.get();

    if (m == nullptr || m->getDatabase() == nullptr)
        return false;

    // Looked up by id on each call, because the reload at the end of an exchange replaces the tag
    // objects.
    auto* first = m->getTagCollection().findTag (firstId);
    auto* second = m->getTagCollection().findTag (secondId);

    if (first == nullptr || second == nullptr)
        return false;

    if (first == second)
        return true;

    // Neither tag object changes before the reload, so no temporary is needed: with the first at
    // col 1, sort 5 and the second at col 2, sort 9, the rows become 2, 9 and 1, 5. A second
    // exchange puts both back.
    SQLBatchStatement batch ("UPDATE tags SET col=?,sort=? WHERE id=?", m->getDatabase());
    const bool written = batch.addRow ({ second->col, second->sort, first->id })
                          && batch.addRow ({ first->col, first->sort, second->id });

    if (! (batch.commit() && written))
    {
        m->reportWriteFailure ("the places of the tags " + first->getName() + " and " + second->getName());
        return false;
    }

    // The grid shows what is stored, in the order of the rows.
    m->loadTags();
    return true;
}

bool Tag::flip (Tag& first, Tag& second, juce::UndoManager* history)
{
    auto* m = first.getModel();

    if (m == nullptr)
        return false;

    auto action = std::make_unique<UndoableFlip> (*m, first.getId(), second.getId());

    if (history == nullptr)
        return action->perform();

    // A transaction of its own makes the flip a single undo step. The undo manager takes ownership
    // of the released action.
    history->beginNewTransaction ("flip tags");
    return history->perform (action.release(), "flip tags");
}
